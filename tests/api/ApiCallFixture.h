#pragma once
// A scene with the dialog hub and the busy indicator, a fresh store, and two loopback
// HTTPS peers: `server`, where the game starts, and `review`, where the review-server
// switch leads. Replies are scripted per test; the frame loop polls the HTTP client.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/http/HttpClient.h"
#include "tests/support/GameServerOverride.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpsServer.h"

class ApiCallTest : public testing::Test {
  public:
    ApiCallTest();
    ~ApiCallTest() override;
    void SetUp() override;

    static shrine::test::ScriptedReply Reply(std::string body, int status = 200);
    // A form body split into what comes before its idempotency key (the last field) and
    // the key; no key gives the whole body and "".
    static std::pair<std::string, std::string> SplitKey(const std::string& body);
    // A key as the game makes them: 32 lowercase hex digits.
    static bool IsMadeKey(const std::string& key);
    // Stores an account so the session fields carry something.
    static void StoreSession(const std::string& userId, const std::string& loginToken,
                             const std::string& sessionToken);

    template <class T>
    T& Add() {
        return engine.Find("Caller")->AddComponent<T>();
    }

    // Waits for the call, then lets the dialog fades run out.
    template <class T>
    void Finish(const engine::Task<T>& task) {
        ASSERT_TRUE(http.Wait(task)) << "the call did not complete";
        Run(0.5f);
    }
    // The message of the call's failure, "(succeeded)" if it did not fail. Also checks
    // that the caller got a plain error and nothing of the call's own refusal types.
    template <class T>
    std::string FailureOf(const engine::Task<T>& task) {
        Finish(task);
        if (!task.IsFaulted())
            return "(succeeded)";
        return PlainMessage(task.Error());
    }

    void Run(float seconds);
    // Closes the store and opens it again from its files, as a restart of the game does.
    void ReopenStore();
    bool ErrorShown() const;
    std::string ErrorText() const;
    bool ReturnShown() const;
    std::string ReturnText() const;
    // The indicator's blocker or the platform spinner is up.
    bool Busy() const;

    shrine::test::TestHttpsServer server;
    shrine::test::TestHttpsServer review;
    shrine::test::GameServerOverride urls{server.BaseUrl() + "api/", review.BaseUrl() + "api/"};
    engine::HttpClient& http = engine::HttpClient::Shared();
    engine::Engine engine;

  private:
    static std::string PlainMessage(const std::exception_ptr& error);
    engine::GameObject& Object(const char* name) const;

    shrine::test::TempDir root_;
};
