#pragma once
// Plain JSON records kept as text in the preference store (the player record, a
// store dataset). Their members are the ones DESIGNER_STRUCT lists, written in
// the listed order. Reading is forgiving where saved data needs it: members this
// build does not know (written by a newer one) are skipped, absent members keep
// the value the record had, and a bad text changes nothing. Values are checked
// as designer fields are (types, number ranges).

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FieldTraits.h"

namespace json_record {

/// Parses `text`; on failure describes it in `error` (line and column, or the JSON path of a number
/// out of range) and returns false.
bool Parse(const std::string& text, nlohmann::json& out, std::string* error);
/// Reads record members: skips unknown ones and refuses references to objects and assets.
FieldReader& Reader();

}  // namespace json_record

/// The record as compact JSON text.
template <class S>
std::string ToJson(const S& record) {
    nlohmann::ordered_json j;
    FieldTraits<S>::Write(record, j);
    return j.dump();
}

/// Reads `text` into `record`. On failure `record` is untouched, `error` (when given) says why in
/// one line ("/coins: expected a whole number") and the result is false.
template <class S>
bool FromJson(const std::string& text, S& record, std::string* error = nullptr) {
    nlohmann::json j;
    if (!json_record::Parse(text, j, error)) return false;
    S read = record;
    try {
        FieldTraits<S>::Read(j, read, json_record::Reader());
    } catch (const FieldError& e) {
        if (error) *error = (e.path.empty() ? "/" : e.path) + ": " + e.what();
        return false;
    }
    record = std::move(read);
    return true;
}
