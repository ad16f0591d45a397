#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text/FontLibrary.h"
#include "engine/text/LineBreaking.h"

namespace engine {
namespace {

// Shrinking stops here: below it Japanese stops being readable on a phone.
constexpr int kMinShrinkPixelSize = 8;

// A half-open byte range of FlatText::text. Flatten lays the spans end to end, so they cover the
// whole string; an empty run leaves an empty span, which the from < to tests skip.
struct ColorSpan {
    size_t begin;
    size_t end;
    TextColor color;
};

// All runs as one string, so line breaking sees across colour changes ("「" in red followed by
// black text still never ends a line).
struct FlatText {
    std::string text;
    std::vector<ColorSpan> spans;
};

FlatText Flatten(const std::vector<TextRun>& runs) {
    FlatText flat;
    for (const TextRun& run : runs) {
        size_t begin = flat.text.size();
        flat.text += run.text;
        flat.spans.push_back({begin, flat.text.size(), run.color});
    }
    return flat;
}

// Returns the new end, never below begin: a range of nothing but spaces becomes empty.
size_t TrimTrailingSpaces(std::string_view text, size_t begin, size_t end) {
    // Three bytes in UTF-8, compared and removed as a unit so that the end never falls inside a
    // character.
    constexpr std::string_view kIdeographicSpace = "\u3000";
    while (end > begin) {
        if (text[end - 1] == ' ' || text[end - 1] == '\t') {
            --end;
        } else if (end - begin >= kIdeographicSpace.size() &&
                   text.substr(end - kIdeographicSpace.size(), kIdeographicSpace.size()) ==
                       kIdeographicSpace) {
            end -= kIdeographicSpace.size();
        } else {
            break;
        }
    }
    return end;
}

class LineBuilder {
  public:
    LineBuilder(const FlatText& flat, const Font& font, int width)
        : flat_(flat), font_(font), width_(width) {}

    std::vector<TextLine> Build() {
        size_t begin = 0;
        // Empty text gives no lines, but "a\n" gives two: after the newline begin equals the size,
        // find returns npos and the empty rest becomes a blank line.
        while (!flat_.text.empty()) {
            size_t newline = flat_.text.find('\n', begin);
            size_t end = newline == std::string::npos ? flat_.text.size() : newline;
            // Leaves the \r of a "\r\n" out of the line. The end > begin test keeps the look back
            // inside this paragraph.
            size_t contentEnd = end > begin && flat_.text[end - 1] == '\r' ? end - 1 : end;
            WrapParagraph(begin, contentEnd);
            if (newline == std::string::npos) {
                break;
            }
            begin = newline + 1;
        }
        return std::move(lines_);
    }

    bool WordsCut() const { return wordsCut_; }

  private:
    // Width of [begin, end) as drawn: one piece per colour span.
    int Measure(size_t begin, size_t end) const {
        // Added up span by span like MakeLine, so both give the same width for the same range.
        int width = 0;
        for (const ColorSpan& span : flat_.spans) {
            size_t from = std::max(begin, span.begin);
            size_t to = std::min(end, span.end);
            if (from < to) {
                width += font_.MeasureWidth(std::string_view(flat_.text).substr(from, to - from));
            }
        }
        return width;
    }

