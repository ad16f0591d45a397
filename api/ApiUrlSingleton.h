#pragma once
// Chooses the server's base URL by build type and owns the one client every call
// uses. Switching to the review server replaces that client for the rest of the run.

#include <memory>
#include <string>

#include "api/RESTClient.h"

namespace Base {

class ApiUrlSingleton {
  public:
    // Created on first use; sends nothing.
    static ApiUrlSingleton& Instance();

    RESTClient& GetRestClient() { return *client; }
    const std::string& GetServerUrl() const { return ServerUrl; }
    bool SinsaFlg() const { return sinsa_flg; }
    // The review server is the development server; there is no way back.
    void SetShinsaServer();
    void SetUrl() {}

    static bool IsDevelopmentBuild();

    // Development builds only (throws in release builds): the script runner and tests
    // point the game at a server of their own, trusting `caBundle` (empty: the system's).
    void SetDevelopmentServer(std::string baseUrl, std::string caBundle);
    // Back to the state of a process start, with the built-in URLs (tests).
    void RestoreStartState();

  private:
    ApiUrlSingleton();
    void UseBuildUrl();

    std::string developmentUrl_;
    std::string ServerUrl;
    bool sinsa_flg = false;
    std::unique_ptr<RESTClient> client;
};

}  // namespace Base
