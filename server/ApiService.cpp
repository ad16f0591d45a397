#include "server/ApiService.h"

#include "server/ApiFailure.h"
#include "server/FaultInjector.h"
#include "server/Lottery.h"
#include "server/NameRules.h"

namespace shrine_server {

namespace {

ApiReply JsonReply(int code, Json args) {
    Json body;
    body["code"] = code;
    body["args"] = std::move(args);
    ApiReply reply;
    reply.code = code;
    reply.body = body.dump();
    return reply;
}

// The args of a refusal: what every reply says about the server's state.
Json Status(const Settings& settings) {
    Json status;
    status["version"] = settings.reviewVersion;
    status["mainteFlg"] = settings.maintenance;
    return status;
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

ApiReply ApiService::FaultReply(const Fault& fault, const Settings& settings) {
    switch (fault.kind) {
        case FaultKind::Code:
            return JsonReply(static_cast<int>(fault.value), Status(settings));
        case FaultKind::NameError: {
            Json args{{"userId", ""}};
            args.update(Status(settings));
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
    // A read route runs in one snapshot, from the change counter to its reply.
    std::optional<ReadTransaction> snapshot(std::in_place, *connection);
    const auto state = states_.Current(*connection);
    const int64_t now = state->settings.Now(testClock_);
    const bool lotteryDue = Lottery::IsDue(state->firstUndrawnWeek, now);
    std::optional<Fault> fault = state->FaultFor(endpoint);
    if (!route.readOnly || lotteryDue || (fault && fault->counted)) {
        // The writer's checkpoint waits for open snapshots: none is held across a write.
        snapshot.reset();
    }
    if (lotteryDue) {
        Lottery::DrawDue(database_, now);
    }
    if (fault && fault->counted && !FaultInjector::UseOne(database_, endpoint)) {
        fault.reset();
    }
    if (fault && fault->kind != FaultKind::Delay) {
        return FaultReply(*fault, state->settings);
    }
    if (route.readOnly && !snapshot) {
        snapshot.emplace(*connection);
    }
    ApiReply reply = Answer(route, *connection, *state, now, body);
    if (fault) {
        // Held back by the server, not by a sleeping thread: other requests go on.
        reply.hold = std::chrono::milliseconds(fault->value);
    }
    return reply;
}

ApiReply ApiService::Answer(const Route& route, Connection& connection, const CachedState& state,
                            int64_t now, std::string_view body) {
    try {
        if (state.settings.maintenance) {
            throw ApiFailure(kResultDisplay, "maintenance");
        }
        ApiRequest request{database_, connection, state, now, Form::Parse(body), {}};
        if (route.checks != Checks::None) {
            const auto version = VersionNumber::Parse(request.form.Text("version"));
            if (!version) {
                throw ApiFailure(kResultDisplay, "version is not a version number");
            }
            const auto minimum = VersionNumber::Parse(state.settings.minVersion);
            if (minimum && *version < *minimum) {
                throw ApiFailure(kResultVersionError, "client version below the minimum");
            }
        }
        if (route.checks == Checks::Session) {
            accounts_.CheckSession(request);
        }
        return JsonReply(kResultSuccess, (this->*route.handler)(request));
    } catch (const ApiFailure& failure) {
        ApiReply reply = JsonReply(failure.Code(), Status(state.settings));
        reply.note = failure.what();
        return reply;
    }
}

}  // namespace shrine_server
