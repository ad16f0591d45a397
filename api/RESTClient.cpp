/*
 * Builds form posts, sends them through the HTTP client and turns failed responses into
 * exceptions. ProcessRequest in the header drives the steps: headers, send, error check, then JSON
 * parsing.
 */
#include "api/RESTClient.h"

// Keeps a reference to http, which must outlive this client.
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
    return req;
}

void RESTClient::SetHeaders(engine::HttpRequest& req) const {
    // Appended, so headers already on the request stay.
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
