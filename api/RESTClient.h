#pragma once
// Posts forms to the game server and maps its JSON replies onto contract records.
//
// Each request is its own object, so any number may be under way; a client may be
// dropped while its requests run (the review-server switch does that), which is why
// nothing after the await in ProcessRequest touches the client.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "api/FormData.h"
#include "engine/core/Task.h"
#include "engine/http/HttpClient.h"
#include "engine/json/JsonMapper.h"

class RESTClient {
  public:
    static constexpr std::chrono::seconds kPostTimeout{10};
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    explicit RESTClient(std::string hostName,
                        engine::HttpClient& http = engine::HttpClient::Shared());

    // The base URL followed directly by `path`: no separator added or removed.
    std::string getURL(const std::string& path) const;

    // The form POST that Post sends.
    engine::HttpRequest MakeFormPost(const std::string& path, const FormData& param) const;
    // Whether curl may send the post again by itself (HttpRequest::resendable): a read, or
    // a form under an idempotency key. Every other post goes over a connection of its own.
    static bool Resendable(const std::string& path, const FormData& param);

    // No form counts as an empty one. Never retried here; see Resendable for curl.
    template <engine::json::JsonRecord T>
    engine::Task<T> Post(const std::string& path, std::optional<FormData> param = std::nullopt) {
        return ProcessRequest<T>(MakeFormPost(path, param.value_or(FormData{})));
    }

    template <engine::json::JsonRecord T>
    engine::Task<T> ProcessRequest(engine::HttpRequest req) {
        SetHeaders(req);
        engine::Task<engine::HttpResponse> sent = ExecuteRequestToGetTask(std::move(req));
        engine::HttpResponse response = co_await sent;
        AssertRequestErrors(response);
        co_return engine::json::FromJson<T>(response.body);
    }

    void SetHeaders(engine::HttpRequest& req) const;
    engine::Task<engine::HttpResponse> ExecuteRequestToGetTask(engine::HttpRequest req);
    // Throws a plain error with the HTTP client's description when the request got an
    // error status or no reply; the body is not looked at then.
    static void AssertRequestErrors(const engine::HttpResponse& response);

    const std::string& HostName() const { return hostName_; }

    // Sent with every request. Nothing in the game adds any.
    std::vector<std::pair<std::string, std::string>> headers;

  private:
    std::string hostName_;
    engine::HttpClient& http_;
};
