#include "server/AccountService.h"

#include "server/ApiFailure.h"
#include "server/NameRules.h"
#include "server/Secrets.h"

namespace shrine_server {

namespace {

// Read from the table at each account creation, so a new word applies from the next one on.
std::vector<std::string> NgWords(Connection& connection) {
    std::vector<std::string> words;
    auto stmt = connection.Query("SELECT word FROM ng_words");
    while (stmt.Step()) {
        words.push_back(stmt.Text(0));
    }
    return words;
}

}  // namespace

// Shared by all replies of CreateUser: a refused name gives an empty userId and its error, a
// success the new id and kNameOk.
Json AccountService::CreateUserArgs(const Settings& settings, const std::string& userId,
                                    int64_t error) {
    Json args;
    args["userId"] = userId;
    AddStatus(args, settings);
    args["name"] = 0;
    args["error"] = error;
    return args;
}

std::string AccountService::IssueLoginToken(ApiRequest& request) {
    const Settings::Limits& limits = request.state.settings.limits;
    auto& db = request.connection;
    db.Query("DELETE FROM login_tokens WHERE account_id IS NULL AND created_at < ?",
             request.now - limits.unusedTokenSeconds)
        .Run();
    // The address only as a hash: enough to count, nothing to read back.
    const std::string client = Secrets::Hash(request.peer);
    // Parallel requests from one client count one after the other, on any server.
    db.TakeTurn("login-tokens:" + client);
    {
        auto recent =
            db.Query("SELECT COUNT(*) FROM login_tokens WHERE client_hash = ? AND created_at > ?",
                     client, request.now - 3600);
        recent.Step();
        if (recent.Int(0) >= limits.loginTokensPerHour) {
            throw ApiFailure(kResultDisplay, "too many login tokens for this client");
        }
    }
    std::string token = Secrets::NewToken();
    db.Query("INSERT INTO login_tokens (hash, created_at, client_hash) VALUES (?, ?, ?)",
             Secrets::Hash(token), request.now, client)
        .Run();
    return token;
}

Json AccountService::RegisterLoginToken(ApiRequest& request) {
    Json args;
    args["loginToken"] = IssueLoginToken(request);
    request.AddStatus(args);
    return args;
}

Json AccountService::CreateUser(ApiRequest& request) {
    const std::string loginHash = Secrets::Hash(request.form.Text("loginToken"));
    const std::string& name = request.form.Text("name");
    auto& db = request.connection;
    // A retried creation on another server finds the account; a name two players want at
    // once goes to one of them.
    db.TakeTurn("login-token:" + loginHash);
    const NameRules::Looks looks = NameRules::Key(name);
    db.TakeTurn("name:" + looks.small);
    db.TakeTurn("name:" + looks.capitals);
    // An account whose sign-up reply was lost has never logged in: its game asks again,
    // perhaps with another name, and finishes that sign-up instead of being locked out.
    std::string unfinished;
    {
        auto token = db.Query(
            "SELECT t.account_id, a.session_hash IS NULL, t.created_at FROM login_tokens t "
            "LEFT JOIN accounts a ON a.id = t.account_id WHERE t.hash = ?",
            loginHash);
        if (!token.Step()) {
            throw ApiFailure(kResultErrorReload, "unknown login token");
        }
        if (!token.IsNull(0) && token.Int(1) == 0) {
            throw ApiFailure(kResultDisplay, "the login token already has an account");
        }
        if (!token.IsNull(0)) {
            unfinished = token.Text(0);
        } else if (request.now - token.Int(2) > request.state.settings.limits.unusedTokenSeconds) {
            // Forgotten like the unused tokens that the next issue clears away.
            throw ApiFailure(kResultErrorReload, "login token unused for too long");
        }
    }
    const NameError error = NameRules::Check(name, NgWords(db));
    if (error != kNameOk) {
        return CreateUserArgs(request.state.settings, "", error);
    }
    if (db.Query("SELECT 1 FROM accounts WHERE (name = ? OR name_key = ? OR "
                 "name_capitals_key = ?) AND id <> ?",
                 name, looks.small, looks.capitals, unfinished)
            .Step()) {
        return CreateUserArgs(request.state.settings, "", kNameTaken);
    }
    if (!unfinished.empty()) {
        db.Query("UPDATE accounts SET name = ?, name_key = ?, name_capitals_key = ? WHERE id = ?",
                 name, looks.small, looks.capitals, unfinished)
            .Run();
        return CreateUserArgs(request.state.settings, unfinished, kNameOk);
    }
    const std::string accountId = Secrets::NewAccountId();
    db.Query(
          "INSERT INTO accounts (id, name, name_key, name_capitals_key, login_hash, "
          "created_at) VALUES (?, ?, ?, ?, ?, ?)",
          accountId, name, looks.small, looks.capitals, loginHash, request.now)
        .Run();
    db.Query("UPDATE login_tokens SET account_id = ? WHERE hash = ?", accountId, loginHash).Run();
    return CreateUserArgs(request.state.settings, accountId, kNameOk);
}

Json AccountService::Authenticate(ApiRequest& request) {
    const std::string loginHash = Secrets::Hash(request.form.Text("loginToken"));
    const std::string& accountId = request.form.Text("userId");
    const std::string sessionToken = Secrets::NewToken();
    auto& db = request.connection;
    int64_t tickets = 0;
    {
        auto account = db.Query("SELECT login_hash, tickets FROM accounts WHERE id = ?", accountId);
        if (!account.Step() || !Secrets::SameHash(account.Text(0), loginHash)) {
            throw ApiFailure(kResultErrorReload, "login token and account do not match");
        }
        tickets = account.Int(1);
    }
    // The new session replaces the old one: a second device logging in ends the first.
    // Coins and records claimed from now on are earned in play from here, unless an
    // earlier claim already marks where.
    db.Query(
          "UPDATE accounts SET session_hash = ?1, session_used_at = ?2, "
          "coins_earned_from = COALESCE(coins_earned_from, ?2), "
          "record_earned_from = COALESCE(record_earned_from, ?2) WHERE id = ?3",
          Secrets::Hash(sessionToken), request.now, accountId)
        .Run();
    Json args;
    args["sessionToken"] = sessionToken;
    args["dailyFortuneRemaining"] = tickets;
    args["currentUt"] = request.now;
    request.AddStatus(args);
    args["ticket"] = tickets;
    return args;
}

void AccountService::CheckSession(ApiRequest& request) {
    const std::string& accountId = request.form.Text("userId");
    const std::string loginHash = Secrets::Hash(request.form.Text("loginToken"));
    const std::string& sessionToken = request.form.Text("sessionToken");
    const std::optional<AccountRow>& account = request.account;
    // Both comparisons always run, so the reply time says nothing about which one failed.
    const bool loginOk = account && Secrets::SameHash(account->loginHash, loginHash);
    const bool sessionOk = account && account->sessionHash && !sessionToken.empty() &&
                           Secrets::SameHash(*account->sessionHash, Secrets::Hash(sessionToken));
    if (!loginOk || !sessionOk) {
        throw ApiFailure(kResultErrorReload, "session fields do not match");
    }
    const int64_t usedAt = account->usedAt;
    if (request.now - usedAt > request.state.settings.limits.sessionIdleSeconds) {
        throw ApiFailure(kResultErrorReload, "session unused for too long");
    }
    request.accountId = accountId;
    // Every start of the game logs in, which renews the session; a write renews it too,
    // at most hourly, so reads never need the writer for it.
    if (!request.committed && request.now - usedAt > kSessionRenewSeconds) {
        request.connection
            .Query("UPDATE accounts SET session_used_at = ? WHERE id = ?", request.now, accountId)
            .Run();
    }
}

Json AccountService::Home(ApiRequest& request) {
    Json args;
    args["dailyFortuneRemaining"] = 0;
    args["currentUt"] = request.now;
    return args;
}

// Takes the same path as RegisterLoginToken, so both count towards one hourly limit per client.
// The reply uses other key names and carries no session; that comes from Authenticate.
Json AccountService::LoginLogin(ApiRequest& request) {
    Json args;
    args["user_id"] = 0;
    args["login_token"] = IssueLoginToken(request);
    args["session_token"] = "";
    request.AddStatus(args);
    return args;
}

}  // namespace shrine_server
