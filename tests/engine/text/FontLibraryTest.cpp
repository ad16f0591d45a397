#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

    EXPECT_EQ(&FontLibrary::Get(24), &font);
    const Font& larger = FontLibrary::Get(48);
    EXPECT_NE(&larger, &font);
    EXPECT_GT(larger.MeasureWidth("大吉"), font.MeasureWidth("大吉"));
}

TEST(FontLibrary, BoldIsABoldFaceOrTheRegularOne) {
    const Font& regular = FontLibrary::Get(30);
    const Font& bold = FontLibrary::Get(30, FontStyle::Bold);
    EXPECT_NE(&bold, &regular);
    EXPECT_EQ(bold.Style(), FontStyle::Bold);
    EXPECT_TRUE(TTF_GlyphIsProvided32(bold.Handle(), U'吉'));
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
    if (latin.path.find("DejaVu") == std::string::npos) {
        GTEST_SKIP() << "no Latin-only font installed to try with";
    }
    try {
        Font::Open(latin, 16, FontStyle::Regular);
        FAIL() << "a font without kana was accepted";
    } catch (const std::runtime_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find(latin.path), std::string::npos) << message;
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
