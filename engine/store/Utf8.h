#pragma once

#include <string_view>

namespace engine {

// False on malformed UTF-8: stray or missing continuation bytes, overlong forms, surrogates
// and values past U+10FFFF.
bool ValidUtf8(std::string_view text);

}  // namespace engine
