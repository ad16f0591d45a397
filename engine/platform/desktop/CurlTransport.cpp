/*
 * Carries HTTP requests over curl's multi interface, so many transfers advance on the caller's
 * thread. Start sets up a Transfer on an easy handle and adds it to the multi handle; Poll moves
 * the transfers along, gathers the ended ones and runs their done callbacks before it returns.
 * Replies therefore arrive only while Poll keeps being called. Setup problems are thrown from
 * Start, while failures under way reach done as a response with networkError set.
 */
#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/platform/HttpTransport.h"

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

// One request from Start to done. curl keeps raw pointers to it, its error buffer and its body, so
// it lives on the heap and must not move while its handle is active.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    HttpResponse response;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpTransport::Done done;
    bool resendable = false;
    bool resent = false;
};

// curl may deliver a body in many pieces, hence the append; returning fewer bytes than were handed
// over would make it abort the transfer.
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

class CurlTransport final : public HttpTransport {
  public:
    CurlTransport() {
        multi_ = curl_multi_init();
        if (!multi_)
            throw std::runtime_error("HttpClient: curl_multi_init failed");
    }

    ~CurlTransport() override {
        // Transfers still under way are dropped without calling done. Each handle leaves the multi
        // handle before its own cleanup, and the header list it points to is freed last.
        for (auto& transfer : active_) {
            curl_multi_remove_handle(multi_, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            curl_slist_free_all(transfer->headers);
        }
        for (CURL* easy : idle_)
            curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
    }

    void SetCaBundle(std::string path) override { caBundle_ = std::move(path); }

    void Start(HttpRequest request, Done done) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->done = std::move(done);
        transfer->easy = TakeEasy();
        // Configure may throw halfway, with the handle taken and part of the header list built;
        // Release takes back both.
        try {
            Configure(*transfer, request);
        } catch (...) {
            Release(*transfer);
            throw;
        }
        CURLMcode added = curl_multi_add_handle(multi_, transfer->easy);
        if (added != CURLM_OK) {
            Release(*transfer);
            throw std::runtime_error(std::string("HttpClient: cannot start request: ") +
                                     curl_multi_strerror(added));
        }
        active_.push_back(std::move(transfer));
    }

    void Poll() override {
        if (active_.empty())
            return;
        int running = 0;
        // Does what can be done now, without blocking. The running count goes unused, as ended
        // transfers are found by their messages.
        curl_multi_perform(multi_, &running);
        CollectFinished();
    }

    // curl wakes on socket activity or its own timers, whichever comes first.
    void Wait(std::chrono::milliseconds limit) override {
        // No transfer advances here; that takes a Poll. Unlike curl_multi_wait, this sleeps even
        // with no sockets to watch.
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
    }

    size_t Active() const override { return active_.size(); }

  private:
    CURL* TakeEasy() {
        if (idle_.empty()) {
            CURL* easy = curl_easy_init();
            if (!easy)
                throw std::runtime_error("HttpClient: curl_easy_init failed");
            return easy;
        }
        CURL* easy = idle_.back();
        idle_.pop_back();
        // Clears the last request's options, such as the NOBODY of a HEAD, which would otherwise
        // shape the next one.
        curl_easy_reset(easy);
        return easy;
    }

    // Frees the transfer's header list and keeps its handle for the next request.
    void Release(Transfer& t) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
        idle_.push_back(t.easy);
        t.easy = nullptr;
    }

    // Fills the handle from the request and moves the body out of it. What curl reads later by
    // pointer must belong to the Transfer, as the request is gone once Start returns; curl copies
    // plain string options such as the URL.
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
        if (!caBundle_.empty()) {
            Check(curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle_.c_str()), "CA bundle");
        }
        // Covers the whole transfer, connecting included; curl takes 0 as no limit.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        t.resendable = request.resendable;
        // The new connection joins the pool afterwards, so later requests still reuse one.
        if (!request.resendable)
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);

        t.requestBody = std::move(request.body);
        if (request.method == "POST" || request.method == "PUT") {
            if (request.method == "POST") {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
            } else {
                // POSTFIELDS below makes this a POST to curl; only the verb it sends changes.
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            }
            // curl does not copy this body, so it must point at the Transfer's own string. The
            // explicit size lets the body contain zero bytes.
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
            // A failed append returns null and leaves the old list intact, so t.headers is
            // replaced only after the check and Release can still free it.
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown)
                throw std::runtime_error("HttpClient: out of memory for headers");
            t.headers = grown;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }

    // Turns curl's result into the response. A transport failure gives status 0 and no body, even
    // if part had arrived; an HTTP error keeps its body and takes the status line as its text,
    // such as "HTTP/1.1 404 Not Found", or "HTTP 404" when none was seen.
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

    // A connection closed before a byte of the reply: curl sends again by itself only when
    // the connection was a reused one, so whether a lost reply is retried would hang on
    // timing. A request that may be repeated is sent once more, always.
    bool ResendOnce(Transfer& t, CURLcode result) {
        if (result != CURLE_GOT_NOTHING || !t.resendable || t.resent)
            return false;
        t.resent = true;
        t.errorText[0] = '\0';
        // A finished handle starts over only once removed and added again. If adding fails, false
        // lets the caller finish with the first result.
        curl_multi_remove_handle(multi_, t.easy);
        return curl_multi_add_handle(multi_, t.easy) == CURLM_OK;
    }

    void CollectFinished() {
        std::vector<std::unique_ptr<Transfer>> finished;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Copied out first, because removing the handle, here or in ResendOnce, invalidates
            // the message.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == active_.end())
                continue;
            if (ResendOnce(**it, result))
                continue;
            Finish(**it, result);
            curl_multi_remove_handle(multi_, easy);
            finished.push_back(std::move(*it));
            active_.erase(it);
        }
        // Handles go back before any completion runs, so a continuation may send again.
        for (auto& t : finished)
            Release(*t);
        for (auto& t : finished)
            t->done(std::move(t->response));
    }

    // Declared first, so curl is set up before the constructor body makes the multi handle, and
    // cleaned up if that body throws.
    CurlGlobal global_;
    CURLM* multi_ = nullptr;
    std::string caBundle_;
    std::vector<std::unique_ptr<Transfer>> active_;
    // Finished easy handles are reset and reused: cheaper than new ones, and they keep
    // their TLS session cache.
    std::vector<CURL*> idle_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Create() {
    return std::make_unique<CurlTransport>();
}

}  // namespace engine