    void WrapParagraph(size_t begin, size_t end) {
        if (begin == end) {
            lines_.push_back(MakeLine(begin, end));
            return;
        }
        std::string_view paragraph = std::string_view(flat_.text).substr(begin, end - begin);
        std::vector<size_t> stops = PhraseBreakOpportunities(paragraph);
        stops.push_back(paragraph.size());
        // Only worked out when a phrase is too wide: first its strict opportunities, then,
        // for a word wider than the box, its characters.
        std::vector<size_t> strict;
        std::vector<size_t> characters;

        // Each piece between two opportunities is measured once and lines add them up; only
        // the chosen line is measured whole, since shaping across pieces may differ by a pixel.
        std::vector<int> widths(stops.size());
        std::vector<int> trimmedWidths(stops.size());
        for (size_t i = 0; i < stops.size(); ++i) {
            PieceWidths(begin + (i == 0 ? 0 : stops[i - 1]), begin + stops[i], widths[i],
                        trimmedWidths[i]);
        }

        size_t lineStart = 0;
        size_t first = 0;  // the first opportunity after lineStart
        while (lineStart < paragraph.size()) {
            while (stops[first] <= lineStart) {
                ++first;
            }
            size_t end = first;  // one past the last opportunity that fits
            int used = 0;
            for (size_t i = first; i < stops.size(); ++i) {
                int width = widths[i];
                int trimmed = trimmedWidths[i];
                bool cutPiece = i == first && lineStart != (first == 0 ? 0 : stops[first - 1]);
                if (cutPiece) {  // the rest of a word cut on the line before
                    PieceWidths(begin + lineStart, begin + stops[i], width, trimmed);
                }
                if (used + trimmed > width_) {
                    break;
                }
                used += width;
                end = i + 1;
            }
            // The line as drawn, kept from the check that it fits so it is not measured again.
            std::optional<TextLine> line;
            size_t measuredEnd = 0;
            while (end > first + 1) {
                measuredEnd =
                    TrimTrailingSpaces(flat_.text, begin + lineStart, begin + stops[end - 1]);
                TextLine candidate = MakeLine(begin + lineStart, measuredEnd);
                if (candidate.width <= width_) {
                    line = std::move(candidate);
                    break;
                }
                --end;
            }
            size_t lineEnd;
            if (end == first) {
                if (strict.empty()) {
                    strict = BreakOpportunities(paragraph);
                }
                lineEnd = LongestFit(begin, lineStart, stops[first], strict);
                if (lineEnd == 0) {
                    if (characters.empty()) {
                        characters = CharacterBoundaries(paragraph);
                        characters.push_back(paragraph.size());
                    }
                    lineEnd = CutWord(begin, lineStart, stops[first], characters);
                    wordsCut_ = true;
                }
            } else {
                lineEnd = stops[end - 1];
            }
            bool last = lineEnd == paragraph.size();
            size_t drawnEnd =
                last ? begin + lineEnd
                     : TrimTrailingSpaces(flat_.text, begin + lineStart, begin + lineEnd);
            if (!line || measuredEnd != drawnEnd) {
                line = MakeLine(begin + lineStart, drawnEnd);
            }
            lines_.push_back(std::move(*line));
            lineStart = lineEnd;
        }
    }

    // Takes offsets into the whole text, not the paragraph. The second measurement is made only if
    // there are trailing spaces to leave out.
    void PieceWidths(size_t from, size_t to, int& width, int& trimmed) const {
        width = Measure(from, to);
        size_t trimmedEnd = TrimTrailingSpaces(flat_.text, from, to);
        trimmed = trimmedEnd == to ? width : Measure(from, trimmedEnd);
    }

    // The furthest of `offsets` inside the phrase [lineStart, phraseEnd) up to which the line
    // fits; 0 when none does.
    size_t LongestFit(size_t base, size_t lineStart, size_t phraseEnd,
                      const std::vector<size_t>& offsets) const {
        size_t fit = 0;
        for (auto o = std::upper_bound(offsets.begin(), offsets.end(), lineStart);
             o != offsets.end() && *o < phraseEnd; ++o) {
            const size_t drawnEnd = TrimTrailingSpaces(flat_.text, base + lineStart, base + *o);
            if (Measure(base + lineStart, drawnEnd) > width_)
                break;
            fit = *o;
        }
        return fit;
    }

    // The longest run of whole characters of an over-wide word that fits; at least one, so a
    // box narrower than a single character still makes progress.
    size_t CutWord(size_t base, size_t lineStart, size_t wordEnd,
                   const std::vector<size_t>& characters) const {
        // The first boundary after lineStart is accepted without measuring, which ensures
        // progress. With characters 20 wide and a box of 50, the cut comes after two, as a third
        // would reach 60.
        auto first = std::upper_bound(characters.begin(), characters.end(), lineStart);
        size_t cut = *first;
        for (auto c = first + 1; c != characters.end() && *c <= wordEnd &&
                                 Measure(base + lineStart, base + *c) <= width_;
             ++c) {
            cut = *c;
        }
        return cut;
    }

    // [begin, end) as one line: a run per colour span, each measured as it will be drawn.
    TextLine MakeLine(size_t begin, size_t end) const {
        TextLine line;
        int x = 0;
        for (const ColorSpan& span : flat_.spans) {
            size_t from = std::max(begin, span.begin);
            size_t to = std::min(end, span.end);
            if (from < to) {
                // x counts from the line's left edge here; LayoutAtSize adds the line's own x once
                // the alignment is known.
                PlacedRun run{flat_.text.substr(from, to - from), span.color, x, 0};
                run.width = font_.MeasureWidth(run.text);
                x += run.width;
                line.runs.push_back(std::move(run));
            }
        }
        line.width = x;
        return line;
    }

