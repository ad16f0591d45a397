/*
 * Gives each test its own engine, store directory and pair of HTTPS peers, with helpers that
 * script replies, advance frames and read the dialogs. The constructor opens the store and
 * registers the component types before it loads the scene, SetUp makes the shared HTTP client
 * accept both peers, and the destructor takes the bundle and the store away again. In between, a
 * test adds a call component to the Caller object, waits for its task, and checks the recorded
 * request, the dialog state or the failure's message.
 */
#include "tests/api/ApiCallFixture.h"

#include <fstream>
#include <typeinfo>

#include "api/ApiComponents.h"
#include "api/MyException.h"
#include "engine/core/Device.h"
#include "engine/core/LayoutLoader.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "shell/ShellComponents.h"
#include "shell/store/PrefKeys.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Fields name their objects by full path from the scene root, so an object renamed here needs its
// paths changed too, as well as those the accessors below pass to Object(). Caller starts empty
// for Add() to fill.
constexpr const char* kScene = R"(
objects:
  - name: Dialogs
    components:
      - type: Manager.DialogManager
        DialogTouchBan: Dialogs/DialogTouchBan
        ErrorLog: Dialogs/ErrorLog
        ErrorLogText: Dialogs/ErrorLog/ErrorLogText
        ReturnLoginPanel: Dialogs/ReturnLoginPanel
        ReturnText: Dialogs/ReturnLoginPanel/ReturnText
    children:
      - name: DialogTouchBan
        components: [{type: UI.CanvasGroup}]
      - name: ErrorLog
        components: [{type: UI.CanvasGroup}]
        children:
          - name: ErrorLogText
            components: [{type: UI.Text}]
      - name: ReturnLoginPanel
        components: [{type: UI.CanvasGroup}]
        children:
          - name: ReturnText
            components: [{type: UI.Text}]
  - name: Busy
    components:
      - {type: Other.ActivityIndicator, ActivityIndicatorBan: Busy/ActivityIndicatorBan}
    children:
      - name: ActivityIndicatorBan
        active: false
  - name: Caller
)";

}  // namespace

// The scene text names its components by type, so the types are registered before it is loaded.
ApiCallTest::ApiCallTest() {
    engine::Store::Open(root_.Path() / "data");
    engine::RegisterUiComponents();
    RegisterShellComponents();
    RegisterApiComponents();
    http.HookInto(engine);
    engine::LayoutLoader::LoadSceneText(kScene, "api-calls.yaml", engine.ActiveScene());
}

void ApiCallTest::SetUp() {
    // One bundle trusting both peers' authorities.
    const auto bundle = root_.Path() / "peers-ca.pem";
    {
        // The inner scope closes the stream, so the whole bundle is written before the client gets
        // its path.
        std::ofstream out(bundle);
        // The line break keeps the second certificate's first line off the end of the first file.
        out << std::ifstream(server.CaFile()).rdbuf() << '\n'
            << std::ifstream(review.CaFile()).rdbuf();
    }
    http.SetCaBundle(bundle.string());
}

// The client is shared beyond this fixture, so it must not keep a path into root_, which is
// destroyed after this body.
ApiCallTest::~ApiCallTest() {
    http.SetCaBundle({});
    engine::Store::Close();
}

shrine::test::ScriptedReply ApiCallTest::Reply(std::string body, int status) {
    shrine::test::ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// For "record=40&idempotencyKey=ab" the field is found at 10, giving "record=40" without the "&",
// and "ab". A body that is only the key gives "" and the key.
std::pair<std::string, std::string> ApiCallTest::SplitKey(const std::string& body) {
    const std::string field = "idempotencyKey=";
    const size_t at = body.rfind(field);
    // A longer field name that merely ends in idempotencyKey does not count.
    if (at == std::string::npos || (at > 0 && body[at - 1] != '&'))
        return {body, ""};
    return {body.substr(0, at == 0 ? 0 : at - 1), body.substr(at + field.size())};
}

bool ApiCallTest::IsMadeKey(const std::string& key) {
    return key.size() == 32 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void ApiCallTest::StoreSession(const std::string& userId, const std::string& loginToken,
                               const std::string& sessionToken) {
    PrefKeys::Write(PrefKeys::UserId, userId);
    PrefKeys::Write(PrefKeys::RegisterLoginToken, loginToken);
    PrefKeys::Write(PrefKeys::SessionToken, sessionToken);
    engine::SecurePrefs::Save();
}

// Rounds to the nearest whole frame: 0.5 s is 30 frames, even if the float quotient falls just
// under 30.
void ApiCallTest::Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
        engine.Frame(kFrame);
}

void ApiCallTest::ReopenStore() {
    engine::Store::Close();
    engine::Store::Open(root_.Path() / "data");
}

// Paths start below Dialogs. A wrong one throws, so the accessors can use the result unchecked.
engine::GameObject& ApiCallTest::Object(const char* path) const {
    engine::GameObject* found = engine.Find("Dialogs")->FindChild(path);
    if (!found)
        throw std::logic_error(std::string("no dialog object ") + path);
    return *found;
}

bool ApiCallTest::ErrorShown() const {
    return Object("ErrorLog").ActiveSelf();
}

std::string ApiCallTest::ErrorText() const {
    return Object("ErrorLog/ErrorLogText").GetComponent<engine::Text>()->text;
}

bool ApiCallTest::ReturnShown() const {
    return Object("ReturnLoginPanel").ActiveSelf();
}

std::string ApiCallTest::ReturnText() const {
    return Object("ReturnLoginPanel/ReturnText").GetComponent<engine::Text>()->text;
}

bool ApiCallTest::Busy() const {
    return engine.Find("Busy")->FindChild("ActivityIndicatorBan")->ActiveSelf() ||
           engine::Device::BusySpinnerShown();
}

std::string ApiCallTest::PlainMessage(const std::exception_ptr& error) {
    try {
        // ApiException is caught first, so a refusal is reported as one even if it is also a
        // runtime_error.
        std::rethrow_exception(error);
    } catch (const MyException::ApiException& refusal) {
        ADD_FAILURE() << "the caller received " << typeid(refusal).name() << ": " << refusal.what();
        return refusal.what();
    } catch (const std::runtime_error& plain) {
        // typeid of a reference gives the dynamic type, so a class derived from runtime_error
        // fails here too.
        EXPECT_EQ(typeid(plain), typeid(std::runtime_error)) << "not a plain error";
        return plain.what();
    } catch (...) {
        ADD_FAILURE() << "the caller received an error that is not a runtime_error";
        return "(unknown error)";
    }
}
