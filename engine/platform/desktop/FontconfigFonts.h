#pragma once
// The desktop's fonts: fontconfig's best match for a pattern.

#include <string>

#include "engine/platform/FontFiles.h"

namespace engine {

inline constexpr const char* kJapanesePattern = "sans-serif:lang=ja";
inline constexpr const char* kJapaneseBoldPattern = "sans-serif:lang=ja:weight=bold";

// Best match for a pattern such as "sans-serif:lang=ja". fontconfig always offers
// something, even a font without the wanted script. Throws std::runtime_error when
// fontconfig itself fails.
FontFace FindFontconfigFace(const std::string& pattern);

}  // namespace engine
