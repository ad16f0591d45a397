#pragma once
// Lays coloured runs out in a rectangle: "\n" breaks, wrapping at the Japanese line-break
// opportunities, alignment, line spacing and optional shrink-to-fit. Pure measurement: the
// result says where each piece goes; TextRenderer draws it.

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/Markup.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextBox {
    int width = 0;   // pixels, must be positive
    int height = 0;  // pixels; 0 means as tall as the text needs
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    float lineSpacing = 1.0f;  // multiple of the font's own line distance, positive
    // Use the largest font size not above the given one at which every line fits the height
    // and no word has to be cut; needs a height.
    bool shrinkToFit = false;
};

// A piece of one colour on one line; x is in box pixels.
struct PlacedRun {
    std::string text;
    TextColor color;
    int x = 0;
    int width = 0;
};

struct TextLine {
    std::vector<PlacedRun> runs;  // empty for a blank line
    int x = 0;                    // box pixels, after alignment
    int y = 0;                    // top of the line in box pixels, after alignment
    int width = 0;

    std::string Text() const;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    const Font* font = nullptr;  // the size used; smaller than asked when shrunk
    int boxWidth = 0;
    int boxHeight = 0;  // the box's height, or the text's when the box has none
    int width = 0;      // measured size of the text block
    int height = 0;
    bool wordsCut = false;   // some word was wider than the box and was cut by characters
    bool overflows = false;  // the text reaches outside the box's height
};

// Throws std::invalid_argument for a box without width or with a non-positive line spacing.
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextBox& box, const Font& font);

}  // namespace engine
