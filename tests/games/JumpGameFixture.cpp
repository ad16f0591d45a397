/*
 * Builds a headless GameApp on the jump scene and hands tests the objects and requests they
 * inspect. The constructor seeds the random numbers and clears the global input before the app
 * exists, then gives the app to HeadlessDriver, whose Object lookup the accessors here rely on.
 * Reply and Dropped describe answers for the scripted server; Sent and Field read back what the
 * game posted to it.
 */
#include "tests/games/JumpGameFixture.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace {

AppOptions JumpOptions(const shrine::test::TestHttpsServer& server,
                       const shrine::test::TempDir& root) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (root.Path() / "data").string();
    options.caFile = server.CaFile();
    options.firstScene = "JumpGameScene";
    return options;
}

}  // namespace

JumpGameTest::JumpGameTest() {
    engine::Random::Seed(14);
    engine::Input::Reset();
    app = std::make_unique<GameApp>(JumpOptions(server, root_));
    Drive(*app);
}

JumpGameTest::~JumpGameTest() {
    // Members die in reverse order of declaration, so root_ would go before app; resetting app
    // here ends the game while its data directory, server and URL override still exist.
    app.reset();
}

shrine::test::ScriptedReply JumpGameTest::Reply(std::string body) {
    shrine::test::ScriptedReply reply;
    reply.body = std::move(body);
    return reply;
}

shrine::test::ScriptedReply JumpGameTest::Dropped() {
    shrine::test::ScriptedReply reply;
    reply.drop = true;
    return reply;
}

ObstacleManager& JumpGameTest::Course() const {
    auto* course = app->GetEngine().FindObjectOfType<ObstacleManager>();
    if (!course)
        throw std::logic_error("no course in the scene");
    return *course;
}

Cat& JumpGameTest::TheCat() const {
    auto* cat = Object("CharaObject").GetComponent<Cat>();
    if (!cat)
        throw std::logic_error("CharaObject has no Cat");
    return *cat;
}

engine::Rigidbody2D& JumpGameTest::Body() const {
    return *Object("CharaObject").GetComponent<engine::Rigidbody2D>();
}

std::vector<engine::GameObject*> JumpGameTest::OnCourse(const std::string& tag) const {
    std::vector<engine::GameObject*> found;
    for (const auto& child : Object("obstacles_").Children()) {
        if (!child->IsDestroyed() && child->CompareTag(tag))
            found.push_back(child.get());
    }
    return found;
}

std::vector<std::string> JumpGameTest::Sent(const std::string& endpoint) const {
    std::vector<std::string> bodies;
    for (const auto& request : server.Requests()) {
        if (request.path == "/api/" + endpoint)
            bodies.push_back(request.body);
    }
    return bodies;
}

std::string JumpGameTest::Field(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    // Walks the pairs between ampersands and returns the first match as it was sent, without
    // decoding. For "a=1&b=2" and name b, start moves from 0 to 4 and substr(6, 1) gives 2.
    for (size_t start = 0; start <= body.size();) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        if (body.compare(start, key.size(), key) == 0)
            return body.substr(start + key.size(), end - start - key.size());
        start = end + 1;
    }
    return "";
}