    const FlatText& flat_;
    const Font& font_;
    int width_;
    std::vector<TextLine> lines_;
    bool wordsCut_ = false;
};

// The share of the free space that goes before the content: none, half or all of it.
double Fraction(HAlign align) {
    return align == HAlign::Left ? 0.0 : align == HAlign::Center ? 0.5 : 1.0;
}

double Fraction(VAlign valign) {
    return valign == VAlign::Top ? 0.0 : valign == VAlign::Middle ? 0.5 : 1.0;
}

int Offset(int space, int used, double fraction) {
    // Negative when the content is larger than the space. floor keeps rounding in one direction:
    // (100 - 105) * 0.5 = -2.5 becomes -3, where a plain cast would give -2.
    return static_cast<int>(std::floor((space - used) * fraction));
}

TextLayoutResult LayoutAtSize(const FlatText& flat, const TextBox& box, const Font& font) {
    LineBuilder builder(flat, font, box.width);
    TextLayoutResult result;
    result.lines = builder.Build();
    result.font = &font;
    result.wordsCut = builder.WordsCut();

    const double advance = font.LineSkip() * static_cast<double>(box.lineSpacing);
    for (size_t i = 0; i < result.lines.size(); ++i) {
        // Each line is rounded from the exact product, so errors do not add up: an advance of 30.4
        // gives 0, 30, 61, 91.
        result.lines[i].y = static_cast<int>(std::lround(i * advance));
        result.width = std::max(result.width, result.lines[i].width);
    }
    if (!result.lines.empty()) {
        // The last line counts with the font's height, not the advance, so line spacing adds
        // nothing below it.
        result.height = result.lines.back().y + font.Height();
    }
    result.boxWidth = box.width;
    // Without a positive height the box takes the text's own height, so nothing overflows and dy
    // is 0.
    result.boxHeight = box.height > 0 ? box.height : result.height;
    result.overflows = result.height > result.boxHeight;

    int dy = Offset(result.boxHeight, result.height, Fraction(box.valign));
    for (TextLine& line : result.lines) {
        line.x = Offset(box.width, line.width, Fraction(box.align));
        line.y += dy;
        for (PlacedRun& run : line.runs) {
            run.x += line.x;
        }
    }
    return result;
}

bool FitsBox(const TextLayoutResult& layout) {
    return !layout.overflows && !layout.wordsCut;
}

}  // namespace

std::string TextLine::Text() const {
    std::string text;
    for (const PlacedRun& run : runs) {
        text += run.text;
    }
    return text;
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextBox& box,
                            const Font& font) {
    if (box.width <= 0) {
        throw std::invalid_argument("Text: layout box width must be positive, got " +
                                    std::to_string(box.width));
    }
    // Negated so that NaN is rejected as well.
    if (!(box.lineSpacing > 0.0f)) {
        throw std::invalid_argument("Text: line spacing must be positive, got " +
                                    std::to_string(box.lineSpacing));
    }
    FlatText flat = Flatten(runs);
    TextLayoutResult layout = LayoutAtSize(flat, box, font);
    if (!box.shrinkToFit || box.height <= 0 || FitsBox(layout) ||
        font.PixelSize() <= kMinShrinkPixelSize) {
        return layout;
    }
    // Fitting gets easier as the size drops, so search for the largest size that fits.
    int low = kMinShrinkPixelSize;
    int high = font.PixelSize() - 1;
    // The smallest size comes first: if even that does not fit, it is the answer. Otherwise best
    // holds the layout for size low throughout the search. These fonts come from FontLibrary by
    // style, not from the caller's face.
    TextLayoutResult best =
        LayoutAtSize(flat, box, FontLibrary::Get(kMinShrinkPixelSize, font.Style()));
    if (!FitsBox(best)) {
        return best;
    }
    while (low < high) {
        // Rounded up so that low = mid always moves on: with 8 and 9, rounding down would try 8
        // forever. For a font of 32, high is 31 and the first try is 20.
        int mid = (low + high + 1) / 2;
        TextLayoutResult candidate = LayoutAtSize(flat, box, FontLibrary::Get(mid, font.Style()));
        if (FitsBox(candidate)) {
            low = mid;
            best = std::move(candidate);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace engine
