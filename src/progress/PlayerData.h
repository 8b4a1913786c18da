#pragma once
// The small player record kept as JSON text under "PlayerData". Its members are written in this
// order; a stored record that lacks a member reads it as empty (texts) or false (flags).

#include <string>

#include "platform/core/FieldTraits.h"

struct PlayerData {
    /// Player identifier; nothing in the game sets it.
    std::string ID;
    std::string name;
    bool VIP = false;
    /// The platform's unique device identifier, or "unknown"; rewritten at every start.
    std::string DeviceID;
    bool LoginActive = false;
    /// Avatar number as text; "0" whenever the stored value is empty.
    std::string AvatarIndex;
};

DESIGNER_STRUCT(PlayerData, Field("ID", &PlayerData::ID), Field("name", &PlayerData::name),
                Field("VIP", &PlayerData::VIP), Field("DeviceID", &PlayerData::DeviceID),
                Field("LoginActive", &PlayerData::LoginActive),
                Field("AvatarIndex", &PlayerData::AvatarIndex));
