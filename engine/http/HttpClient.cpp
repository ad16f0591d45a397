/*
 * Turns callback-style transfers into tasks. Sending files a completion source under a fresh id
 * and hands the transport a callback that knows only that id; the callback later takes the source
 * out of the map and completes it. Replies are collected by polling, either once per frame through
 * the engine hook or in a loop that waits for a condition.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/platform/HttpTransport.h"

namespace engine {

struct HttpClient::Impl {
    std::unique_ptr<HttpTransport> transport = HttpTransport::Create();
    std::chrono::milliseconds maxTimeout{0};
    // The tasks of requests under way, failed should the client go before they finish.
    std::map<uint64_t, TaskCompletionSource<HttpResponse>> pending;
    uint64_t nextId = 1;
    Subscription frameHook;

    // The transport goes first because its callbacks hold a raw pointer to this object and look
    // into `pending`; only then are the leftover tasks failed.
    ~Impl() {
        transport.reset();
        for (auto& [id, done] : pending) {
            done.TrySetException(std::make_exception_ptr(
                std::runtime_error("request abandoned: the HTTP client was shut down")));
        }
    }

    // Zero means no limit on either side. With a cap of 5000 ms, a request for 30000 or for 0 gets
    // 5000, and one for 2000 keeps it.
    std::chrono::milliseconds EffectiveTimeout(std::chrono::milliseconds requested) const {
        if (maxTimeout.count() == 0)
            return requested;
        if (requested.count() == 0)
            return maxTimeout;
        return std::min(requested, maxTimeout);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The hook polls through this client, so it must end before `impl_` drops the transport.
    impl_->frameHook.Dispose();
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

void HttpClient::HookInto(Engine& engine, bool waitForReplies) {
    impl_->frameHook.Dispose();
    if (!waitForReplies) {
        impl_->frameHook = engine.AddHook(FramePhase::Scheduled, [this] { Poll(); });
        return;
    }
    impl_->frameHook = engine.AddHook(FramePhase::Scheduled, [this] {
        PollUntil([this] { return ActiveRequests() == 0; }, std::chrono::seconds(15));
    });
}

void HttpClient::SetCaBundle(std::string path) {
    impl_->transport->SetCaBundle(std::move(path));
}
void HttpClient::SetMaxTimeout(std::chrono::milliseconds limit) {
    impl_->maxTimeout = limit;
}
size_t HttpClient::ActiveRequests() const {
    return impl_->transport->Active();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    request.timeout = impl_->EffectiveTimeout(request.timeout);
    const uint64_t id = impl_->nextId++;
    TaskCompletionSource<HttpResponse> done;
    Task<HttpResponse> task = done.GetTask();
    // Filed before the start, since the callback uses its entry without checking that it exists.
    impl_->pending.emplace(id, done);
    try {
        impl_->transport->Start(std::move(request), [impl = impl_.get(), id](HttpResponse reply) {
            auto found = impl->pending.find(id);
            TaskCompletionSource<HttpResponse> source = found->second;
            // Erased before completion, so code resumed by the result finds this request already
            // gone.
            impl->pending.erase(found);
            source.TrySetResult(std::move(reply));
        });
    } catch (...) {
        impl_->pending.erase(id);
        throw;
    }
    return task;
}

void HttpClient::Poll() {
    impl_->transport->Poll();
}

bool HttpClient::PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Poll();
        // Tested before the two exits below, so a condition met by the last reply still counts.
        if (done())
            return true;
        if (ActiveRequests() == 0)
            return false;
        // Truncates to whole milliseconds: 0.6 ms left reads as 0 and ends the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        impl_->transport->Wait(left);
    }
}

}  // namespace engine
