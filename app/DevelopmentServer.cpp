/*
 * Picks the CA bundle file the HTTP client is given, taking the first source that yields one.
 */
#include "app/DevelopmentServer.h"

#include <cstdlib>

#include "engine/core/Device.h"

std::filesystem::path LocalServerCaFile() {
    // Relative values are invalid by the XDG rules, as the server also reads them.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // With neither variable usable there is no path to offer; TrustedCaBundle checks for this
        // empty one.
        return {};
    }
    return base / "shrine-server" / "ca.pem";
}

std::string TrustedCaBundle(const std::string& given) {
    if (!given.empty())
        return given;
    if (!std::string(SHRINE_CA_BUNDLE).empty())
        return SHRINE_CA_BUNDLE;
    // Other builds stop here and never look for the local server's file.
    if (!engine::Device::IsDevelopmentBuild())
        return {};
    std::filesystem::path local = LocalServerCaFile();
    // With an error_code, a failed lookup counts as no file instead of throwing.
    std::error_code ignored;
    return !local.empty() && std::filesystem::is_regular_file(local, ignored) ? local.string()
                                                                              : std::string();
}
