#pragma once
// The game's API without the HTTP server around it: routing, the checks every request
// passes (faults, maintenance, version, session) and the reply envelope.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/AccountService.h"
#include "server/ApiFailure.h"
#include "server/Database.h"
#include "server/FaultInjector.h"
#include "server/FortuneService.h"
#include "server/FortuneTable.h"
#include "server/NewsService.h"
#include "server/PrizeService.h"
#include "server/RecordService.h"
#include "server/StateCache.h"

namespace shrine_server {

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // The game's result code, -1 when the reply carries none.
    int code = -1;
    // Close the connection without a reply.
    bool drop = false;
    // Send the reply only after this long (an injected delay); the work is done at once.
    std::chrono::milliseconds hold{0};
    // Why a request was refused, for the request log; never a field's value.
    std::string note;
};

class ApiService {
  public:
    static constexpr size_t kMaxBody = 16 * 1024;
    static constexpr std::string_view kBasePath = "/api/";

    ApiService(Database& database, const FortuneTable& fortunes, bool testClock);

    // Gets a write's reply once its commit is done, on the writer thread.
    using LaterReply = std::function<void(ApiReply)>;

    // The reply at once, or nothing when the request is a write: its reply then goes to later.
    // peer is the client's address.
    std::optional<ApiReply> Handle(std::string_view method, std::string_view path,
                                   std::string_view body, std::string_view peer, LaterReply later);
    // What a request that failed inside the server hears.
    static ApiReply InternalError(const std::exception& error);

    // Endpoint names as faults are set for them ("login/authentication", "fortune/draw/").
    static const std::vector<std::string>& Endpoints();

    // Loads of the cached state and of the ranking so far, for monitoring.
    uint64_t StateLoads() const { return states_.Loads(); }
    uint64_t RankingLoads() const { return records_.RankingLoads(); }

  private:
    enum class Checks { None, Version, Session };
    struct Route {
        Checks checks;
        // Reads only: answered from committed data, off the writer.
        bool readOnly;
        // Returns the reply's args, serialised.
        std::string (ApiService::*handler)(ApiRequest&);
    };

    // A request as read on the caller's thread: its form is parsed there, so the writer
    // never spends its time on a malformed one; a form that failed is refused at its turn.
    struct Incoming {
        Form form;
        std::optional<ApiFailure> refused;
        std::string peer;
    };

    struct Served {
        ApiReply reply;
        std::shared_ptr<const CachedState> state;
    };

    std::optional<ApiReply> Dispatch(const std::string& endpoint, const Route& route,
                                     Incoming incoming, LaterReply& later);
    // Runs the request on the writer; its reply goes to later.
    void PostWrite(const std::string& endpoint, const Route& route, Incoming incoming,
                   LaterReply& later);
    static void Fail(std::exception_ptr error, const LaterReply& later);
    // Empty when a committed (read-only) connection is not enough for the request.
    std::optional<Served> Serve(const std::string& endpoint, const Route& route,
                                Connection& connection, bool committed, const Incoming& incoming);
    ApiReply Answer(const std::string& endpoint, const Route& route, Connection& connection,
                    bool committed, bool changedBefore, std::optional<AccountRow> account,
                    ChangeCounters counters, const CachedState& state, int64_t now,
                    const Incoming& incoming);
    // What a fault answers instead of the request; none for a delay or a drop, which
    // handle the request as usual and only hold back or lose its reply.
    static std::optional<ApiReply> FaultReply(const Fault& fault, const Settings& settings);

    std::string RegisterLoginToken(ApiRequest& r) { return accounts_.RegisterLoginToken(r).dump(); }
    std::string CreateUser(ApiRequest& r) { return accounts_.CreateUser(r).dump(); }
    std::string Authenticate(ApiRequest& r) { return accounts_.Authenticate(r).dump(); }
    std::string Home(ApiRequest& r) { return accounts_.Home(r).dump(); }
    std::string LoginLogin(ApiRequest& r) { return accounts_.LoginLogin(r).dump(); }
    std::string Exchange(ApiRequest& r) { return fortune_.Exchange(r).dump(); }
    std::string Draw(ApiRequest& r) { return fortune_.Draw(r).dump(); }
    std::string IsDraw(ApiRequest& r) { return fortune_.IsDraw(r).dump(); }
    std::string Record(ApiRequest& r) { return records_.Record(r).dump(); }
    std::string Ranking(ApiRequest& r) { return records_.Ranking(r); }
    std::string PrizeList(ApiRequest& r) { return prizes_.List(r).dump(); }
    std::string PrizeApply(ApiRequest& r) { return prizes_.Apply(r).dump(); }
    std::string LotteryCheck(ApiRequest& r) { return prizes_.Check(r).dump(); }
    std::string ReceiveEntry(ApiRequest& r) { return prizes_.Receive(r).dump(); }
    std::string NewsList(ApiRequest& r) { return news_.List(r).dump(); }

    static const std::map<std::string, Route, std::less<>>& Routes();

    Database& database_;
    bool testClock_;
    StateCache<CachedState> states_;
    AccountService accounts_;
    FortuneService fortune_;
    RecordService records_;
    PrizeService prizes_;
    NewsService news_;
};

}  // namespace shrine_server
