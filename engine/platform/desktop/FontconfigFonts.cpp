/*
 * Turns a fontconfig pattern into a font file, its face index and a bold flag. FindFontconfigFace
 * parses the pattern, completes it, asks for the closest font and reads the answer; a failure on
 * the way becomes a std::runtime_error naming the pattern. The configuration is loaded at the
 * first lookup and shared by later ones.
 */
#include "engine/platform/desktop/FontconfigFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// Our own configuration rather than fontconfig's global one, so it is released at exit
// instead of staying behind as a leak in every sanitizer run.
FcConfig* Config() {
    static std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    return config.get();
}

[[noreturn]] void Fail(const std::string& pattern, const char* what) {
    throw std::runtime_error("Text: fontconfig lookup of '" + pattern + "' failed: " + what);
}

}  // namespace

FontFace FindFontconfigFace(const std::string& pattern) {
    FcConfig* config = Config();
    if (!config) {
        Fail(pattern, "fontconfig could not load its configuration");
    }
    PatternPtr query(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!query) {
        Fail(pattern, "not a fontconfig pattern");
    }
    // Matching expects both steps first: the configuration's rules expand families such as
    // sans-serif, then defaults fill what the pattern left unset.
    FcConfigSubstitute(config, query.get(), FcMatchPattern);
    FcDefaultSubstitute(query.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, query.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        Fail(pattern, "no font installed matches");
    }
    FontFace face;
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
    // Stands when the font states no weight, so bold is then false. A demibold face (180) also
    // stays below FC_WEIGHT_BOLD (200).
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    face.bold = weight >= FC_WEIGHT_BOLD;
    return face;
}

FontFace FindJapaneseFace(bool bold) {
    return FindFontconfigFace(bold ? kJapaneseBoldPattern : kJapanesePattern);
}

}  // namespace engine
