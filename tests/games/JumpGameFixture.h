#pragma once
// The jump-game scene as the game runs it, headless on the manual clock, with a store of
// its own and a scripted HTTPS peer in place of the game server. Randomness is seeded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/Cat.h"
#include "games/ObstacleManager.h"
#include "tests/games/JumpPilot.h"
#include "tests/support/GameServerOverride.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpsServer.h"

class JumpGameTest : public testing::Test, public HeadlessDriver {
  public:
    using HeadlessDriver::Run;  // not the test's own
    using HeadlessDriver::Tap;
    static constexpr float kStep = 0.02f;  // the physics step

    JumpGameTest();
    ~JumpGameTest() override;

    static shrine::test::ScriptedReply Reply(std::string body);
    static shrine::test::ScriptedReply Dropped();

    // Presses and releases anywhere, within the next frame (`times` presses in it).
    void Tap(int times = 1) { JumpPilot(*app).Tap(times); }

    ObstacleManager& Course() const;
    Cat& TheCat() const;
    engine::Rigidbody2D& Body() const;
    // The course objects with this tag ("Point", "Coin", "Untagged" for the pillars).
    std::vector<engine::GameObject*> OnCourse(const std::string& tag) const;
    // The requests the peer got for this endpoint, bodies only.
    std::vector<std::string> Sent(const std::string& endpoint) const;
    // A form body's field, "" when absent.
    static std::string Field(const std::string& body, const std::string& name);

    shrine::test::TestHttpsServer server;
    shrine::test::GameServerOverride urls{server.BaseUrl() + "api/"};
    std::unique_ptr<GameApp> app;

  private:
    shrine::test::TempDir root_;
};
