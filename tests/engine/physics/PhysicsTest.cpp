// 2D physics: triggers and collisions delivered to both objects, bodies made and removed
// from callbacks, kinematic switches, forces, transforms both ways, worlds per scene and
// the layout fields.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayoutLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"

namespace shrine::test {
using namespace engine;
namespace {

constexpr float kStep = 0.02f;  // one frame is one fixed step

// Records what it meets as "trigger:Name/Tag" or "collision:Name/Tag".
class ContactLog : public Component {
  public:
    std::vector<std::string> seen;
    std::function<void(Component& other)> onTrigger;

    void OnTriggerEnter2D(Component& other) override {
        seen.push_back("trigger:" + Describe(other));
        if (onTrigger)
            onTrigger(other);
    }
    void OnCollisionEnter2D(Component& other) override {
        seen.push_back("collision:" + Describe(other));
    }

  private:
    static std::string Describe(Component& other) {
        return other.gameObject().Name() + "/" + other.gameObject().Tag();
    }
};

class PushOnce : public Component {
  public:
    Vector2 force;
    Rigidbody2D::ForceMode mode = Rigidbody2D::ForceMode::Force;
    void FixedUpdate() override {
        if (done_)
            return;
        done_ = true;
        GetComponent<Rigidbody2D>()->AddForce(force, mode);
    }

  private:
    bool done_ = false;
};

class Physics : public ::testing::Test {
  protected:
    struct Made {
        GameObject& object;
        Rigidbody2D* body;
        BoxCollider2D& box;
        ContactLog& log;
    };

    // A box of `size` at `position`; with a body unless `body` is "static".
    Made MakeBox(const std::string& name, Vector2 position, Vector2 size, const std::string& body,
                 bool trigger = false, GameObject* parent = nullptr) {
        GameObject& object = CreateObject(name, parent);
        object.SetTag(name + "Tag");
        object.SetPosition({position.x, position.y, 0});
        Rigidbody2D* rigidbody = nullptr;
        if (body != "static") {
            rigidbody = &object.AddComponent<Rigidbody2D>();
            rigidbody->SetKinematic(body == "kinematic");
            rigidbody->SetGravityScale(0);
        }
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return {object, rigidbody, box, object.AddComponent<ContactLog>()};
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine_.Frame(kStep);
    }

