#pragma once
// One face at one pixel size. Fonts come from FontLibrary, which keeps them for the life of
// the game; a Font is used on the main thread only. The sizes of a face share one FreeType
// face (a CJK face holds megabytes): each use sets the size it wants first.

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/FontFiles.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Font {
  public:
    // Opens `face` at `pixelSize` (em size in pixels) and checks that it draws Japanese; throws
    // std::runtime_error naming the file and the missing character otherwise.
    static std::unique_ptr<Font> Open(const FontFace& face, int pixelSize, FontStyle style);
    // The same face at another size and style, sharing its FreeType face.
    std::unique_ptr<Font> AtSize(int pixelSize, FontStyle style) const;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize_; }
    FontStyle Style() const { return style_; }
    const FontFace& Face() const { return face_; }
    int Height() const;    // ascent plus descent
    int LineSkip() const;  // the font's own distance between baselines
    // Advance width of a UTF-8 string drawn in one piece.
    int MeasureWidth(std::string_view utf8) const;
    // The shared face set to this font's size: use it before another font of the face is.
    TTF_Font* Handle() const;

  private:
    struct Shared;
    Font(std::shared_ptr<Shared> shared, FontFace face, int pixelSize, FontStyle style);

    std::shared_ptr<Shared> shared_;
    FontFace face_;
    int pixelSize_;
    FontStyle style_;
};

}  // namespace engine
