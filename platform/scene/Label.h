// A UI text: a string drawn centred (or aligned) in its object's rectangle; with a term it
// shows that term's translation in the current language.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/base/TextAlign.h"
#include "platform/core/Component.h"

namespace ts {

class Label : public Component {
  public:
    static constexpr const char* kTypeName = "Label";
    static constexpr ComponentKind kKind = ComponentKind::Label;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    std::string text;
    float fontSize = 40.0f;  // layout units
    Color color{0.1f, 0.1f, 0.1f, 1.0f};
    std::string term;  // localization term; empty: the text is the game's own
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;
    uint64_t termRevision = 0;  // the localization revision the text was last translated for
};

}  // namespace ts