    Engine engine_;
};

using Seen = std::vector<std::string>;

TEST_F(Physics, TriggerBetweenDynamicAndKinematicFiresOncePerEntryOnBothObjects) {
    Made gate = MakeBox("Gate", {0, 0}, {1, 1}, "kinematic", true);
    Made ball = MakeBox("Ball", {-3, 0}, {0.5f, 0.5f}, "dynamic");
    ball.body->SetVelocity({10, 0});
    Steps(60);  // through the gate and well beyond it
    EXPECT_EQ(ball.log.seen, Seen{"trigger:Gate/GateTag"});
    EXPECT_EQ(gate.log.seen, Seen{"trigger:Ball/BallTag"});
    EXPECT_GT(ball.object.Position().x, 3);  // a trigger stops nothing

    // Carried back by code, it passes the gate a second time: a second entry.
    ball.object.SetPosition({-3, 0, 0});
    Steps(60);
    EXPECT_EQ(ball.log.seen, (Seen{"trigger:Gate/GateTag", "trigger:Gate/GateTag"}));
    EXPECT_EQ(gate.log.seen.size(), 2u);
}

TEST_F(Physics, SolidContactsReachBothObjectsAsCollisions) {
    Physics2D::Current().SetGravity({0, -10});
    Made floor = MakeBox("Floor", {0, 0}, {10, 1}, "static");
    Made crate = MakeBox("Crate", {0, 2}, {1, 1}, "dynamic");
    crate.body->SetGravityScale(1);
    Steps(100);
    EXPECT_EQ(crate.log.seen, Seen{"collision:Floor/FloorTag"});
    EXPECT_EQ(floor.log.seen, Seen{"collision:Crate/CrateTag"});
    EXPECT_NEAR(crate.object.Position().y, 1, 0.02f);  // resting on the floor's top
}

TEST_F(Physics, ABodyDestroyedOrMadeInACallbackIsSafe) {
    Made upper = MakeBox("Upper", {0, 0.3f}, {1, 0.5f}, "static", true);
    Made lower = MakeBox("Lower", {0, -0.3f}, {1, 0.5f}, "static", true);
    Made ball = MakeBox("Ball", {0, 0}, {0.5f, 0.5f}, "dynamic");
    // Touching both gates at once, the ball's first callback removes it at once and throws
    // a new one at the gates.
    GameObject* spawned = nullptr;
    const auto keepBall = ball.object.SharedFromThis();  // read after its destroy, with its log
    ball.log.onTrigger = [&](Component&) {
        engine_.DestroyNow(ball.object);
        spawned = &MakeBox("Second", {-3, 0}, {0.5f, 0.5f}, "dynamic").object;
        spawned->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    };
    Steps(1);
    EXPECT_TRUE(ball.object.IsDestroyed());
    EXPECT_EQ(ball.log.seen.size(), 1u);  // the second contact went with it
    EXPECT_LE(upper.log.seen.size() + lower.log.seen.size(), 1u);
    upper.log.seen.clear();
    Steps(40);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(upper.log.seen, Seen{"trigger:Second/SecondTag"});
    EXPECT_GT(spawned->Position().x, 1);
}

TEST_F(Physics, AKinematicSwitchFreezesAndReleasesABody) {
    Physics2D::Current().SetGravity({0, -10});
    Made cat = MakeBox("Cat", {0, 5}, {1, 1}, "kinematic");
    cat.body->SetGravityScale(2);
    Steps(10);
    EXPECT_EQ(cat.object.Position().y, 5);  // frozen: no gravity
    cat.body->AddForce({0, 100});
    Steps(1);
    EXPECT_EQ(cat.body->Velocity(), (Vector2{0, 0}));  // nor force

    cat.body->SetKinematic(false);
    Steps(1);
    EXPECT_NEAR(cat.body->Velocity().y, -10 * 2 * kStep, 1e-5f);
    EXPECT_LT(cat.object.Position().y, 5);

    // Frozen again, it stops accelerating and keeps the speed it had.
    const Vector2 falling = cat.body->Velocity();
    cat.body->SetKinematic(true);
    Steps(5);
    EXPECT_EQ(cat.body->Velocity(), falling);
}

TEST_F(Physics, AContinuousForceActsForOneStep) {
    Made cat = MakeBox("Cat", {0, 0}, {1, 1}, "dynamic");
    cat.body->SetMass(4);
    PushOnce& push = cat.object.AddComponent<PushOnce>();
    push.force = {0, 200};
    Steps(1);  // it starts, and pushes from the next fixed step on
    EXPECT_EQ(cat.body->Velocity().y, 0);
    Steps(1);
    EXPECT_NEAR(cat.body->Velocity().y, 200 * kStep / 4, 1e-5f);
    Steps(3);
    EXPECT_NEAR(cat.body->Velocity().y, 200 * kStep / 4, 1e-5f);  // gone after its step

    // An impulse changes the velocity at once, by impulse / mass.
    cat.body->AddForce({8, 0}, Rigidbody2D::ForceMode::Impulse);
    EXPECT_NEAR(cat.body->Velocity().x, 2, 1e-5f);
}

TEST_F(Physics, DragSlowsABody) {
    Made puck = MakeBox("Puck", {0, 0}, {1, 1}, "dynamic");
    puck.body->SetDrag(1);
    puck.body->SetVelocity({10, 0});
    Steps(1);
    EXPECT_NEAR(puck.body->Velocity().x, 10 / (1 + kStep), 1e-4f);  // Box2D's damping
}

TEST_F(Physics, BodiesFollowTheirObjectsAndObjectsTheirBodies) {
    // A static trigger under a parent: moving the parent moves the trigger onto the ball.
    GameObject& holder = CreateObject("Holder");
    MakeBox("Gate", {5, 0}, {1, 1}, "static", true, &holder);
    Made ball = MakeBox("Ball", {0, 0}, {0.5f, 0.5f}, "dynamic");
    Steps(2);
    EXPECT_TRUE(ball.log.seen.empty());
    holder.SetPosition({-5, 0, 0});
    Steps(1);
    EXPECT_EQ(ball.log.seen, Seen{"trigger:Gate/GateTag"});

    // The object follows its moving body, keeping its depth; a layout rectangle too.
    ball.object.SetPosition({0, 0, 3});
    ball.body->SetVelocity({0, 5});
    Steps(10);
    EXPECT_NEAR(ball.object.Position().y, 1, 1e-4f);
    EXPECT_EQ(ball.object.Position().z, 3);
    EXPECT_NEAR(ball.body->Position().y, 1, 1e-4f);

    GameObject& panel = CreateObject("Panel");
    panel.EditLayout().sizeDelta = {540, 960};
    Made coin = MakeBox("Coin", {0, 0}, {100, 100}, "dynamic", false, &panel);
    coin.object.EditLayout().sizeDelta = {100, 100};
    coin.object.SetPosition({270, 200, 0});
    coin.body->SetVelocity({0, 50});
    Steps(10);
    EXPECT_NEAR(coin.object.Position().y, 210, 1e-3f);
    EXPECT_NEAR(coin.object.Layout().anchoredPosition.y, 210 - 480, 1e-3f);
}

TEST_F(Physics, ResizingOrScalingAColliderChangesWhatItReaches) {
    Made gate = MakeBox("Gate", {0, 0}, {1, 1}, "static", true);
    Made ball = MakeBox("Ball", {2, 0}, {0.5f, 0.5f}, "dynamic");
    Steps(2);
    EXPECT_TRUE(gate.log.seen.empty());
    gate.box.SetSize({4, 1});
    Steps(1);
    EXPECT_EQ(gate.log.seen, Seen{"trigger:Ball/BallTag"});

    ball.object.SetPosition({-3, 0, 0});
    Steps(1);
    gate.object.SetLocalScale({2, 1, 1});  // 8 wide now: reaches -4
    Steps(1);
    EXPECT_EQ(gate.log.seen.size(), 2u);
}

TEST_F(Physics, DisabledCollidersAndDeactivatedObjectsLeaveTheWorld) {
    Made gate = MakeBox("Gate", {0, 0}, {1, 1}, "static", true);
    Made ball = MakeBox("Ball", {0, 0}, {0.5f, 0.5f}, "dynamic");
    ball.object.SetActive(false);
    Steps(2);
    EXPECT_TRUE(gate.log.seen.empty());
    ball.object.SetActive(true);
    Steps(1);
    EXPECT_EQ(gate.log.seen, Seen{"trigger:Ball/BallTag"});

    gate.box.SetEnabled(false);
    ball.object.SetPosition({5, 0, 0});
    Steps(1);
    ball.object.SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(gate.log.seen.size(), 1u);
    gate.box.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(gate.log.seen.size(), 2u);
}

TEST_F(Physics, EachSceneHasItsOwnWorld) {
    auto kept = GameObject::Create("Kept");
    engine_.PersistentScene().AddRoot(kept);
    kept->AddComponent<BoxCollider2D>().SetTrigger(true);
    const ContactLog& keptLog = kept->AddComponent<ContactLog>();
    Made ball = MakeBox("Ball", {0, 0}, {0.5f, 0.5f}, "dynamic");
    Steps(2);
    EXPECT_TRUE(keptLog.seen.empty());
    EXPECT_TRUE(ball.log.seen.empty());
}

TEST_F(Physics, LayoutsSetTheBodyAndColliderFields) {
    RegisterPhysicsComponents();
    LayoutLoader::LoadSceneText(R"(
objects:
  - name: Cat
    position: [0, 3, 0]
    components:
      - type: Physics.Rigidbody2D
        isKinematic: true
        mass: 2
        gravityScale: 0.5
        drag: 0.25
        freezeRotation: true
      - type: Physics.BoxCollider2D
        size: [1.5, 0.5]
        offset: [0, 0.25]
        isTrigger: true
)",
                                "layout.yaml", engine_.ActiveScene());
    GameObject& cat = *engine_.ActiveScene().Find("Cat");
    const auto& body = *cat.GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Mass(), 2);
    EXPECT_EQ(body.GravityScale(), 0.5f);
    EXPECT_EQ(body.Drag(), 0.25f);
    const auto& box = *cat.GetComponent<BoxCollider2D>();
    EXPECT_EQ(box.Size(), (Vector2{1.5f, 0.5f}));
    EXPECT_EQ(box.Offset(), (Vector2{0, 0.25f}));
    EXPECT_TRUE(box.IsTrigger());
    Steps(5);
    EXPECT_EQ(cat.Position().y, 3);
}

}  // namespace
}  // namespace shrine::test
