#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cctype>
#include <charconv>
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
// A write that keeps losing to others is reported rather than run for ever.
constexpr int kAttempts = 10;

// Deadlock or serialisation failure: another transaction got in the way.
bool Transient(const char* sqlstate) {
    const std::string_view state = sqlstate ? sqlstate : "";
    return state == "40P01" || state == "40001";
}

[[noreturn]] void Fail(PGresult* result, pg_conn* conn, const std::string& what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = what + ": " + (result ? PQresultErrorMessage(result) : "") +
                          (result ? "" : PQerrorMessage(conn));
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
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

class PostgresConnection::Result final : public Cursor {
  public:
    explicit Result(PostgresConnection& owner) : owner_(owner) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    void Start(Translated& translated) {
        translated_ = &translated;
        sql_ = &translated.sql;
        values_.assign(static_cast<size_t>(translated.parameters), std::string());
        types_.assign(values_.size(), 0);
        nulls_.assign(values_.size(), true);
        inUse_ = true;
    }
    bool InUse() const { return inUse_; }

    void Bind(int index, int64_t value) override { Set(index, std::to_string(value), kInt8); }
    void Bind(int index, std::string_view text) override { Set(index, std::string(text), kText); }
    void BindNull(int index) override {
        At(index);
        nulls_[static_cast<size_t>(index - 1)] = true;
        types_[static_cast<size_t>(index - 1)] = 0;
    }

    bool Step() override {
        if (!result_) {
            Run();
            row_ = -1;
        }
        return ++row_ < PQntuples(result_);
    }
    bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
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
    void Release() override {
        PQclear(result_);
        result_ = nullptr;
        inUse_ = false;
    }

  private:
    void At(int index) const {
        if (index < 1 || index > static_cast<int>(values_.size())) {
            throw DatabaseError("binding value " + std::to_string(index) + " of " + *sql_ +
                                ", which takes " + std::to_string(values_.size()));
        }
    }
    void Set(int index, std::string value, Oid type) {
        At(index);
        const auto at = static_cast<size_t>(index - 1);
        values_[at] = std::move(value);
        types_[at] = type;
        nulls_[at] = false;
    }
    void Run() {
        std::vector<const char*> pointers(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) {
            pointers[i] = nulls_[i] ? nullptr : values_[i].c_str();
        }
        const int count = static_cast<int>(values_.size());
        auto prepared = translated_->prepared.find(types_);
        if (prepared == translated_->prepared.end()) {
            std::string name = "s" + std::to_string(++owner_.preparedCount_);
            PQclear(Checked(PQprepare(owner_.conn_, name.c_str(), sql_->c_str(), count,
                                      types_.data()),
                            owner_.conn_, "preparing " + *sql_));
            prepared = translated_->prepared.emplace(types_, std::move(name)).first;
        }
        result_ = Checked(PQexecPrepared(owner_.conn_, prepared->second.c_str(), count,
                                         pointers.data(), nullptr, nullptr, 0),
                          owner_.conn_, "running " + *sql_);
        const char* changed = PQcmdTuples(result_);
        owner_.changes_ = *changed ? std::stoll(changed) : 0;
    }

    PostgresConnection& owner_;
    Translated* translated_ = nullptr;
    const std::string* sql_ = nullptr;
    std::vector<std::string> values_;
    std::vector<Oid> types_;
    std::vector<bool> nulls_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    bool inUse_ = false;
};

std::string PostgresConnection::NumberedPlaceholders(std::string_view sql, int& count) {
    std::string out;
    out.reserve(sql.size() + 8);
    count = 0;
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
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
        i = end - 1;
    }
    return out;
}

namespace {

// A database that does not answer within these fails the request instead of holding it
// (and its writer) without end; the connection string can say otherwise, as it comes later.
pg_conn* Connect(const std::string& conninfo) {
    const char* keywords[] = {"connect_timeout", "options", "dbname", nullptr};
    const char* values[] = {"5", "-c statement_timeout=15s", conninfo.c_str(), nullptr};
    return PQconnectdbParams(keywords, values, 1);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& conninfo) : conn_(Connect(conninfo)) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = "connecting to PostgreSQL: " + std::string(PQerrorMessage(conn_));
        PQfinish(conn_);
        throw DatabaseError(message);
    }
    // The migrations' notices ("already exists, skipping") are not for the server's log.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    results_.clear();
    PQfinish(conn_);
}

