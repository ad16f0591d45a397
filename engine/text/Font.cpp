/*
 * Opens a font face through SDL_ttf and lets several Font objects of different sizes use that one
 * open face. Open loads it and checks its Japanese glyphs, and AtSize makes further fonts on the
 * same handle. Measurements go through Handle, which first switches the face to the size of the
 * font asking.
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
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw std::runtime_error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
    }
}

std::string Describe(const FontFace& face) {
    return face.path + " (face " + std::to_string(face.index) + ")";
}

void CheckSize(int pixelSize) {
    if (pixelSize <= 0) {
        throw std::invalid_argument("Text: font size must be positive, got " +
                                    std::to_string(pixelSize));
    }
}

}  // namespace

// Owned jointly by the fonts of one face; the handle is closed when the last of them is destroyed.
struct Font::Shared {
    TTF_Font* font = nullptr;
    int size = 0;  // what the face is set to now
    ~Shared() { TTF_CloseFont(font); }
};

std::unique_ptr<Font> Font::Open(const FontFace& face, int pixelSize, FontStyle style) {
    CheckSize(pixelSize);
    EnsureTtfInitialised();
    TTF_Font* handle = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!handle) {
        throw std::runtime_error("Text: cannot open font " + Describe(face) + ": " +
                                 TTF_GetError());
    }
    auto shared = std::make_shared<Shared>();
    // Shared owns the handle before the glyph check, so a throw from the check still closes it.
    shared->font = handle;
    shared->size = pixelSize;
    std::unique_ptr<Font> font(new Font(std::move(shared), face, pixelSize, style));
    for (char32_t ch : kJapaneseSample) {
        if (!TTF_GlyphIsProvided32(handle, ch)) {
            char code[16];
            // Four or more hex digits: a font without the first sample character is reported as
            // lacking U+3042.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
            throw std::runtime_error("Text: font " + Describe(face) + " has no glyph for " + code +
                                     "; install a Japanese font such as fonts-noto-cjk");
        }
    }
    return font;
}

// Does not touch the face, whose size changes only when the new font calls Handle. The glyph check
// is not repeated, as the face is the same.
std::unique_ptr<Font> Font::AtSize(int pixelSize, FontStyle style) const {
    CheckSize(pixelSize);
    return std::unique_ptr<Font>(new Font(shared_, face_, pixelSize, style));
}

Font::Font(std::shared_ptr<Shared> shared, FontFace face, int pixelSize, FontStyle style)
    : shared_(std::move(shared)), face_(std::move(face)), pixelSize_(pixelSize), style_(style) {}

// With fonts of 16 and 24 px on one face, calling this on the 24 px font resizes the face and
// records 24; a second call skips the resize, and the 16 px font then sets it back. A handle kept
// across such calls may therefore have the wrong size.
TTF_Font* Font::Handle() const {
    if (shared_->size != pixelSize_) {
        if (TTF_SetFontSize(shared_->font, pixelSize_) != 0) {
            throw std::runtime_error("Text: cannot set " + Describe(face_) + " to " +
                                     std::to_string(pixelSize_) + " px: " + TTF_GetError());
        }
        // Recorded only after success, so a failed resize is tried again on the next call.
        shared_->size = pixelSize_;
    }
    return shared_->font;
}

int Font::Height() const {
    return TTF_FontHeight(Handle());
}

int Font::LineSkip() const {
    return TTF_FontLineSkip(Handle());
}

int Font::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    std::string text(utf8);  // SDL_ttf wants a terminated string
    int width = 0;
    if (TTF_SizeUTF8(Handle(), text.c_str(), &width, nullptr) != 0) {
        throw std::runtime_error("Text: cannot measure text with " + Describe(face_) + ": " +
                                 TTF_GetError());
    }
    return width;
}

}  // namespace engine
