// The command line a player's copy of the game takes: only a development build lets it
// name another server or CA, and a release game keeps the production server whatever its
// options say.

#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include "api/ApiUrlSingleton.h"
#include "app/GameApp.h"
#include "engine/core/Device.h"
#include "engine/http/HttpClient.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

constexpr bool kDevelopment = engine::Device::IsDevelopmentBuild();

TEST(AppOptions, OnlyADevelopmentBuildTakesAServerAndACa) {
    const std::vector<std::pair<std::string, std::string AppOptions::*>> options = {
        {"--server", &AppOptions::server}, {"--ca", &AppOptions::caFile}};
    for (const auto& [option, field] : options) {
        EXPECT_EQ(Usage().find(option + " ") != std::string::npos, kDevelopment) << option;
        if (kDevelopment) {
            EXPECT_EQ(ParseOptions({option, "given"}).*field, "given") << option;
        } else {
            try {
                ParseOptions({option, "given"});
                ADD_FAILURE() << option << " was taken";
            } catch (const UsageError& error) {
                EXPECT_EQ(std::string(error.what()), "unknown option " + option);
            }
        }
    }
}

TEST(AppOptions, AReleaseGameKeepsTheProductionServerWhateverItIsGiven) {
    TempDir dir;
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.File("data");
    options.server = "https://127.0.0.1:9/api/";
    {
        GameApp app(options);
        EXPECT_EQ(Base::ApiUrlSingleton::Instance().GetServerUrl(),
                  kDevelopment ? options.server : SHRINE_API_URL_PRODUCTION);
    }
    Base::ApiUrlSingleton::Instance().RestoreStartState();
    engine::HttpClient::Shared().SetCaBundle({});
}

}  // namespace
}  // namespace shrine::test
