#pragma once
// Pixel comparison of two screenshots, with the tolerance a golden image needs: renderers
// and font hinting move edges by a pixel, a broken layout moves whole boxes.

#include <cstdint>
#include <string>
#include <vector>

namespace shrine::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB
};

// Throws std::runtime_error naming the file when it cannot be read.
Picture LoadPng(const std::string& path);

struct Difference {
    double meanAbsolute = 0;  // mean |a - b| over every colour channel, as a share of 255
    double farOffShare = 0;   // share of pixels with some channel off by more than 64

    // Mean under 2 % and no more than 1 % of pixels far off.
    bool Acceptable() const { return meanAbsolute < 0.02 && farOffShare <= 0.01; }
    std::string Describe() const;
};

// Throws std::invalid_argument when the sizes differ.
Difference Compare(const Picture& a, const Picture& b);

}  // namespace shrine::test
