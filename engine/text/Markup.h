#pragma once
// Colour markup of label texts: "<color=red>大吉</color>", "<color=#ff8800>…</color>", nestable.
// A tag that is unknown, has a bad colour or is never closed stays in the text as written, so
// a typo in a data file shows up on screen instead of eating the words.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextColor.h"

namespace engine {

struct TextRun {
    std::string text;  // UTF-8; "\n" inside is a line break
    TextColor color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in reading order; neighbours never share a colour and none is empty.
std::vector<TextRun> ParseMarkup(std::string_view text, TextColor baseColor = {});

}  // namespace engine
