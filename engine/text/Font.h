#pragma once
// One open face at one pixel size. Fonts come from FontLibrary, which keeps them for the life
// of the game; a Font is used on the main thread only.

#include <SDL_ttf.h>

#include <memory>
#include <string_view>

#include "engine/platform/FontFiles.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Font {
  public:
    // Opens `face` at `pixelSize` (em size in pixels) and checks that it draws Japanese; throws
    // std::runtime_error naming the file and the missing character otherwise.
    static std::unique_ptr<Font> Open(const FontFace& face, int pixelSize, FontStyle style);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize_; }
    FontStyle Style() const { return style_; }
    const FontFace& Face() const { return face_; }
    int Height() const;    // ascent plus descent
    int LineSkip() const;  // the font's own distance between baselines
    // Advance width of a UTF-8 string drawn in one piece.
    int MeasureWidth(std::string_view utf8) const;
    TTF_Font* Handle() const { return font_; }

  private:
    Font(TTF_Font* font, FontFace face, int pixelSize, FontStyle style);

    TTF_Font* font_;
    FontFace face_;
    int pixelSize_;
    FontStyle style_;
};

}  // namespace engine
