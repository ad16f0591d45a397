#pragma once
// How HTTP requests travel: libcurl's multi interface on the desktop, the browser's fetch
// on the web. engine::HttpClient over it keeps what every platform shares: the game's one
// client, the frame hook, the timeout cap and the tasks callers await.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

class HttpTransport {
  public:
    // Runs once, from Poll, with the reply or the reason there was none.
    using Done = std::function<void(HttpResponse)>;

    // This platform's transport.
    static std::unique_ptr<HttpTransport> Create();
    // Requests still under way are dropped without calling their `done`.
    virtual ~HttpTransport() = default;

    // PEM file of the authorities to trust; empty trusts the system's. Certificates are
    // always verified. The web trusts what the browser trusts and ignores this.
    virtual void SetCaBundle(std::string path) = 0;
    // Starts `request` (its timeout final; zero: none) and returns at once. Throws
    // std::runtime_error when the request cannot start.
    virtual void Start(HttpRequest request, Done done) = 0;
    // Completes the requests that finished, without blocking.
    virtual void Poll() = 0;
    // Waits up to `limit` for progress on a request. The web cannot block its main thread
    // and returns at once.
    virtual void Wait(std::chrono::milliseconds limit) = 0;
    virtual size_t Active() const = 0;
};

}  // namespace engine
