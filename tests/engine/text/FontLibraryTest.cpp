/*
 * Checks which font faces are found, how they are opened and how one face serves several sizes.
 * FontLibrary::Get hands out a lasting Font for each size and style, while Font::Open makes a
 * separate one, which the tests use as the reference for correct measuring and drawing. The
 * failure cases check that the error names the file or the character at fault. Some checks depend
 * on the fonts installed on the machine and adapt to what the lookup returns.
 */
#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/desktop/FontconfigFonts.h"

namespace engine {
namespace {

TEST(FontLibrary, OpensTheJapaneseFaceOncePerSize) {
    const Font& font = FontLibrary::Get(24);
    EXPECT_EQ(font.PixelSize(), 24);
    EXPECT_EQ(font.Style(), FontStyle::Regular);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font.Handle(), U'吉'));
    EXPECT_GT(font.MeasureWidth("大吉"), 0);
    EXPECT_GT(font.Height(), 0);

    // Equal addresses show that the second request reuses the first Font. The reference must also
    // stay valid when another size is added below.
    EXPECT_EQ(&FontLibrary::Get(24), &font);
    const Font& larger = FontLibrary::Get(48);
    EXPECT_NE(&larger, &font);
    EXPECT_GT(larger.MeasureWidth("大吉"), font.MeasureWidth("大吉"));
}

// Every size is the one face set to it: used in turns, each size measures and draws as a
// face opened at that size alone does.
TEST(FontLibrary, SizesShareOneFaceAndEachDrawsAsItsOwn) {
    const Font& small = FontLibrary::Get(16);
    const Font& large = FontLibrary::Get(48, FontStyle::Regular);
    const Font& bold = FontLibrary::Get(16, FontStyle::Bold);
    // Both sizes hold the same underlying handle, so its current size is shared state that has to
    // be set again whenever the other size was used last.
    EXPECT_EQ(small.Handle(), large.Handle());
    auto drawn = [](const Font& font) {
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(font.Handle(), "中吉です", SDL_Color{255, 255, 255, 255});
        EXPECT_NE(glyphs, nullptr);
        std::vector<uint8_t> alpha;
        // In this format alpha is the top byte of each 32-bit pixel, hence the shift by 24 below.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        for (int y = 0; y < argb->h; ++y) {
            // The pitch counts bytes and may include padding, so rows are stepped by it and not by
            // the width: with a pitch of 16, row 2 starts 2 * 16 / 4 = 8 pixels in.
            const auto* row = static_cast<const uint32_t*>(argb->pixels) + y * argb->pitch / 4;
            for (int x = 0; x < argb->w; ++x)
                alpha.push_back(static_cast<uint8_t>(row[x] >> 24));
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(glyphs);
        return alpha;
    };
    // Small and large come round a second time, so each is also tested after another size or style
    // has used the face.
    for (const Font* font : {&small, &large, &bold, &small, &large}) {
        const auto alone = Font::Open(font->Face(), font->PixelSize(), font->Style());
        EXPECT_EQ(font->MeasureWidth("大吉"), alone->MeasureWidth("大吉")) << font->PixelSize();
        EXPECT_EQ(font->Height(), alone->Height()) << font->PixelSize();
        EXPECT_EQ(font->LineSkip(), alone->LineSkip()) << font->PixelSize();
        EXPECT_EQ(drawn(*font), drawn(*alone)) << font->PixelSize();
    }
}

TEST(FontLibrary, BoldIsABoldFaceOrTheRegularOne) {
    const Font& regular = FontLibrary::Get(30);
    const Font& bold = FontLibrary::Get(30, FontStyle::Bold);
    EXPECT_NE(&bold, &regular);
    EXPECT_EQ(bold.Style(), FontStyle::Bold);
    EXPECT_TRUE(TTF_GlyphIsProvided32(bold.Handle(), U'吉'));
    // Without a bold font installed, the bold request falls back to the regular file, and then it
    // must be the same face in it.
    if (bold.Face().path == regular.Face().path) {
        EXPECT_EQ(bold.Face().index, regular.Face().index);
    } else {
        EXPECT_TRUE(bold.Face().bold) << bold.Face().path;
    }
}

TEST(FontLibrary, RejectsSizesBelowOne) {
    LogCapture log;
    EXPECT_THROW(FontLibrary::Get(0), std::invalid_argument);
    EXPECT_THROW(FontLibrary::Get(-5), std::invalid_argument);
    EXPECT_TRUE(log.Contains("font size must be positive"));
}

TEST(Font, FaceWithoutJapaneseFailsNamingFileAndCharacter) {
    FontFace latin = FindFontconfigFace("DejaVu Sans");
    // The lookup can answer with a different font from the one asked for, and that one might
    // contain kana, so the test is skipped then.
    if (latin.path.find("DejaVu") == std::string::npos) {
        GTEST_SKIP() << "no Latin-only font installed to try with";
    }
    try {
        Font::Open(latin, 16, FontStyle::Regular);
        FAIL() << "a font without kana was accepted";
    } catch (const std::runtime_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(latin.path), std::string::npos) << message;
        // U+3042 is あ, the character whose absence marks the font as unfit for Japanese.
        EXPECT_NE(message.find("no glyph for U+3042"), std::string::npos) << message;
    }
}

TEST(Font, MissingFileFailsNamingIt) {
    FontFace missing{"/nonexistent/NoSuchFont.ttc", 0, false};
    try {
        Font::Open(missing, 16, FontStyle::Regular);
        FAIL() << "opened a font that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/NoSuchFont.ttc"), std::string::npos);
    }
}

TEST(FindJapaneseFace, FindsTheJapaneseFaceOfTheCollection) {
    FontFace face = FindJapaneseFace(false);
    EXPECT_FALSE(face.path.empty());
    if (face.path.find("NotoSansCJK") != std::string::npos) {
        EXPECT_EQ(face.index, 0);  // face 2 is the Chinese one
    }
}

}  // namespace
}  // namespace engine
