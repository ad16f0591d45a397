/*
 * Checks which server URL the singleton hands out at the start, after the switch to the review
 * server and after a development server is chosen at run time. Each check also covers the REST
 * client or the flag that has to follow the URL. The singleton outlives each test, so the
 * fixture's destructor restores its start state and clears the certificate bundle.
 */
#include "api/ApiUrlSingleton.h"

#include <gtest/gtest.h>

#include "api/Contract/OmikujiData.h"
#include "engine/core/Device.h"
#include "engine/http/HttpClient.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using Base::ApiUrlSingleton;

class ApiUrlSingletonTest : public testing::Test {
  protected:
    ~ApiUrlSingletonTest() override {
        ApiUrlSingleton::Instance().RestoreStartState();
        engine::HttpClient::Shared().SetCaBundle({});
    }
};

TEST_F(ApiUrlSingletonTest, StartsOnTheBuildsUrlWithoutTheReviewFlag) {
    auto& urls = ApiUrlSingleton::Instance();
    EXPECT_EQ(&urls, &ApiUrlSingleton::Instance());
    const std::string expected = engine::Device::IsDevelopmentBuild() ? SHRINE_API_URL_DEVELOPMENT
                                                                      : SHRINE_API_URL_PRODUCTION;
    EXPECT_EQ(urls.GetServerUrl(), expected);
    EXPECT_EQ(urls.GetRestClient().HostName(), expected);
    EXPECT_FALSE(urls.SinsaFlg());
    // Call paths such as "fortune/draw/" are relative, so the base has to end in a slash.
    EXPECT_TRUE(urls.GetServerUrl().ends_with("api/"));
}

TEST_F(ApiUrlSingletonTest, ReviewServerIsTheDevelopmentUrl) {
    auto& urls = ApiUrlSingleton::Instance();
    urls.SetShinsaServer();
    EXPECT_TRUE(urls.SinsaFlg());
    EXPECT_EQ(urls.GetServerUrl(), SHRINE_API_URL_DEVELOPMENT);
    EXPECT_EQ(urls.GetRestClient().HostName(), SHRINE_API_URL_DEVELOPMENT);
    // Neither a second switch nor SetUrl takes the flag back.
    urls.SetShinsaServer();
    EXPECT_TRUE(urls.SinsaFlg());
    urls.SetUrl();
    EXPECT_TRUE(urls.SinsaFlg());
}

TEST_F(ApiUrlSingletonTest, DevelopmentServerCanBeChosenAtRunTime) {
    // A release build refuses the choice with a logic_error, and the rest of the test does not
    // apply to it.
    if (!engine::Device::IsDevelopmentBuild()) {
        EXPECT_THROW(ApiUrlSingleton::Instance().SetDevelopmentServer("https://127.0.0.1/"),
                     std::logic_error);
        return;
    }
    shrine::test::TestHttpsServer server;
    auto& urls = ApiUrlSingleton::Instance();
    auto& http = engine::HttpClient::Shared();
    urls.SetDevelopmentServer(server.BaseUrl() + "api/");
    http.SetCaBundle(server.CaFile());
    EXPECT_EQ(urls.GetServerUrl(), server.BaseUrl() + "api/");

    // Started before the switch and awaited after it, so the request has to survive the change of
    // client.
    auto first = urls.GetRestClient().Post<Contract::OmikujiData>("fortune/draw/");
    // A request under way finishes on the client that the switch drops.
    urls.SetShinsaServer();
    // The switch leads to the development URL, which is now the local server, so the address stays
    // the same and both requests arrive there.
    EXPECT_EQ(urls.GetServerUrl(), server.BaseUrl() + "api/");
    auto second = urls.GetRestClient().Post<Contract::OmikujiData>("fortune/draw/");
    ASSERT_TRUE(http.Wait(first));
    ASSERT_TRUE(http.Wait(second));
    EXPECT_EQ(first.Result().code, 0);
    EXPECT_EQ(second.Result().code, 0);
    EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
