#include "tests/games/JumpGameFixture.h"

#include <limits>
#include <stdexcept>

#include "api/ApiUrlSingleton.h"
#include "engine/core/Random.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"

namespace {

AppOptions JumpOptions(const shrine::test::TestHttpsServer& server, const TempDir& root) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (root.Path() / "data").string();
    options.server = server.BaseUrl() + "api/";
    options.caFile = server.CaFile();
    options.firstScene = "JumpGameScene";
    return options;
}

}  // namespace

JumpGameTest::JumpGameTest() {
    engine::Random::Seed(14);
    engine::Input::Reset();
    app = std::make_unique<GameApp>(JumpOptions(server, root_));
}

JumpGameTest::~JumpGameTest() {
    app.reset();
    Base::ApiUrlSingleton::Instance().RestoreStartState();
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

void JumpGameTest::Frames(int count) {
    for (int i = 0; i < count; ++i)
        app->StepHeadless();
}

void JumpGameTest::Run(float seconds) {
    app->RunHeadless(seconds);
}

void JumpGameTest::Tap(int times) {
    const engine::Vector2 at{270, 480};
    for (int i = 0; i < times; ++i) {
        engine::Input::Post({engine::PointerAction::Down, at});
        engine::Input::Post({engine::PointerAction::Up, at});
    }
    app->StepHeadless();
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

engine::GameObject& JumpGameTest::Object(const std::string& path) const {
    engine::GameObject* found = app->GetEngine().FindByPathEnd(path, false);
    if (!found)
        throw std::logic_error("no object '" + path + "'");
    return *found;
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

bool JumpGameTest::FlyThrough(int gaps, float limitSeconds) {
    Cat& cat = TheCat();
    const int goal = cat.RunPoint + gaps;
    const float catX = Object("CharaObject").Position().x;
    for (float t = 0; t < limitSeconds; t += GameApp::kHeadlessFrame) {
        if (cat.isCalledOnce)
            return false;
        if (cat.RunPoint >= goal)
            return true;
        // The nearest score line ahead of the cat's tail, else the middle of the screen.
        float target = 0.3f;
        float nearest = std::numeric_limits<float>::max();
        for (engine::GameObject* line : OnCourse("Point")) {
            const float x = line->Position().x;
            if (x > catX - 0.6f && x < nearest) {
                nearest = x;
                // The score line's top is the upper pillar's lower edge; aim a little
                // below the middle of the 3.6-unit gap, since a jump rises about one unit.
                const float top = line->Position().y +
                                  line->GetComponent<engine::SpriteRenderer>()->Size().y / 2;
                target = top - 2.3f;
            }
        }
        const float y = Object("CharaObject").Position().y;
        if (y < target && Body().Velocity().y <= 0) {
            Tap();
        } else {
            app->StepHeadless();
        }
    }
    return false;
}
