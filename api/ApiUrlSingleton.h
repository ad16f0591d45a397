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

    // Development builds only (throws in release builds): the game's command line and tests
    // point the game at a server of their own (whose CA they give the HTTP client).
    void SetDevelopmentServer(std::string baseUrl);
    // Development builds only: where SetShinsaServer goes from now on, so a test can tell
    // the review server apart from the one it starts on.
    void SetReviewServer(std::string baseUrl);
    // Back to the state of a process start, with the built-in URLs (tests).
    void RestoreStartState();

  private:
    ApiUrlSingleton();
    void UseBuildUrl();
    static void RequireDevelopmentBuild(const char* operation);

    std::string developmentUrl_;
    std::string reviewUrl_;  // the development URL unless a test moved it
    std::string ServerUrl;
    bool sinsa_flg = false;
    std::unique_ptr<RESTClient> client;
};

}  // namespace Base
