#include "engine/render/OpaqueArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::render {
namespace {

// Pictures drawn as text, rows from the top: '#' opaque, '+' half-transparent, '.' clear.
std::vector<uint32_t> Picture(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
        for (const char c : row)
            pixels.push_back(c == '#' ? 0xFF102030u : c == '+' ? 0x80102030u : 0u);
    }
    return pixels;
}

TEST(OpaqueAreaTest, FindsTheOpaqueRectangleRoundTheCentre) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::optional<Rect> area;  // fractions from the bottom-left
    } cases[] = {
        {"opaque all over", {"####", "####"}, Rect{0, 0, 1, 1}},
        {"clear centre", {"###", "#.#", "###"}, std::nullopt},
        {"translucent", {"++++", "++++"}, std::nullopt},
        // A frame with soft corners and a shadow along its bottom: all of it between the
        // corners' columns above the shadow.
        {"rounded frame",
         {".####.",  //
          "######",  //
          "######",  //
          "######",  //
          ".####.",  //
          "++++++"},
         Rect{1.0f / 6, 1.0f / 6, 4.0f / 6, 5.0f / 6}},
        // The opaque part off to one side: only the part round the centre counts.
        {"left block", {"###...", "###...", "###..."}, std::nullopt},
        {"left and centre", {"####..", "####..", "####.."}, Rect{0, 0, 4.0f / 6, 1}},
    };
    for (const Case& c : cases) {
        const Size size{static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())};
        const std::vector<uint32_t> pixels = Picture(c.rows);
        EXPECT_EQ(FindOpaqueArea(pixels.data(), size), c.area) << c.name;
    }
}

TEST(OpaqueAreaTest, WhollyOpaqueOnlyForTheWholePicture) {
    EXPECT_TRUE(WhollyOpaque(Rect{0, 0, 1, 1}));
    EXPECT_FALSE(WhollyOpaque(Rect{0, 0, 1, 0.5f}));
    EXPECT_FALSE(WhollyOpaque(std::nullopt));
}

}  // namespace
}  // namespace engine::render
