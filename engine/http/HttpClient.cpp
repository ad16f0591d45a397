#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"

namespace engine {
namespace {

struct CurlGlobal {
    CurlGlobal() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("HttpClient: curl_global_init failed");
        }
    }
    ~CurlGlobal() { curl_global_cleanup(); }
};

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    HttpResponse response;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    TaskCompletionSource<HttpResponse> done;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
}

// Keeps the last status line: after a redirect or "100 Continue" that is the final one.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        static_cast<Transfer*>(user)->statusLine = line;
    }
    return size * count;
}

void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK) {
        throw std::runtime_error(std::string("HttpClient: ") + what + ": " +
                                 curl_easy_strerror(code));
    }
}

}  // namespace

struct HttpClient::Impl {
    CurlGlobal global;
    CURLM* multi = nullptr;
    std::string caBundle;
    std::chrono::milliseconds maxTimeout{0};
    std::vector<std::unique_ptr<Transfer>> active;
    // Finished easy handles are reset and reused: cheaper than new ones, and they keep
    // their TLS session cache.
    std::vector<CURL*> idle;
    Subscription frameHook;

    Impl() {
        multi = curl_multi_init();
        if (!multi)
            throw std::runtime_error("HttpClient: curl_multi_init failed");
    }

    ~Impl() {
        for (auto& transfer : active)
            curl_multi_remove_handle(multi, transfer->easy);
        std::vector<std::unique_ptr<Transfer>> abandoned = std::move(active);
        active.clear();
        for (auto& transfer : abandoned) {
            curl_easy_cleanup(transfer->easy);
            curl_slist_free_all(transfer->headers);
            transfer->done.TrySetException(std::make_exception_ptr(
                std::runtime_error("request abandoned: the HTTP client was shut down")));
        }
        for (CURL* easy : idle)
            curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }

    CURL* TakeEasy() {
        if (idle.empty()) {
            CURL* easy = curl_easy_init();
            if (!easy)
                throw std::runtime_error("HttpClient: curl_easy_init failed");
            return easy;
        }
        CURL* easy = idle.back();
        idle.pop_back();
        curl_easy_reset(easy);
        return easy;
    }

    // Frees the transfer's header list and keeps its handle for the next request.
    void Release(Transfer& t) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
        idle.push_back(t.easy);
        t.easy = nullptr;
    }

    std::chrono::milliseconds EffectiveTimeout(std::chrono::milliseconds requested) const {
        if (maxTimeout.count() == 0)
            return requested;
        if (requested.count() == 0)
            return maxTimeout;
        return std::min(requested, maxTimeout);
    }

    void Configure(Transfer& t, HttpRequest& request) {
        CURL* easy = t.easy;
        Check(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()), "URL");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caBundle.empty()) {
            Check(curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle.c_str()), "CA bundle");
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(EffectiveTimeout(request.timeout).count()));
        // The new connection joins the pool afterwards, so later requests still reuse one.
        if (!request.resendable)
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);

        t.requestBody = std::move(request.body);
        if (request.method == "POST" || request.method == "PUT") {
            if (request.method == "POST") {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
            } else {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            }
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.requestBody.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.requestBody.size()));
        } else if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }

        // Our bodies are small: waiting for "100 Continue" would only add a round trip.
        std::vector<std::string> lines = {"Expect:"};
        if (!request.contentType.empty())
            lines.push_back("Content-Type: " + request.contentType);
        for (const auto& [name, value] : request.headers)
            lines.push_back(name + ": " + value);
        for (const std::string& line : lines) {
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown)
                throw std::runtime_error("HttpClient: out of memory for headers");
            t.headers = grown;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }

    static void Finish(Transfer& t, CURLcode result) {
        HttpResponse& response = t.response;
        if (result != CURLE_OK) {
            response.networkError = true;
            response.status = 0;
            response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
            response.body.clear();
            return;
        }
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (response.HttpError()) {
            response.error =
                t.statusLine.empty() ? "HTTP " + std::to_string(response.status) : t.statusLine;
        }
    }

    void CollectFinished() {
        std::vector<std::unique_ptr<Transfer>> finished;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end())
                continue;
            Finish(**it, result);
            curl_multi_remove_handle(multi, easy);
            finished.push_back(std::move(*it));
            active.erase(it);
        }
        // Handles go back before any continuation runs, so a continuation may send again.
        for (auto& t : finished)
            Release(*t);
        for (auto& t : finished)
            t->done.TrySetResult(std::move(t->response));
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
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
    impl_->caBundle = std::move(path);
}
void HttpClient::SetMaxTimeout(std::chrono::milliseconds limit) {
    impl_->maxTimeout = limit;
}
size_t HttpClient::ActiveRequests() const {
    return impl_->active.size();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = impl_->TakeEasy();
    try {
        impl_->Configure(*transfer, request);
    } catch (...) {
        impl_->Release(*transfer);
        throw;
    }
    Task<HttpResponse> task = transfer->done.GetTask();
    CURLMcode added = curl_multi_add_handle(impl_->multi, transfer->easy);
    if (added != CURLM_OK) {
        impl_->Release(*transfer);
        throw std::runtime_error(std::string("HttpClient: cannot start request: ") +
                                 curl_multi_strerror(added));
    }
    impl_->active.push_back(std::move(transfer));
    return task;
}

void HttpClient::Poll() {
    if (impl_->active.empty())
        return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    impl_->CollectFinished();
}

bool HttpClient::PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Poll();
        if (done())
            return true;
        if (impl_->active.empty())
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // curl wakes on socket activity or its own timers, whichever comes first.
        curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
}

}  // namespace engine