bool PostgresConnection::Broken() const {
    return PQstatus(conn_) != CONNECTION_OK;
}

Cursor& PostgresConnection::Prepare(std::string_view sql) {
    auto found = translated_.find(sql);
    if (found == translated_.end()) {
        Translated translated;
        translated.sql = NumberedPlaceholders(sql, translated.parameters);
        found = translated_.emplace(std::string(sql), std::move(translated)).first;
    }
    Result* free = nullptr;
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

void PostgresConnection::Execute(const std::string& sql) {
    PQclear(Checked(PQexec(conn_, sql.c_str()), conn_, "running " + sql));
}

void PostgresConnection::Begin(const char* sql) {
    PGresult* result = PQexec(conn_, sql);
    if (PQstatus(conn_) == CONNECTION_BAD) {
        PQclear(result);
        Reconnect();
        result = PQexec(conn_, sql);
    }
    PQclear(Checked(result, conn_, std::string("running ") + sql));
}

void PostgresConnection::Reconnect() {
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) {
        throw DatabaseError("reconnecting to PostgreSQL: " + std::string(PQerrorMessage(conn_)));
    }
    // A new session: the statements prepared on the old one are gone with it.
    for (auto& [sql, translated] : translated_) {
        translated.prepared.clear();
    }
}

void PostgresConnection::Commit() {
    PGresult* result = Checked(PQexec(conn_, "COMMIT"), conn_, "committing");
    // A transaction that failed earlier ends in a rollback that libpq reports as success.
    const bool committed = std::string_view(PQcmdStatus(result)) == "COMMIT";
    PQclear(result);
    if (!committed) {
        throw DatabaseError("committing: the transaction had failed and was rolled back");
    }
}

void PostgresConnection::TakeTurn(std::string_view key) {
    Query("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))", key).Run();
}

void PostgresConnection::ShareTurn(std::string_view key) {
    Query("SELECT pg_advisory_xact_lock_shared(hashtextextended(?, 0))", key).Run();
}

void PostgresConnection::BeginRead() {
    Begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresConnection::EndRead() {
    Execute("COMMIT");
}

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
    queue_.Stop();
    for (auto& writer : writers_) {
        writer.join();
    }
}

std::unique_ptr<Connection> PostgresDatabase::Open() {
    return std::make_unique<PostgresConnection>(conninfo_);
}

void PostgresDatabase::Post(std::function<void(Connection&)> work,
                            std::function<void(std::exception_ptr)> done) {
    std::call_once(writersStarted_, [this] {
        for (int i = 0; i < kWriters; ++i) {
            writers_.emplace_back([this] { WriterLoop(); });
        }
    });
    queue_.Push({std::move(work), std::move(done), nullptr});
}

void PostgresDatabase::WriterLoop() {
    std::unique_ptr<PostgresConnection> connection;
    while (auto job = queue_.TakeOne()) {
        job->done(RunJob(connection, conninfo_, *job));
    }
}

std::exception_ptr PostgresDatabase::RunJob(std::unique_ptr<PostgresConnection>& connection,
                                            const std::string& conninfo,
                                            WriteQueue::Job& job) {
    for (int attempt = 1;; ++attempt) {
        try {
            if (!connection || connection->Broken()) {
                connection = std::make_unique<PostgresConnection>(conninfo);
            }
            connection->Begin("BEGIN");
            job.work(*connection);
            connection->Commit();
            return nullptr;
        } catch (...) {
            const auto error = std::current_exception();
            if (connection && !connection->Broken()) {
                try {
                    connection->Execute("ROLLBACK");
                } catch (const DatabaseError&) {
                    // Nothing of it was stored either way.
                }
            }
            try {
                std::rethrow_exception(error);
            } catch (const TransientDatabaseError&) {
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
