/*
 * Opens a font face through SDL_ttf at one pixel size and measures text with it. Open starts the
 * library if needed, opens the file and then refuses a face that lacks any of the sample
 * characters, so a Font that reaches a caller has passed that check. The object owns the SDL_ttf
 * handle until its destructor closes it.
 */
#include "engine/text/Font.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

// Kana, a kanji and the punctuation the line breaker cares about: a font that lacks any of
// them would draw empty boxes in every fortune.
constexpr std::array<char32_t, 8> kJapaneseSample{
    U'あ', U'ア', U'ゃ', U'ー', U'漢', U'。', U'「', U'」',
};

void EnsureTtfInitialised() {
    // TTF_WasInit counts the successful starts, so only an open that finds the library down starts
    // it.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw std::runtime_error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
    }
}

std::string Describe(const FontFace& face) {
    return face.path + " (face " + std::to_string(face.index) + ")";
}

}  // namespace

std::unique_ptr<Font> Font::Open(const FontFace& face, int pixelSize, FontStyle style) {
    if (pixelSize <= 0) {
        throw std::invalid_argument("Text: font size must be positive, got " +
                                    std::to_string(pixelSize));
    }
    EnsureTtfInitialised();
    TTF_Font* handle = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!handle) {
        throw std::runtime_error("Text: cannot open font " + Describe(face) + ": " +
                                 TTF_GetError());
    }
    // Wrapped before the glyph check, so a throw in the loop closes the handle through the
    // destructor. The private constructor rules out std::make_unique.
    std::unique_ptr<Font> font(new Font(handle, face, pixelSize, style));
    for (char32_t ch : kJapaneseSample) {
        if (!TTF_GlyphIsProvided32(handle, ch)) {
            char code[16];
            // At least four hex digits: a missing あ is reported as U+3042.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
            throw std::runtime_error("Text: font " + Describe(face) + " has no glyph for " + code +
                                     "; install a Japanese font such as fonts-noto-cjk");
        }
    }
    return font;
}

Font::Font(TTF_Font* font, FontFace face, int pixelSize, FontStyle style)
    : font_(font), face_(std::move(face)), pixelSize_(pixelSize), style_(style) {}

Font::~Font() {
    TTF_CloseFont(font_);
}

int Font::Height() const {
    return TTF_FontHeight(font_);
}

int Font::LineSkip() const {
    return TTF_FontLineSkip(font_);
}

int Font::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    std::string text(utf8);  // SDL_ttf wants a terminated string
    int width = 0;
    // The null pointer skips the height, which Height() supplies. SDL_ttf reads up to the first
    // NUL byte.
    if (TTF_SizeUTF8(font_, text.c_str(), &width, nullptr) != 0) {
        throw std::runtime_error("Text: cannot measure text with " + Describe(face_) + ": " +
                                 TTF_GetError());
    }
    return width;
}

}  // namespace engine
