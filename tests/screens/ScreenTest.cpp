#include "tests/screens/ScreenTest.h"

#include <filesystem>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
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

ScreenTest::ScreenTest() : app_(std::make_unique<GameApp>(Options(server, data_))) {
    // A player who has logged in.
    PrefKeys::Write(PrefKeys::UserId, "7");
    PrefKeys::Write(PrefKeys::RegisterLoginToken, "login-token");
    PrefKeys::Write(PrefKeys::SessionToken, "session-token");
    Run(0.1f);
}

ScreenTest::~ScreenTest() {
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
    for (; requestsSeen_ < requests.size(); ++requestsSeen_)
        paths.push_back(requests[requestsSeen_].path.substr(std::string("/api/").size()));
    return paths;
}

void ScreenTest::Run(float seconds) {
    app_->RunHeadless(seconds);
}

void ScreenTest::Tap(const std::string& path) {
    Tap(Find(path));
}

void ScreenTest::Tap(const engine::GameObject& object) {
    if (!object.ActiveInHierarchy())
        throw std::runtime_error("'" + object.Path() + "' is not active");
    app_->TapHeadless(object);
}

void ScreenTest::Type(const std::string& path, const std::string& text) {
    if (!app_->TypeHeadless(Find(path), text))
        throw std::runtime_error("'" + path + "' took no focus");
}

void ScreenTest::Drag(const std::string& path, engine::Vector2 by) {
    const engine::Vector2 from = app_->ScreenPointOf(Find(path));
    engine::Input::Post({engine::PointerAction::Down, from});
    app_->StepHeadless();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::Post({engine::PointerAction::Move, from + by * (i / 10.0f)});
        app_->StepHeadless();
    }
    engine::Input::Post({engine::PointerAction::Up, from + by});
    app_->StepHeadless();
}

void ScreenTest::Wheel(const std::string& path, float notches) {
    engine::Input::Post({engine::PointerAction::Wheel, app_->ScreenPointOf(Find(path)), notches});
    app_->StepHeadless();
}

engine::GameObject& ScreenTest::Find(const std::string& path) const {
    engine::GameObject* found = app_->GetEngine().FindByPathEnd(path, false);
    if (!found)
        throw std::runtime_error("no object '" + path + "'");
    return *found;
}

bool ScreenTest::Shown(const std::string& path) const {
    return Find(path).ActiveInHierarchy();
}

std::string ScreenTest::TextOf(const std::string& path) const {
    auto* text = Find(path).GetComponentInChildren<engine::Text>(true);
    if (!text)
        throw std::runtime_error("no text at '" + path + "'");
    return text->text;
}

bool ScreenTest::InfoSays(const std::string& text) const {
    return Shown("DialogCanvas/InfoDialog") && TextOf("InfoDialog/Frame/InfoDialogText") == text;
}

void ScreenTest::Screenshot(const std::string& name) {
    const std::filesystem::path dir = SHRINE_SCREEN_SHOTS;
    std::filesystem::create_directories(dir);
    app_->Screenshot((dir / name).string());
}
