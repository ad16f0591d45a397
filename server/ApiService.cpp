/*
 * Matches a POST path to a route, runs the checks that route asks for, calls its handler and wraps
 * the result in an envelope of code and args. Handle parses on the caller's thread, then Dispatch
 * picks the connection: a pooled one for a read, the writer for the rest. Both ways lead to Serve,
 * which gets the shared state, settles lottery and faults, and leaves the checks and the handler
 * to Answer. A read that turns out to need a change comes back empty from Serve and starts over as
 * a write.
 */
#include "server/ApiService.h"

#include "server/ApiFailure.h"
#include "server/FaultInjector.h"
#include "server/KeyedRequest.h"
#include "server/Lottery.h"

namespace shrine_server {

namespace {

// Splices args in as they are, so they must already be serialised JSON: code 0 with args {} gives
// {"code":0,"args":{}}. The fixed text takes 17 characters (8 + 8 + 1), so the reserve covers the
// whole body in one allocation.
ApiReply JsonReply(int code, std::string_view args) {
    ApiReply reply;
    reply.code = code;
    const std::string number = std::to_string(code);
    reply.body.reserve(args.size() + number.size() + 18);
    reply.body += R"({"code":)";
    reply.body += number;
    reply.body += R"(,"args":)";
    reply.body += args;
    reply.body += '}';
    return reply;
}

// A refusal's args say only what every reply says about the server's state.
ApiReply StatusReply(int code, const Settings& settings) {
    Json status;
    AddStatus(status, settings);
    return JsonReply(code, status.dump());
}

// Leaves code at -1, since this body has no result code. The message goes both to the client and
// to the request log, so it must not quote a field's value.
ApiReply HttpError(int status, const std::string& message) {
    ApiReply reply;
    reply.status = status;
    reply.body = Json{{"error", message}}.dump();
    reply.note = message;
    return reply;
}

// What every request reads first, in one statement: the change counters and, for a signed-in
// route, the account its userId names.
struct Opening {
    ChangeCounters counters;
    std::optional<AccountRow> account;
};

// The LEFT JOIN starts from the counter row, so an unknown accountId still yields the counters,
// with null account columns. A null pointer skips the join altogether.
Opening ReadOpening(Connection& connection, const std::string* accountId) {
    if (!accountId) {
        return {ChangeCounters::Read(connection), std::nullopt};
    }
    auto row = connection.Query(
        "SELECT c.generation, c.ranking, a.login_hash, a.session_hash, a.session_used_at, "
        "a.name, a.best FROM changes c LEFT JOIN accounts a ON a.id = ? WHERE c.id = 1",
        *accountId);
    if (!row.Step()) {
        throw DatabaseError("the change counter row is missing");
    }
    Opening opening{{row.Int(0), row.Int(1)}, std::nullopt};
    // A null login_hash means that no account matched; account then stays empty and the session
    // check has to deal with it.
    if (!row.IsNull(2)) {
        opening.account = AccountRow{
            row.Text(2), row.IsNull(3) ? std::nullopt : std::optional<std::string>(row.Text(3)),
            row.IsNull(4) ? 0 : row.Int(4), row.Text(5),
            row.IsNull(6) ? std::nullopt : std::optional<int64_t>(row.Int(6))};
    }
    return opening;
}

}  // namespace

ApiService::ApiService(Database& database, const FortuneTable& fortunes, bool testClock)
    : database_(database), testClock_(testClock), fortune_(fortunes) {}

// Built once and never changed, so references to its names and routes stay valid for the rest of
// the run. Dispatch and PostWrite rely on that when their callbacks capture both by reference. The
// transparent std::less lets Handle look up a string_view without building a string.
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

// The client hears only a fixed text; the exception's own message goes into note, for the log.
ApiReply ApiService::InternalError(const std::exception& error) {
    return ApiReply{500,         R"({"error":"internal error"})", "application/json", -1, false, {},
                    error.what()};
}

// The path is settled before the method, and the method before the size, so an unknown path gives
// 404 even for a GET. A body of exactly kMaxBody bytes still passes.
std::optional<ApiReply> ApiService::Handle(std::string_view method, std::string_view path,
                                           std::string_view body, std::string_view peer,
                                           LaterReply later) {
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
    Incoming incoming{{}, std::nullopt, std::string(peer)};
    try {
        incoming.form = Form::Parse(body);
    } catch (const ApiFailure& failure) {
        // Kept rather than answered here, so that faults and maintenance, which Serve and Answer
        // look at first, take precedence over a malformed form.
        incoming.refused = failure;
    }
    return Dispatch(route->first, route->second, std::move(incoming), later);
}

std::optional<ApiReply> ApiService::FaultReply(const Fault& fault, const Settings& settings) {
    switch (fault.kind) {
        case FaultKind::Code:
            return StatusReply(static_cast<int>(fault.value), settings);
        case FaultKind::NameError:
            // A success code with the args of a createUser reply: an empty string and the fault's
            // value stand where the handler would put its own.
            return JsonReply(kResultSuccess,
                             AccountService::CreateUserArgs(settings, "", fault.value).dump());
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
    // An empty result tells Serve to run the request as usual and apply the drop or the delay to
    // its reply.
    return std::nullopt;
}

std::optional<ApiReply> ApiService::Dispatch(const std::string& endpoint, const Route& route,
                                             Incoming incoming, LaterReply& later) {
    // A read sees committed data, a statement at a time: what it reads first, then what it
    // answers with, each in one statement.
    if (route.readOnly && !database_.ReadsWait()) {
        // The lease ends with this block, so the connection is back in the pool before a request
        // that Serve declined is queued as a write. Serve takes incoming by const reference, which
        // leaves it whole for that second run.
        auto connection = database_.Acquire();
        if (auto served = Serve(endpoint, route, *connection, true, incoming)) {
            states_.Keep(std::move(served->state));
            return std::move(served->reply);
        }
    } else if (route.readOnly) {
        // Waiting on the database elsewhere, so the caller's thread goes on meanwhile.
        struct PendingRead {
            Incoming incoming;
            LaterReply later;
            std::optional<Served> served;
        };
        // Shared by both callbacks, because this call returns before they run and std::function
        // needs captures that can be copied.
        auto pending = std::make_shared<PendingRead>(
            PendingRead{std::move(incoming), std::move(later), std::nullopt});
        // Three outcomes reach the second callback: an error, a served reply, or neither, which
        // means the request needs the writer.
        database_.PostRead(
            [this, &endpoint, &route, pending](Connection& reader) {
                pending->served = Serve(endpoint, route, reader, true, pending->incoming);
            },
            [this, &endpoint, &route, pending](std::exception_ptr error) {
                if (error) {
                    Fail(error, pending->later);
                } else if (pending->served) {
                    states_.Keep(std::move(pending->served->state));
                    pending->later(std::move(pending->served->reply));
                } else {
                    PostWrite(endpoint, route, std::move(pending->incoming), pending->later);
                }
            });
        return std::nullopt;
    }
    PostWrite(endpoint, route, std::move(incoming), later);
    return std::nullopt;
}

void ApiService::Fail(std::exception_ptr error, const LaterReply& later) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        later(InternalError(failure));
    }
}

