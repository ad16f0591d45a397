/*
 * Keeps one base URL and one client in step: each change of ServerUrl is followed by a new
 * RESTClient built from it, since a client cannot change its host. The first Instance() call picks
 * the URL by build type; later switches destroy the old client, so a reference from
 * GetRestClient() must be fetched again for each call.
 */
#include "api/ApiUrlSingleton.h"

#include <stdexcept>

#include "engine/core/Device.h"

namespace Base {

ApiUrlSingleton& ApiUrlSingleton::Instance() {
    static ApiUrlSingleton instance;
    return instance;
}

ApiUrlSingleton::ApiUrlSingleton() {
    RestoreStartState();
}

// developmentUrl_ has to be set before UseBuildUrl, which reads it in development builds.
void ApiUrlSingleton::RestoreStartState() {
    developmentUrl_ = SHRINE_API_URL_DEVELOPMENT;
    reviewUrl_ = developmentUrl_;
    UseBuildUrl();
}

void ApiUrlSingleton::UseBuildUrl() {
    sinsa_flg = false;
    ServerUrl = engine::Device::IsDevelopmentBuild() ? developmentUrl_ : SHRINE_API_URL_PRODUCTION;
    client = std::make_unique<RESTClient>(ServerUrl);
}

void ApiUrlSingleton::SetShinsaServer() {
    sinsa_flg = true;
    ServerUrl = reviewUrl_;
    client = std::make_unique<RESTClient>(ServerUrl);
}

void ApiUrlSingleton::RequireDevelopmentBuild(const char* operation) {
    if (!engine::Device::IsDevelopmentBuild()) {
        throw std::logic_error(std::string("ApiUrlSingleton::") + operation +
                               ": release builds keep their server");
    }
}

void ApiUrlSingleton::SetDevelopmentServer(std::string baseUrl) {
    RequireDevelopmentBuild("SetDevelopmentServer");
    PointAt(std::move(baseUrl));
}

void ApiUrlSingleton::PointAt(std::string baseUrl) {
    // baseUrl is moved from here, so the lines below copy developmentUrl_ instead.
    developmentUrl_ = std::move(baseUrl);
    reviewUrl_ = developmentUrl_;
    ServerUrl = developmentUrl_;
    client = std::make_unique<RESTClient>(ServerUrl);
}

}  // namespace Base
