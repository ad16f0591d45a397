#pragma once
// The real game, headless on the manual clock, its dialog canvas loaded from the login
// scene, talking to a scripted HTTPS peer: each test queues the replies its screen gets
// and reads back the requests. The driver taps through the pointer, as a player would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "tests/support/GameServerOverride.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpsServer.h"

class ScreenTest : public testing::Test, public HeadlessDriver {
  protected:
    using HeadlessDriver::Run;  // not the test's own
    ScreenTest();
    ~ScreenTest() override;

    // Queues a reply of result code 0 with these `args` members ("\"a\":1,...").
    void Reply(const std::string& args);
    // Endpoints ("game/ranking") requested since the last call, in order.
    std::vector<std::string> TakeRequests();

    // The info dialog is up with this text.
    bool InfoSays(const std::string& text) const;
    void Screenshot(const std::string& name);

    engine::LogCapture log;
    shrine::test::TestHttpsServer server;
    shrine::test::GameServerOverride urls_{server.BaseUrl() + "api/"};

  private:
    shrine::test::TempDir data_;
    std::unique_ptr<GameApp> app_;
    size_t requestsSeen_ = 0;
};
