/*
 * Picks the file of CA certificates the game trusts, taking the first source that gives one: the
 * caller's path, the build's path, then the local server's ca.pem. The first two are returned
 * without checking that the file exists.
 */
#include "app/DevelopmentServer.h"

#include "engine/core/Device.h"
#include "engine/platform/DataFolder.h"

std::filesystem::path LocalServerCaFile() {
    // The server's own data folder, found by the rule it follows itself.
    const auto folder = engine::UserDataFolder("shrine-server");
    return folder ? *folder / "ca.pem" : std::filesystem::path();
}

std::string TrustedCaBundle(const std::string& given) {
    if (!given.empty())
        return given;
    if (!std::string(SHRINE_CA_BUNDLE).empty())
        return SHRINE_CA_BUNDLE;
    if (!engine::Device::IsDevelopmentBuild())
        return {};
    std::filesystem::path local = LocalServerCaFile();
    // With an error code a folder that cannot be read counts as no file instead of throwing.
    std::error_code ignored;
    return !local.empty() && std::filesystem::is_regular_file(local, ignored) ? local.string()
                                                                              : std::string();
}
