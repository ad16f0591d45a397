#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> kNames{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

// A text label. Colour markup and "\n" breaks always apply; lines wrap inside the
// layout rectangle by the Japanese line-breaking rules.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 28;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool shrinkToFit = false;
    Color shadowColor = Color::Clear();  // a drop shadow under the glyphs when not clear

    Text() { raycastTarget = false; }
    static void Fields(FieldList<Text>& fields);
};

}  // namespace engine