void ApiService::PostWrite(const std::string& endpoint, const Route& route, Incoming incoming,
                           LaterReply& later) {
    // Writes, and the rare read that must first draw a lottery or use up a counted fault, run
    // whole inside a write transaction, so their checks see what their changes change (on
    // SQLite the writer's, whose reads hit its own page cache). The caller's thread goes on
    // meanwhile.
    struct Pending {
        Incoming incoming;
        std::optional<Served> served;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(incoming), std::nullopt});
    database_.Post(
        [this, &endpoint, &route, pending](Connection& writer) {
            // The work may run again after a conflict with another transaction. It therefore only
            // reads pending->incoming and overwrites pending->served, so the last run's reply is
            // the one sent.
            pending->served = Serve(endpoint, route, writer, false, pending->incoming);
        },
        [this, pending, later = std::move(later)](std::exception_ptr error) {
            if (error) {
                Fail(error, later);
                return;
            }
            // Committed now, so the state it loaded may serve other requests.
            states_.Keep(std::move(pending->served->state));
            later(std::move(pending->served->reply));
        });
}

std::optional<ApiService::Served> ApiService::Serve(const std::string& endpoint, const Route& route,
                                                    Connection& connection, bool committed,
                                                    const Incoming& incoming) {
    // Only a session route with a readable form has an account to look up; otherwise ReadOpening
    // fetches the counters alone.
    const std::string* userId = route.checks == Checks::Session && !incoming.refused
                                    ? incoming.form.Find("userId")
                                    : nullptr;
    Opening opening = ReadOpening(connection, userId);
    const ChangeCounters counters = opening.counters;
    auto state =
        states_.Get(counters.settings, [&] { return CachedState::Load(connection, committed); });
    // One clock reading serves the whole request, so the lottery check and the handler agree on
    // the time.
    const int64_t now = state->settings.Now(testClock_);
    const bool lotteryDue = Lottery::IsDue(state->firstUndrawnWeek, now);
    std::optional<Fault> fault = state->FaultFor(endpoint);
    // Drawing a lottery and using up a counted fault both write, which a read connection must not
    // do. Returning before either has happened lets the caller repeat the whole request on the
    // writer.
    if (committed && (lotteryDue || (fault && fault->counted))) {
        return std::nullopt;  // needs the writer
    }
    // Drawn before the handler runs, so that its queries already see the result.
    if (lotteryDue) {
        Lottery::DrawDue(connection, now);
    }
    const bool changedBefore = lotteryDue || (fault && fault->counted);
    // The count is settled in the database, not in the loaded state. When UseOne finds nothing to
    // use, the request goes on as if no fault were set.
    if (fault && fault->counted && !FaultInjector::UseOne(connection, endpoint)) {
        fault.reset();
    }
    if (fault) {
        if (auto replaced = FaultReply(*fault, state->settings)) {
            // The request itself never runs here, but a lottery drawn or a fault used up above
            // still commits with the transaction.
            return Served{std::move(*replaced), std::move(state)};
        }
    }
    ApiReply reply = Answer(endpoint, route, connection, committed, changedBefore,
                            std::move(opening.account), counters, *state, now, incoming);
    if (fault && fault->kind == FaultKind::Drop) {
        reply.drop = true;
        reply.note = "injected drop";
    } else if (fault) {
        // Held back by the server, not by a sleeping thread: other requests go on.
        reply.hold = std::chrono::milliseconds(fault->value);
    }
    return Served{std::move(reply), std::move(state)};
}

