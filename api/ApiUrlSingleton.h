#pragma once
// Chooses the server's base URL by build type and owns the one client every call
// uses. Switching to the review server replaces that client for the rest of the run.

#include <memory>
#include <string>

#include "api/RESTClient.h"

namespace shrine::test {
class GameServerOverride;
}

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

    // Development builds only (throws in release builds): the game's command line points
    // the game at a server of its own (whose CA it gives the HTTP client).
    void SetDevelopmentServer(std::string baseUrl);
    // Back to the state of a process start, with the built-in URLs (tests).
    void RestoreStartState();

  private:
    // Test programs point a game of either build at a server of their own; the program
    // itself has no way to (tests/support/GameServerOverride.h).
    friend class shrine::test::GameServerOverride;

    ApiUrlSingleton();
    void UseBuildUrl();
    // The development and review URLs become this one, and the calls go there.
    void PointAt(std::string baseUrl);
    static void RequireDevelopmentBuild(const char* operation);

    std::string developmentUrl_;
    std::string reviewUrl_;  // the development URL unless a test moved it
    std::string ServerUrl;
    bool sinsa_flg = false;
    std::unique_ptr<RESTClient> client;
};

}  // namespace Base
