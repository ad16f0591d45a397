#include "engine/store/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
        // Zero tails, which the decoder skips rather than decodes.
        {std::string("foo\0\0\0\0\0\0", 9), "Zm9vAAAAAAAA"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
        {std::string("\0\0\0A", 4), "AAAAQQ=="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64, RejectsWhatTheRuntimeWouldNotWrite) {
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zm9*",
                            "Zg==Zg==", "=Zg=", "Zm9*AAAA", "AAAAAA*A"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
