#pragma once
// A fixed text of a screen's template in the language in use: the label on the same object shows the
// phrase under Key whenever the object is shown, and again when the player picks another language.

#include <string>

#include "platform/core/Component.h"

class LocalizedText : public Component {
public:
    /// The phrase row of LanguageManager the label shows ("Store").
    std::string Key;

    void OnEnable() override { Refresh(); }
    /// Writes the phrase into the label; a key without a row leaves the template's text.
    void Refresh();
};
