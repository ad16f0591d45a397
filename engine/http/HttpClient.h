#pragma once
// HTTPS requests over the platform's transport (libcurl's multi interface on the desktop,
// the browser's fetch on the web), serviced from the frame loop.
//
// Send() starts a request and returns at once; Poll() services the transfers, and every
// request that finished completes its task there, so continuations run on the polling
// thread. HookInto() has an engine poll once per frame (the main thread in the game). Any number of
// requests may be under way; connections to the same host are kept alive and reused by the
// requests marked resendable, the others each open a new one (see HttpRequest::resendable).
// Certificates are always verified. One thread uses a client.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

class Engine;

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the game's calls go through.
    static HttpClient& Shared();

    // Polls in every frame of `engine`, with the timers and task continuations, until this
    // client goes or hooks into another engine. With `waitForReplies`, a frame with requests
    // under way waits (up to 15 s) until none is left, so a headless run takes the same
    // frames whatever the machine's speed.
    void HookInto(Engine& engine, bool waitForReplies = false);

    // PEM file of the authorities to trust; empty trusts the system's bundle.
    void SetCaBundle(std::string path);
    // Shortens every request's timeout to at most `limit` (zero lifts the cap), so a
    // test sees a timeout without waiting for the real one.
    void SetMaxTimeout(std::chrono::milliseconds limit);

    Task<HttpResponse> Send(HttpRequest request);

    // Services every transfer without blocking and completes the finished ones.
    void Poll();
    // Polls, waiting in the transport for progress, until `done` holds, nothing is under
    // way any more, or `limit` has passed. Returns whether `done` held.
    bool PollUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(30));
    template <class T>
    bool Wait(const Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return PollUntil([&task] { return task.IsCompleted(); }, limit);
    }

    size_t ActiveRequests() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
