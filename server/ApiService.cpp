#include "server/ApiService.h"

#include "server/ApiFailure.h"
#include "server/FaultInjector.h"
#include "server/Lottery.h"
#include "server/NameRules.h"

namespace shrine_server {

namespace {

ApiReply JsonReply(int code, const Json& args) {
    Json body;
    body["code"] = code;
    body["args"] = args;
    ApiReply reply;
    reply.code = code;
    reply.body = body.dump();
    return reply;
}

ApiReply HttpError(int status, const std::string& message) {
    ApiReply reply;
    reply.status = status;
    reply.body = Json{{"error", message}}.dump();
    reply.note = message;
    return reply;
}

}  // namespace

ApiService::ApiService(Database& database, const FortuneTable& fortunes, bool testClock)
    : database_(database), testClock_(testClock), fortune_(fortunes) {}

const std::map<std::string, ApiService::Route, std::less<>>& ApiService::Routes() {
    static const std::map<std::string, Route, std::less<>> routes = {
        {"login/registerLoginToken", {Checks::Version, false, &ApiService::RegisterLoginToken}},
        {"login/createUser", {Checks::Version, false, &ApiService::CreateUser}},
        {"login/authentication", {Checks::Version, false, &ApiService::Authenticate}},
        {"login/home", {Checks::None, true, &ApiService::Home}},
        {"login/login", {Checks::None, false, &ApiService::LoginLogin}},
        {"fortune/exchange", {Checks::Session, false, &ApiService::Exchange}},
        {"fortune/draw/", {Checks::Session, false, &ApiService::Draw}},
        {"fortune/isDraw/", {Checks::Session, true, &ApiService::IsDraw}},
        {"game/record", {Checks::Session, false, &ApiService::Record}},
        {"game/ranking", {Checks::Session, true, &ApiService::Ranking}},
        {"prize/list", {Checks::Session, true, &ApiService::PrizeList}},
        {"prize/apply", {Checks::Session, false, &ApiService::PrizeApply}},
        {"lottery/check", {Checks::Session, true, &ApiService::LotteryCheck}},
        {"receive/entry", {Checks::Session, false, &ApiService::ReceiveEntry}},
        {"news/list", {Checks::Session, true, &ApiService::NewsList}},
    };
    return routes;
}

const std::vector<std::string>& ApiService::Endpoints() {
    static const std::vector<std::string> endpoints = [] {
        std::vector<std::string> names;
        for (const auto& [name, route] : Routes()) {
            names.push_back(name);
        }
        return names;
    }();
    return endpoints;
}

ApiReply ApiService::Handle(std::string_view method, std::string_view path, std::string_view body) {
    if (!path.starts_with(kBasePath)) {
        return HttpError(404, "not found");
    }
    const auto route = Routes().find(path.substr(kBasePath.size()));
    if (route == Routes().end()) {
        return HttpError(404, "not found");
    }
    if (method != "POST") {
        return HttpError(405, "method not allowed");
    }
    if (body.size() > kMaxBody) {
        return HttpError(413, "body too large");
    }
    return Dispatch(route->first, route->second, body);
}

ApiReply ApiService::FaultReply(const Fault& fault, const Json& status) {
    switch (fault.kind) {
        case FaultKind::Code:
            return JsonReply(static_cast<int>(fault.value), status);
        case FaultKind::NameError: {
            Json args{{"userId", ""}};
            args.update(status);
            args["name"] = 0;
            args["error"] = fault.value;
            return JsonReply(kResultSuccess, args);
        }
        case FaultKind::Status:
            return HttpError(static_cast<int>(fault.value), "injected status");
        case FaultKind::NotJson: {
            ApiReply reply;
            reply.body = "<html><body>Service Unavailable</body></html>";
            reply.contentType = "text/html";
            reply.note = "injected non-JSON body";
            return reply;
        }
        case FaultKind::Drop:
        case FaultKind::Delay:
            break;
    }
    ApiReply reply;
    reply.drop = true;
    reply.note = "injected drop";
    return reply;
}

ApiReply ApiService::Dispatch(const std::string& endpoint, const Route& route,
                              std::string_view body) {
    auto connection = database_.Acquire();
    Settings settings;
    int64_t now = 0;
    bool lotteryDue = false;
    std::optional<Fault> fault;
    {
        ReadTransaction snapshot(*connection);
        settings = Settings::Load(*connection);
        now = settings.Now(testClock_);
        lotteryDue = Lottery::IsDue(*connection, now);
        fault = FaultInjector::Find(*connection, endpoint);
    }
    if (lotteryDue) {
        Lottery::DrawDue(database_, now);
    }
    if (fault && fault->counted && !FaultInjector::UseOne(database_, endpoint)) {
        fault.reset();
    }

    Json status;
    status["version"] = settings.reviewVersion;
    status["mainteFlg"] = settings.maintenance;
    if (fault && fault->kind != FaultKind::Delay) {
        return FaultReply(*fault, status);
    }
    ApiReply reply = Answer(route, *connection, settings, now, body, status);
    if (fault) {
        // Held back by the server, not by a sleeping thread: other requests go on.
        reply.hold = std::chrono::milliseconds(fault->value);
    }
    return reply;
}

ApiReply ApiService::Answer(const Route& route, Connection& connection, const Settings& settings,
                            int64_t now, std::string_view body, const Json& status) {
    try {
        if (settings.maintenance) {
            throw ApiFailure(kResultDisplay, "maintenance");
        }
        ApiRequest request{database_, connection, settings, now, Form::Parse(body), {}};
        if (route.checks != Checks::None) {
            const auto version = VersionNumber::Parse(request.form.Text("version"));
            if (!version) {
                throw ApiFailure(kResultDisplay, "version is not a version number");
            }
            const auto minimum = VersionNumber::Parse(settings.minVersion);
            if (minimum && *version < *minimum) {
                throw ApiFailure(kResultVersionError, "client version below the minimum");
            }
        }
        return JsonReply(kResultSuccess, Run(route, request));
    } catch (const ApiFailure& failure) {
        ApiReply reply = JsonReply(failure.Code(), status);
        reply.note = failure.what();
        return reply;
    }
}

Json ApiService::Run(const Route& route, ApiRequest& request) {
    std::optional<ReadTransaction> snapshot;
    if (route.readOnly) {
        snapshot.emplace(request.connection);
    }
    if (route.checks == Checks::Session) {
        accounts_.CheckSession(request);
    }
    return (this->*route.handler)(request);
}

}  // namespace shrine_server