// Checks run from the general to the particular: maintenance, form, version, session, then the
// repeat check. The first to fail decides the result code, so during maintenance even an outdated
// client hears about maintenance. Only ApiFailure becomes a reply here; any other exception leaves
// through the savepoint's destructor and fails the whole request.
ApiReply ApiService::Answer(const std::string& endpoint, const Route& route, Connection& connection,
                            bool committed, bool changedBefore, std::optional<AccountRow> account,
                            ChangeCounters counters, const CachedState& state, int64_t now,
                            const Incoming& incoming) {
    // On the writer, a refused request takes back what it changed; a lottery drawn or a
    // fault used up before it stays.
    std::optional<Savepoint> changes;
    // A read connection changes nothing, so it needs no savepoint.
    if (!committed) {
        changes.emplace(connection, changedBefore);
    }
    try {
        if (state.settings.maintenance) {
            throw ApiFailure(kResultDisplay, "maintenance");
        }
        if (incoming.refused) {
            throw *incoming.refused;
        }
        // The form is copied, not moved, since the same Incoming may be served again.
        ApiRequest request{connection,    committed, counters,          state, now, incoming.form,
                           incoming.peer, {},        std::move(account)};
        if (route.checks != Checks::None) {
            const auto version = VersionNumber::Parse(request.form.Text("version"));
            if (!version) {
                throw ApiFailure(kResultDisplay, "version is not a version number");
            }
            // No minimum set lets every readable version through; a version equal to the minimum
            // passes too.
            const auto& minimum = state.settings.minVersion;
            if (minimum && *version < *minimum) {
                throw ApiFailure(kResultVersionError, "client version below the minimum");
            }
        }
        if (route.checks == Checks::Session) {
            accounts_.CheckSession(request);
        }
        // A repeat of a keyed request hears the first one's reply and runs nothing.
        KeyedRequest keyed(request, endpoint, route.checks == Checks::Session);
        const std::string* first = keyed.FirstReply();
        const std::string args = first ? *first : (this->*route.handler)(request);
        // Comes before Release, so the kept reply and the handler's changes commit or roll back
        // together.
        keyed.Keep(args);
        ApiReply reply = JsonReply(kResultSuccess, args);
        // Without this call the destructor would undo the handler's changes although the client
        // hears success.
        if (changes) {
            changes->Release();
        }
        return reply;
    } catch (const ApiFailure& failure) {
        // Rolls back at once, so a refused request leaves no partial changes in the transaction
        // that is about to commit.
        changes.reset();
        ApiReply reply = StatusReply(failure.Code(), state.settings);
        reply.note = failure.what();
        return reply;
    }
}

}  // namespace shrine_server
