/*
 * Builds form posts and passes them to the HTTP client. Post has MakeFormPost join the URL, encode
 * the form and ask Resendable whether curl may repeat it; ProcessRequest then adds the headers,
 * sends, and lets AssertRequestErrors throw before any JSON is parsed.
 */
#include "api/RESTClient.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "api/IdempotencyKey.h"

namespace {

// The endpoints a repeat changes nothing on.
constexpr std::array<std::string_view, 6> kReads = {
    "game/ranking", "prize/list", "lottery/check", "news/list", "login/home", "fortune/isDraw/"};

}  // namespace

// http_ is a reference, so the HttpClient must outlive this object.
RESTClient::RESTClient(std::string hostName, engine::HttpClient& http)
    : hostName_(std::move(hostName)), http_(http) {}

std::string RESTClient::getURL(const std::string& path) const {
    return hostName_ + path;
}

engine::HttpRequest RESTClient::MakeFormPost(const std::string& path, const FormData& param) const {
    engine::HttpRequest req;
    req.method = "POST";
    req.url = getURL(path);
    req.contentType = kFormContentType;
    req.body = EncodeForm(param);
    req.timeout = kPostTimeout;
    req.resendable = Resendable(path, param);
    return req;
}

// Paths match exactly: "fortune/isDraw/" is a read, but without its last slash it would need a
// key.
bool RESTClient::Resendable(const std::string& path, const FormData& param) {
    if (std::find(kReads.begin(), kReads.end(), path) != kReads.end())
        return true;
    // "fortune/draw/" becomes resendable here through its key; an empty key does not count.
    return std::any_of(param.begin(), param.end(), [](const auto& field) {
        return field.first == IdempotencyKey::kField && !field.second.empty();
    });
}

void RESTClient::SetHeaders(engine::HttpRequest& req) const {
    for (const auto& header : headers)
        req.headers.push_back(header);
}

engine::Task<engine::HttpResponse> RESTClient::ExecuteRequestToGetTask(engine::HttpRequest req) {
    return http_.Send(std::move(req));
}

void RESTClient::AssertRequestErrors(const engine::HttpResponse& response) {
    if (response.Failed())
        throw std::runtime_error(response.error);
}
