#include <emscripten/fetch.h>

#include <cstring>
#include <list>
#include <stdexcept>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace engine {
namespace {

// The browser's fetch through emscripten's. Replies arrive between frames; they are kept
// until Poll, so continuations run in the frame like the desktop's.
class FetchTransport final : public HttpTransport {
  public:
    ~FetchTransport() override {
        for (Request& request : active_) {
            if (request.fetch != nullptr)
                emscripten_fetch_close(request.fetch);  // cancels it
        }
    }

    // The browser verifies certificates against its own trust.
    void SetCaBundle(std::string) override {}

    void Start(HttpRequest request, Done done) override {
        Request& r = active_.emplace_back();
        r.done = std::move(done);
        r.body = std::move(request.body);
        if (!request.contentType.empty())
            r.headers.insert(r.headers.end(), {"Content-Type", request.contentType});
        for (auto& [name, value] : request.headers)
            r.headers.insert(r.headers.end(), {name, value});
        for (const std::string& field : r.headers)
            r.headerFields.push_back(field.c_str());
        r.headerFields.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeout.count());
        attr.requestHeaders = r.headerFields.data();
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
        attr.userData = &r;
        attr.onsuccess = Finished;
        attr.onerror = Finished;
        r.fetch = emscripten_fetch(&attr, request.url.c_str());
        if (r.fetch == nullptr) {
            active_.pop_back();
            throw std::runtime_error("HttpClient: cannot start request to " + request.url);
        }
    }

    void Poll() override {
        std::vector<std::pair<Done, HttpResponse>> finished;
        for (auto it = active_.begin(); it != active_.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            finished.emplace_back(std::move(it->done), std::move(it->response));
            it = active_.erase(it);
        }
        for (auto& [done, response] : finished)
            done(std::move(response));
    }

    // The main thread of a page cannot wait: replies come between frames.
    void Wait(std::chrono::milliseconds) override {}

    size_t Active() const override { return active_.size(); }

  private:
    struct Request {
        emscripten_fetch_t* fetch = nullptr;
        std::string body;
        std::vector<std::string> headers;       // name, value, name, value...
        std::vector<const char*> headerFields;  // the same, ending in null
        Done done;
        HttpResponse response;
        bool finished = false;
    };

    // A status of 0 is no reply at all: refused, offline, timed out, blocked by the browser.
    static void Finished(emscripten_fetch_t* fetch) {
        Request& r = *static_cast<Request*>(fetch->userData);
        HttpResponse& response = r.response;
        response.status = fetch->status;
        if (fetch->status == 0) {
            response.networkError = true;
            response.error = fetch->statusText[0] ? fetch->statusText : "network error";
        } else {
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            if (response.HttpError())
                response.error = "HTTP " + std::to_string(fetch->status) + " " + fetch->statusText;
        }
        r.finished = true;
        r.fetch = nullptr;
        emscripten_fetch_close(fetch);
    }

    std::list<Request> active_;  // stable addresses: the browser holds them as user data
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Create() {
    return std::make_unique<FetchTransport>();
}

}  // namespace engine
