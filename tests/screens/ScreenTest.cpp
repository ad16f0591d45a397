/*
 * Runs the real app headless against a local HTTPS test server, as the common base of the screen
 * tests. A test queues replies, drives the screen, then reads which paths were requested. The app
 * keeps its data in a temporary folder, and each test starts with a stored login.
 */
#include "tests/screens/ScreenTest.h"

#include <filesystem>

#include "shell/store/PrefKeys.h"

namespace {

AppOptions Options(const shrine::test::TestHttpsServer& server, const shrine::test::TempDir& data) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (data.Path() / "device").string();
    options.caFile = server.CaFile();
    return options;
}

}  // namespace

// The server and the temporary folder must exist before the app, whose options are built from
// them.
ScreenTest::ScreenTest() : app_(std::make_unique<GameApp>(Options(server, data_))) {
    Drive(*app_);
    // A player who has logged in.
    PrefKeys::Write(PrefKeys::UserId, "7");
    PrefKeys::Write(PrefKeys::RegisterLoginToken, "login-token");
    PrefKeys::Write(PrefKeys::SessionToken, "session-token");
    Run(0.1f);
}

ScreenTest::~ScreenTest() {
    // The app ends first, while its server and data folder still exist.
    app_.reset();
}

void ScreenTest::Reply(const std::string& args) {
    shrine::test::ScriptedReply reply;
    reply.body = R"({"code":0,"args":{)" + args + R"(,"version":"0.0.0","mainteFlg":false}})";
    server.QueueReply(reply);
}

std::vector<std::string> ScreenTest::TakeRequests() {
    std::vector<std::string> paths;
    const auto requests = server.Requests();
    // The index persists between calls, so each call returns only the requests since the last one,
    // without "/api/".
    for (; requestsSeen_ < requests.size(); ++requestsSeen_)
        paths.push_back(requests[requestsSeen_].path.substr(std::string("/api/").size()));
    return paths;
}

bool ScreenTest::InfoSays(const std::string& text) const {
    return Active("DialogCanvas/InfoDialog") && TextOf("InfoDialog/Frame/InfoDialogText") == text;
}

void ScreenTest::Screenshot(const std::string& name) {
    const std::filesystem::path dir = SHRINE_SCREEN_SHOTS;
    std::filesystem::create_directories(dir);
    app_->Screenshot((dir / name).string());
}
