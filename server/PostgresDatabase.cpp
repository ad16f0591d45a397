/*
 * Runs SQL on PostgreSQL through libpq, with pools of threads for writes and reads. Within a
 * transaction, statements that return nothing wait in the connection until a result is needed,
 * then travel together in one pipeline; Send decides whether a lost batch may be repeated and
 * SendOnce does the exchange. Prepare hands out reusable Result cursors and remembers translated
 * SQL. Post queues a job for a writer thread, where RunJob wraps it in Begin and Commit, rolls
 * back on an error and repeats it after a transient one. An error of a waiting statement therefore
 * surfaces at a later call.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cctype>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace shrine_server {

namespace {

// The header keeps libpq out and names Oid by its type.
static_assert(std::is_same_v<Oid, unsigned int>);
constexpr Oid kInt8 = 20;
constexpr Oid kText = 25;
// Writes wait on the database, not on a CPU: a few per instance keep it busy.
constexpr int kWriters = 8;
// Reads too: on the HTTP threads they would hold every connection of that thread meanwhile.
// Fewer left one instance's reads waiting for a reader while neither it nor PostgreSQL was
// busy; more would crowd PostgreSQL's connections (100 by default) with four instances.
constexpr int kReaders = 16;

// The first call starts `count` threads running `loop`; later ones find them running.
void StartOnce(std::once_flag& started, std::vector<std::thread>& threads, int count,
               const std::function<void()>& loop) {
    std::call_once(started, [&] {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back(loop);
        }
    });
}

// A write that keeps losing to others is reported rather than run for ever.
constexpr int kAttempts = 10;

// Deadlock or serialisation failure: another transaction got in the way.
bool Transient(const char* sqlstate) {
    // There is no SQLSTATE when the connection was lost, so that is not transient.
    const std::string_view state = sqlstate ? sqlstate : "";
    return state == "40P01" || state == "40001";
}

// Takes ownership of result, which may be null; the message then comes from the connection.
[[noreturn]] void Fail(PGresult* result, pg_conn* conn, const std::string& what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = what + ": " + (result ? PQresultErrorMessage(result) : "") +
                          (result ? "" : PQerrorMessage(conn));
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    // Decided before PQclear, because state points into the result's memory.
    const bool transient = Transient(state);
    PQclear(result);
    if (transient) {
        throw TransientDatabaseError(message);
    }
    throw DatabaseError(message);
}

// Checks a finished command; takes ownership of result and returns it.
PGresult* Checked(PGresult* result, pg_conn* conn, const std::string& what) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail(result, conn, what);
    }
    return result;
}

}  // namespace

// One statement in use: Start, then the binds, then Step or Run, then Release, after which Prepare
// may hand the object out again. The column getters need a Step that returned true.
class PostgresConnection::Result final : public Cursor {
  public:
    explicit Result(PostgresConnection& owner) : owner_(owner) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    void Start(Translated& translated) {
        const auto count = static_cast<size_t>(translated.parameters);
        call_.translated = &translated;
        // A placeholder left unbound goes out as NULL. Type 0 leaves it to the server to infer the
        // type.
        call_.values.assign(count, std::string());
        call_.types.assign(count, 0);
        call_.nulls.assign(count, true);
        inUse_ = true;
        sent_ = false;
    }
    bool InUse() const { return inUse_; }

    void Bind(int index, int64_t value) override { Set(index, std::to_string(value), kInt8); }
    void Bind(int index, std::string_view text) override { Set(index, std::string(text), kText); }
    void BindNull(int index) override {
        At(index);
        call_.nulls[static_cast<size_t>(index - 1)] = true;
        call_.types[static_cast<size_t>(index - 1)] = 0;
    }

    // The first call sends the statement, along with what waits before it. Two rows give true,
    // true, false, as row_ goes 0, 1, 2.
    bool Step() override {
        if (!sent_) {
            sent_ = true;
            result_ = owner_.Send(&call_);
            row_ = -1;
        }
        return result_ && ++row_ < PQntuples(result_);
    }
    void Run() override {
        // Inside a transaction the call is only queued, saving a round trip. A Step afterwards
        // returns false, as there is no result to walk through.
        if (!sent_ && owner_.inTransaction_) {
            sent_ = true;
            owner_.waiting_.push_back(std::move(call_));
            return;
        }
        while (Step()) {
        }
    }
    bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
    // SQL NULL arrives as an empty text and gives 0, so a caller that must tell the two apart asks
    // IsNull first.
    int64_t Int(int column) const override {
        const char* text = PQgetvalue(result_, row_, column);
        // Booleans (x IS NOT NULL) come as t or f.
        if (text[0] == 't' || text[0] == 'f') {
            return text[0] == 't' ? 1 : 0;
        }
        int64_t value = 0;
        std::from_chars(text, text + PQgetlength(result_, row_, column), value);
        return value;
    }
    std::string Text(int column) const override {
        return std::string(PQgetvalue(result_, row_, column),
                           static_cast<size_t>(PQgetlength(result_, row_, column)));
    }
    std::string CommandStatus() const { return result_ ? PQcmdStatus(result_) : ""; }
    void Release() override {
        PQclear(result_);
        // Reset so that the destructor does not clear the same result twice.
        result_ = nullptr;
        inUse_ = false;
    }

  private:
    void At(int index) const {
        if (index < 1 || index > static_cast<int>(call_.values.size())) {
            throw DatabaseError("binding value " + std::to_string(index) + " of " +
                                call_.translated->sql + ", which takes " +
                                std::to_string(call_.values.size()));
        }
    }
    void Set(int index, std::string value, Oid type) {
        At(index);
        const auto at = static_cast<size_t>(index - 1);
        call_.values[at] = std::move(value);
        call_.types[at] = type;
        call_.nulls[at] = false;
    }

    PostgresConnection& owner_;
    Call call_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    bool inUse_ = false;
    // Sent, or waiting in the connection to be sent.
    bool sent_ = false;
};

// Turns SQLite placeholders into PostgreSQL's and sets count to the highest number used. "a = ?
// AND b = ?" becomes "a = $1 AND b = $2"; "?2, ?1, ?2" becomes "$2, $1, $2" with a count of 2.
std::string PostgresConnection::NumberedPlaceholders(std::string_view sql, int& count) {
    std::string out;
    out.reserve(sql.size() + 8);
    count = 0;
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Quoted text is copied as it is, so a ? in it stays. A doubled quote closes and reopens
        // at once, which leaves the state right.
        if (quote || c == '\'' || c == '"') {
            quote = quote == c ? 0 : (quote ? quote : c);
            out += c;
            continue;
        }
        if (c != '?') {
            out += c;
            continue;
        }
        size_t end = i + 1;
        int number = 0;
        while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) {
            number = number * 10 + (sql[end] - '0');
            ++end;
        }
        // A bare ? takes the number after the highest so far, as in SQLite.
        if (end == i + 1) {
            number = count + 1;
        }
        count = std::max(count, number);
        out += '$' + std::to_string(number);
        // The loop's own ++i then moves on to the character after the digits.
        i = end - 1;
    }
    return out;
}

namespace {

// A database that does not answer within these fails the request instead of holding it
// (and its writer) without end; the connection string can say otherwise, as it comes later.
pg_conn* Connect(const std::string& conninfo, bool readOnly) {
    const char* keywords[] = {"connect_timeout", "options", "dbname", nullptr};
    const char* values[] = {"5",
                            readOnly
                                ? "-c statement_timeout=15s -c default_transaction_read_only=on"
                                : "-c statement_timeout=15s",
                            conninfo.c_str(), nullptr};
    // The last argument makes libpq read dbname as a whole connection string, whose settings
    // replace the ones listed before it.
    return PQconnectdbParams(keywords, values, 1);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& conninfo, Options options)
    : conn_(Connect(conninfo, options.readOnly)), options_(options) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = "connecting to PostgreSQL: " + std::string(PQerrorMessage(conn_));
        // libpq hands back an object even when connecting fails, and the destructor does not run
        // for a constructor that throws. The message is copied first, as it belongs to conn_.
        PQfinish(conn_);
        throw DatabaseError(message);
    }
    // The migrations' notices ("already exists, skipping") are not for the server's log.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    results_.clear();
    PQfinish(conn_);
}

// broken_ also covers a pipeline that went wrong while libpq still reports the connection as good.
bool PostgresConnection::Broken() const {
    return broken_ || PQstatus(conn_) != CONNECTION_OK;
}

// Only looks up or translates the SQL and picks a cursor; nothing is sent here. Calls keep
// pointers to the entries of translated_, so those must stay in place.
Cursor& PostgresConnection::Prepare(std::string_view sql) {
    auto found = translated_.find(sql);
    if (found == translated_.end()) {
        Translated translated;
        translated.sql = NumberedPlaceholders(sql, translated.parameters);
        found = translated_.emplace(std::string(sql), std::move(translated)).first;
    }
    Result* free = nullptr;
    // Cursors open at the same time each need a Result of their own, so the pool grows to the
    // largest number ever open together.
    for (const auto& result : results_) {
        if (!result->InUse()) {
            free = result.get();
            break;
        }
    }
    if (!free) {
        results_.push_back(std::make_unique<Result>(*this));
        free = results_.back().get();
    }
    free->Start(found->second);
    return *free;
}

// Sends the waiting statements and then last, which may be null to send only the waiting ones.
PGresult* PostgresConnection::Send(const Call* last) {
    // Nothing that was sent can have changed anything yet: a transaction's first statements
    // before its commit, or whatever a read-only connection sends.
    const bool again = inTransaction_ ? !transactionSent_ && !committing_ : options_.readOnly;
    PGresult* result = nullptr;
    try {
        try {
            result = SendOnce(last);
        } catch (const DatabaseError&) {
            if (!again || !Broken()) {
                throw;
            }
            // The repeat holds the whole transaction so far: BEGIN is itself the first waiting
            // statement, and waiting_ is not cleared until the sending is over.
            Reconnect();
            result = SendOnce(last);
        }
    } catch (...) {
        waiting_.clear();
        // From here on the server may hold part of the transaction, so a later loss must not be
        // answered by sending only the rest again.
        transactionSent_ = inTransaction_;
        throw;
    }
    waiting_.clear();
    transactionSent_ = inTransaction_;
    return result;
}

// Makes one attempt: queues all statements and one sync, then reads the replies in the same order.
// Returns the result of last, owned by the caller, or null without last.
PGresult* PostgresConnection::SendOnce(const Call* last) {
    std::vector<const Call*> calls;
    calls.reserve(waiting_.size() + 1);
    for (const Call& call : waiting_) {
        calls.push_back(&call);
    }
    if (last) {
        calls.push_back(last);
    }
    if (options_.roundTrips) {
        ++*options_.roundTrips;
    }
    const auto lost = [this](const std::string& what) {
        broken_ = true;
        throw DatabaseError(what + ": " + PQerrorMessage(conn_));
    };
    if (!PQenterPipelineMode(conn_)) {
        lost("entering pipeline mode");
    }
    // Each statement is prepared once per connection and kind of values bound; one first
    // used here is prepared in the same pipeline, and forgotten again unless that worked.
    struct Sent {
        const Call* call;
        Translated::Prepared::iterator prepared;
        bool fresh;
    };
    std::vector<Sent> sent;
    for (const Call* call : calls) {
        Translated& translated = *call->translated;
        // The bound types are part of the key: the same SQL with a text in one call and NULL in
        // another needs two prepared statements. A second call of the same kind in this batch
        // finds the entry just added and sends no second prepare.
        auto prepared = translated.prepared.find(call->types);
        const bool fresh = prepared == translated.prepared.end();
        const int count = translated.parameters;
        if (fresh) {
            prepared =
                translated.prepared.emplace(call->types, "s" + std::to_string(++preparedCount_))
                    .first;
            if (!PQsendPrepare(conn_, prepared->second.c_str(), translated.sql.c_str(), count,
                               call->types.data())) {
                translated.prepared.erase(prepared);
                lost("preparing " + translated.sql);
            }
        }
        sent.push_back({call, prepared, fresh});
        std::vector<const char*> values(call->values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // These pointers are needed only during the call below, which copies the values into
            // libpq's buffer.
            values[i] = call->nulls[i] ? nullptr : call->values[i].c_str();
        }
        if (!PQsendQueryPrepared(conn_, prepared->second.c_str(), count, values.data(), nullptr,
                                 nullptr, 0)) {
            lost("sending " + translated.sql);
        }
    }
    if (!PQpipelineSync(conn_)) {
        lost("sending to PostgreSQL");
    }
    // Every reply is read before an error is thrown, so the connection is ready again.
    PGresult* wanted = nullptr;
    PGresult* failed = nullptr;
    std::string failedWhat;
    const auto take = [this, &failed, &failedWhat](const std::string& what) -> PGresult* {
        PGresult* kept = nullptr;
        // PQgetResult returns null at the end of each command's replies, so one call of take
        // consumes exactly one command.
        while (PGresult* result = PQgetResult(conn_)) {
            PQclear(kept);
            kept = result;
        }
        const ExecStatusType status = kept ? PQresultStatus(kept) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            return kept;
        }
        // Only the first failure is kept. If the second of three statements fails, the third comes
        // back as aborted, which says nothing of the cause. A missing reply counts as a failure
        // too.
        if (status != PGRES_PIPELINE_ABORTED && !failed) {
            failed = kept ? kept : PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
            failedWhat = what;
        } else {
            PQclear(kept);
        }
        return nullptr;
    };
    for (Sent& one : sent) {
        const std::string& sql = one.call->translated->sql;
        if (one.fresh) {
            PGresult* prepared = take("preparing " + sql);
            if (!prepared) {
                one.call->translated->prepared.erase(one.prepared);
            }
            PQclear(prepared);
        }
        PGresult* result = take("running " + sql);
        if (result) {
            const char* changed = PQcmdTuples(result);
            // Commands without a row count, such as BEGIN, give an empty text and count as 0.
            changes_ = *changed ? std::stoll(changed) : 0;
        }
        if (one.call == last) {
            wanted = result;
        } else {
            PQclear(result);
        }
    }
    // The sync reply comes after those of all commands, and pipeline mode can be left only once it
    // has been read.
    PGresult* sync = PQgetResult(conn_);
    const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced || !PQexitPipelineMode(conn_)) {
        broken_ = true;
    }
    if (failed || broken_) {
        PQclear(wanted);
        Fail(failed, conn_, failed ? failedWhat : "reading from PostgreSQL");
    }
    return wanted;
}

// Uses PQexec, which takes several statements in one string, unlike a prepared one. Waiting
// statements go first to keep the order.
void PostgresConnection::Execute(const std::string& sql) {
    if (!waiting_.empty()) {
        Send(nullptr);
    }
    if (options_.roundTrips) {
        ++*options_.roundTrips;
    }
    PQclear(Checked(PQexec(conn_, sql.c_str()), conn_, "running " + sql));
}

int64_t PostgresConnection::Changes() {
    // The count is known only once the waiting statements have run; it is that of the last one.
    if (!waiting_.empty()) {
        Send(nullptr);
    }
    return changes_;
}

void PostgresConnection::Begin(const char* sql) {
    waiting_.clear();
    // Must be set before Run, which would otherwise send BEGIN at once on its own.
    inTransaction_ = true;
    transactionSent_ = false;
    committing_ = false;
    Query(sql).Run();
}

void PostgresConnection::Reconnect() {
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) {
        throw DatabaseError("reconnecting to PostgreSQL: " + std::string(PQerrorMessage(conn_)));
    }
    broken_ = false;
    // A new session: the statements prepared on the old one are gone with it.
    for (auto& [sql, translated] : translated_) {
        translated.prepared.clear();
    }
}

std::string PostgresConnection::Finish(const char* sql) {
    // Forbids Send to repeat the batch: if the connection is lost now, the commit may already have
    // taken effect, and a repeat could apply the writes twice.
    committing_ = true;
    auto& result = static_cast<Result&>(Prepare(sql));
    Statement statement(result);
    try {
        statement.Step();
    } catch (...) {
        // inTransaction_ stays set, so the caller has to end a failed commit with Rollback.
        committing_ = false;
        throw;
    }
    inTransaction_ = false;
    transactionSent_ = false;
    committing_ = false;
    return result.CommandStatus();
}

void PostgresConnection::Commit() {
    // A transaction that failed earlier ends in a rollback that libpq reports as success.
    if (Finish("COMMIT") != "COMMIT") {
        throw DatabaseError("committing: the transaction had failed and was rolled back");
    }
}

void PostgresConnection::Rollback() {
    waiting_.clear();
    inTransaction_ = false;
    transactionSent_ = false;
    committing_ = false;
    // If nothing was sent, the server has no transaction open and the round trip is saved. On a
    // broken connection the server ends the transaction itself.
    if (!Broken() && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        Execute("ROLLBACK");
    }
}

// The lock is held until the transaction ends, so it has to be taken inside one. It may wait in
// the queue, but still runs before the statements issued after it. Keys with equal hashes merely
// wait for each other.
void PostgresConnection::TakeTurn(std::string_view key) {
    Query("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))", key).Run();
}

// Holders of the shared lock do not hold up each other, only a TakeTurn on the same key, and are
// held up by it.
void PostgresConnection::ShareTurn(std::string_view key) {
    Query("SELECT pg_advisory_xact_lock_shared(hashtextextended(?, 0))", key).Run();
}

// Repeatable read gives all queries up to EndRead the same snapshot.
void PostgresConnection::BeginRead() {
    Begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresConnection::EndRead() {
    if (!transactionSent_) {
        Rollback();  // nothing of it left the connection
        return;
    }
    try {
        Finish("COMMIT");
    } catch (const DatabaseError&) {
        Rollback();
        throw;
    }
}

// Parses the string without connecting. An empty password setting counts as none.
void PostgresDatabase::CheckConninfo(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw std::invalid_argument("--database: " + message);
    }
    bool password = false;
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val && *option->val) {
            password = true;
        }
    }
    // Freed before the throw below, which would skip it.
    PQconninfoFree(options);
    if (password) {
        throw std::invalid_argument(
            "--database must not hold the password, which every user of the machine could "
            "read: put it in ~/.pgpass or a file named by PGPASSFILE");
    }
}

PostgresDatabase::PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {
    CheckConninfo(conninfo_);
}

PostgresDatabase::~PostgresDatabase() {
    // Each pool is told to stop before it is joined, as its threads loop until TakeOne yields no
    // job.
    reads_.Stop();
    for (auto& reader : readers_) {
        reader.join();
    }
    queue_.Stop();
    for (auto& writer : writers_) {
        writer.join();
    }
}

std::unique_ptr<Connection> PostgresDatabase::Open() {
    // Read-only, which also lets Send repeat a statement after a lost connection.
    return std::make_unique<PostgresConnection>(conninfo_,
                                                PostgresConnection::Options{&roundTrips_, true});
}

// Returns once the job is queued; done is called later, on a writer thread.
void PostgresDatabase::Post(std::function<void(Connection&)> work,
                            std::function<void(std::exception_ptr)> done) {
    StartOnce(writersStarted_, writers_, kWriters, [this] { WriterLoop(); });
    queue_.Push({std::move(work), std::move(done), nullptr});
}

void PostgresDatabase::PostRead(std::function<void(Connection&)> work,
                                std::function<void(std::exception_ptr)> done) {
    StartOnce(readersStarted_, readers_, kReaders, [this] { ReaderLoop(); });
    reads_.Push({std::move(work), std::move(done), nullptr});
}

void PostgresDatabase::ReaderLoop() {
    while (auto job = reads_.TakeOne()) {
        // The qualified call goes to the base class; this class's own PostRead would queue the job
        // again.
        Database::PostRead(std::move(job->work), std::move(job->done));
    }
}

void PostgresDatabase::WriterLoop() {
    // Each writer keeps its connection from job to job; RunJob opens it for the first.
    std::unique_ptr<PostgresConnection> connection;
    while (auto job = queue_.TakeOne()) {
        job->done(RunJob(connection, *job));
    }
}

// Returns null once the work is committed, else the error. The work may run up to 10 times, so
// what it does outside the transaction must bear repeating.
std::exception_ptr PostgresDatabase::RunJob(std::unique_ptr<PostgresConnection>& connection,
                                            JobQueue::Job& job) {
    for (int attempt = 1;; ++attempt) {
        try {
            if (!connection || connection->Broken()) {
                connection = std::make_unique<PostgresConnection>(
                    conninfo_, PostgresConnection::Options{&roundTrips_, false});
            }
            connection->Begin("BEGIN");
            job.work(*connection);
            connection->Commit();
            return nullptr;
        } catch (...) {
            const auto error = std::current_exception();
            // Null when the very first connect failed.
            if (connection) {
                try {
                    connection->Rollback();
                } catch (const DatabaseError&) {
                    // Nothing of it was stored either way.
                }
            }
            try {
                std::rethrow_exception(error);
            } catch (const TransientDatabaseError&) {
                // Attempts 1 to 9 start over with a new BEGIN; the error of the tenth is returned,
                // as is any other kind at once.
                if (attempt < kAttempts) {
                    continue;
                }
            } catch (...) {
            }
            return error;
        }
    }
}

}  // namespace shrine_server
