/*
 * Runs one operator command against the server's database. The arguments are split into words and
 * options, the first word picks a handler from a table, and the handler takes the rest piece by
 * piece. Handlers check that nothing is left over before they change anything, so a mistyped
 * command leaves the data as it was. Settings-like commands store a single value, while news,
 * prizes and grants go through a database write. A failure travels as an exception to the
 * dispatcher, which turns it into a message and an exit code.
 */
#include "server/AdminCommands.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <stdexcept>

#include "server/ApiService.h"
#include "server/DemoContent.h"
#include "server/FaultInjector.h"
#include "server/JapanWeek.h"
#include "server/Ledger.h"
#include "server/Lottery.h"
#include "server/NewsService.h"
#include "server/PrizeService.h"
#include "server/Settings.h"
#include "server/SqliteBackup.h"

namespace shrine_server {

namespace {

// Marks a mistake in the command line itself, as opposed to a failure while carrying it out. The
// dispatcher answers it with the usage text and exit code 2, and other exceptions with the message
// alone and code 1.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Accepts a signed 64-bit decimal that fills the whole text. The parameter what only names the
// value in the error message. Ranges are left to the callers, so a negative number passes here.
int64_t ParseNumber(const std::string& text, const std::string& what) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use: "12x" gives 12 with end on the
    // x, so end has to reach the end of the text. A number beyond 64 bits comes back as an error
    // code instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(what + " must be a whole number, not \"" + text + "\"");
    }
    return value;
}

// Parses only to validate; the text is returned as typed and stored in that form.
std::string CheckedVersion(const std::string& text) {
    if (!VersionNumber::Parse(text)) {
        throw UsageError("\"" + text + "\" is not a version like 1.0.0");
    }
    return text;
}

}  // namespace

// Positional words and --name value options of one command line.
struct AdminCommands::Line {
    // Words keep their order, and next is the index of the first one not yet taken. Options sit
    // apart, so they may appear anywhere among the words.
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
    size_t next = 0;

    explicit Line(const std::vector<std::string>& args) {
        for (size_t i = 0; i < args.size(); ++i) {
            // Only a double dash starts an option, so a negative number such as -60 stays a word.
            // The argument after an option is its value whatever it looks like, and when an option
            // is repeated the last value wins.
            if (args[i].starts_with("--")) {
                if (i + 1 >= args.size()) {
                    throw UsageError("option " + args[i] + " needs a value");
                }
                options[args[i].substr(2)] = args[i + 1];
                // Steps over the value just stored, which would otherwise be read again as a word
                // or as an option.
                ++i;
            } else {
                words.push_back(args[i]);
            }
        }
    }
    // Takes the next word, so the order of calls in a handler is the order the operator has to
    // type. The parameter what says in the error which word was missing.
    std::string Word(const std::string& what) {
        if (next >= words.size()) {
            throw UsageError("missing " + what);
        }
        return words[next++];
    }
    std::optional<std::string> Option(const std::string& name) {
        auto found = options.find(name);
        if (found == options.end()) {
            return std::nullopt;
        }
        std::string value = found->second;
        // A taken option is removed, which is how Done can tell the ones no handler asked for.
        options.erase(found);
        return value;
    }
    // Call it after the last Word and Option and before the first change. Called too early, it
    // would refuse arguments the handler was still going to take; called after a change, it would
    // report an error for something already done.
    void Done() {
        if (next < words.size()) {
            throw UsageError("unexpected \"" + words[next] + "\"");
        }
        if (!options.empty()) {
            throw UsageError("unknown option --" + options.begin()->first);
        }
    }
};

const char* AdminCommands::Usage() {
    return R"(usage: shrine-server admin [--data-dir DIR] COMMAND
  maintenance on|off
  min-version VERSION                 replies code 3 to older clients
  limit list                          the limits against abuse and their values
  limit set NAME N                    NAME: exchange-daily-coins | record-max |
        login-tokens-per-hour | unused-token-seconds | session-idle-seconds |
        idempotency-key-seconds | idempotency-keys-per-account |
        record-per-hour | coins-per-hour (0: off)
  review-version VERSION|off          the version login replies carry ("0.0.0" when off)
  news add TITLE TEXT [--player ID]   for every player, or for one
  prize add NAME PRICE [--winners N] [--week WHEN]
  prize list [--week WHEN]
  lottery run [--week WHEN]           draws a week's prizes now (default: last week)
  lottery verify WHEN                 draws a week's prizes again from their seeds and compares
  player show ID|NAME                 and whether its ledger adds up to its counters
  player grant ID|NAME [--points N] [--tickets N]
  fault set ENDPOINT KIND [VALUE] [--count N]
        KIND: code N | name-error N | status N | non-json | delay MS | drop
  fault clear ENDPOINT|all
  fault list
  clock set UNIX-SECONDS|off          frozen clock, honoured by "serve --test-clock" only
  clock advance SECONDS
  backup FILE                         a copy of the database while the server runs
  restore FILE                        into a data folder without a database (SQLite)
WHEN is now, next, last or a Unix time inside the week.
)";
}

int AdminCommands::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A new command needs a handler and a row here; its help line is kept separately in the usage
    // text. The table is built on the first call and shared by later ones.
    static const std::map<std::string, void (AdminCommands::*)(Line&, std::ostream&)> commands = {
        {"maintenance", &AdminCommands::Maintenance},
        {"min-version", &AdminCommands::MinVersion},
        {"limit", &AdminCommands::Limit},
        {"review-version", &AdminCommands::ReviewVersion},
        {"news", &AdminCommands::News},
        {"prize", &AdminCommands::Prize},
        {"lottery", &AdminCommands::Lottery},
        {"player", &AdminCommands::Player},
        {"fault", &AdminCommands::Fault},
        {"clock", &AdminCommands::Clock},
        {"backup", &AdminCommands::Backup},
    };
    try {
        Line line(args);
        const auto command = commands.find(line.Word("command"));
        if (command == commands.end()) {
            // The command word has already been taken, so words has at least one element and
            // front() is that word.
            throw UsageError("unknown command \"" + line.words.front() + "\"");
        }
        (this->*command->second)(line, out);
        return 0;
    } catch (const UsageError& error) {
        // This handler must stay ahead of the one for std::exception, which is a base of
        // UsageError and would otherwise catch it first.
        err << "admin: " << error.what() << "\n" << Usage();
        return 2;
    } catch (const std::exception& error) {
        err << "admin: " << error.what() << "\n";
        return 1;
    }
}

int64_t AdminCommands::Now() {
    auto connection = database_.Acquire();
    return Settings::Load(*connection).Now(true);
}

// Returns a moment within the wanted week, not its start; callers that need the start pass the
// result to JapanWeek::Start. Anything but the three keywords has to be a whole number.
int64_t AdminCommands::WeekTime(const std::string& when, int64_t now) {
    if (when == "now") {
        return now;
    }
    if (when == "next") {
        return now + JapanWeek::kWeek;
    }
    if (when == "last") {
        return now - JapanWeek::kWeek;
    }
    return ParseNumber(when, "the week");
}

std::string AdminCommands::FindPlayer(const std::string& idOrName) {
    auto connection = database_.Acquire();
    auto row =
        connection->Query("SELECT id FROM accounts WHERE id = ? OR name = ?", idOrName, idOrName);
    if (!row.Step()) {
        // Not a UsageError: the command was well formed, so the operator gets exit code 1 and no
        // usage text.
        throw std::runtime_error("no player " + idOrName);
    }
    return row.Text(0);
}

void AdminCommands::Maintenance(Line& line, std::ostream& out) {
    const std::string state = line.Word("on or off");
    line.Done();
    if (state != "on" && state != "off") {
        throw UsageError("maintenance takes on or off");
    }
    Settings::Store(database_, "maintenance", state == "on" ? "1" : "0");
    out << "maintenance " << state << "\n";
}

void AdminCommands::Limit(Line& line, std::ostream& out) {
    const std::string action = line.Word("limit list or set");
    const auto& names = Settings::LimitNames();
    if (action == "list") {
        line.Done();
        auto connection = database_.Acquire();
        const Settings settings = Settings::Load(*connection);
        for (const auto& limit : names) {
            // Each entry in names carries a pointer to a member of the limits, so this loop prints
            // a newly listed limit without being changed.
            out << limit.name << " " << settings.limits.*limit.value << "\n";
        }
        return;
    }
    if (action != "set") {
        throw UsageError("limit takes list or set");
    }
    const std::string name = line.Word("limit name");
    const int64_t value = ParseNumber(line.Word("value"), name);
    line.Done();
    const auto limit = std::find_if(names.begin(), names.end(),
                                    [&](const auto& known) { return name == known.name; });
    if (limit == names.end()) {
        throw UsageError("unknown limit " + name);
    }
    // The lower bound belongs to the limit, the upper one is shared: 2147483647 is accepted and
    // 2147483648 refused.
    if (value < limit->least || value > std::numeric_limits<int32_t>::max()) {
        throw UsageError(name + " must be between " + std::to_string(limit->least) +
                         " and 2147483647");
    }
    // The name typed by the operator and the key the setting is stored under are separate fields
    // of the entry.
    Settings::Store(database_, limit->key, std::to_string(value));
    out << name << " " << value << "\n";
}

void AdminCommands::MinVersion(Line& line, std::ostream& out) {
    const std::string version = CheckedVersion(line.Word("version"));
    line.Done();
    Settings::Store(database_, "min_version", version);
    out << "minimum client version " << version << "\n";
}

void AdminCommands::ReviewVersion(Line& line, std::ostream& out) {
    std::string version = line.Word("version or off");
    line.Done();
    // "off" is replaced before the version check, which then applies only to what the operator
    // typed as a version.
    version = version == "off" ? "0.0.0" : CheckedVersion(version);
    Settings::Store(database_, "review_version", version);
    out << "review version " << version << "\n";
}

void AdminCommands::News(Line& line, std::ostream& out) {
    if (line.Word("news add") != "add") {
        throw UsageError("news takes add");
    }
    const std::string title = line.Word("title");
    const std::string text = line.Word("text");
    const auto player = line.Option("player");
    line.Done();
    // The player is resolved before the write begins, so an unknown one ends the command with no
    // news added.
    const std::string accountId = player ? FindPlayer(*player) : "";
    const int64_t now = Now();
    database_.Write([&](Connection& db) { NewsService::Add(db, accountId, title, text, now); });
    out << "news added" << (player ? " for " + accountId : std::string(" for every player"))
        << "\n";
}

void AdminCommands::Prize(Line& line, std::ostream& out) {
    const std::string action = line.Word("prize add or list");
    const int64_t now = Now();
    // Read ahead of the action because add and list both take the option; without it they work on
    // the current week.
    const int64_t week = WeekTime(line.Option("week").value_or("now"), now);
    if (action == "add") {
        const std::string name = line.Word("prize name");
        const int64_t price = ParseNumber(line.Word("price"), "the price");
        // With "prize add Lamp 5 --winners 2" the price is 5 and winners is 2; without the option
        // there is one winner.
        const int64_t winners = ParseNumber(line.Option("winners").value_or("1"), "--winners");
        line.Done();
        if (price <= 0 || price > PrizeService::kMaxPrice || winners <= 0) {
            throw UsageError("the price must be between 1 and " +
                             std::to_string(PrizeService::kMaxPrice) + " and winners positive");
        }
        const int64_t id = database_.Write(
            [&](Connection& db) { return DemoContent::AddPrize(db, week, name, price, winners); });
        out << id << "\n";
        return;
    }
    if (action != "list") {
        throw UsageError("prize takes add or list");
    }
    line.Done();
    auto connection = database_.Acquire();
    // The sum over a prize without entries is NULL, which COALESCE turns into 0. Prizes are
    // matched by the exact start of their week, so the given time is first brought back to it.
    auto rows = connection->Query(
        "SELECT p.id, p.name, p.price, p.winners, p.drawn_at IS NOT NULL, "
        "(SELECT COALESCE(SUM(units), 0) FROM entries WHERE prize_id = p.id) "
        "FROM prizes p WHERE week_start = ? ORDER BY p.id",
        JapanWeek::Start(week));
    while (rows.Step()) {
        // Column 5, the units, is printed before column 4, which only decides whether the drawn
        // mark follows.
        out << rows.Int(0) << '\t' << rows.Text(1) << "\tprice " << rows.Int(2) << "\twinners "
            << rows.Int(3) << "\tunits " << rows.Int(5) << (rows.Int(4) ? "\tdrawn" : "") << "\n";
    }
}

void AdminCommands::Lottery(Line& line, std::ostream& out) {
    const std::string action = line.Word("lottery run or verify");
    const int64_t now = Now();
    if (action == "verify") {
        const int64_t week = WeekTime(line.Word("week"), now);
        line.Done();
        auto connection = database_.Acquire();
        // Holds one read transaction over the whole check, so that the prizes and entries it
        // compares belong to the same state.
        ReadTransaction snapshot(*connection);
        if (!Lottery::VerifyWeek(*connection, week, out)) {
            // A mismatch is thrown so that the command ends with code 1, which a script can act on
            // without reading the output.
            throw std::runtime_error("the lottery of the week from " +
                                     JapanWeek::Format(JapanWeek::Start(week)) +
                                     " does not match its records");
        }
        return;
    }
    if (action != "run") {
        throw UsageError("lottery takes run or verify");
    }
    // Here the week is an option that defaults to last, whereas verify requires it as a word.
    const int64_t week = WeekTime(line.Option("week").value_or("last"), now);
    line.Done();
    const int drawn = Lottery::DrawWeek(database_, week, now);
    out << "drew " << drawn << " prizes of the week from "
        << JapanWeek::Format(JapanWeek::Start(week)) << "\n";
}

// A grant runs on into the code for show, so the operator sees the player's new counters and the
// ledger check straight after it.
void AdminCommands::Player(Line& line, std::ostream& out) {
    const std::string action = line.Word("player show or grant");
    const std::string id = FindPlayer(line.Word("player id or name"));
    auto connection = database_.Acquire();
    if (action == "grant") {
        // Whole numbers the game's 32-bit fields can show; beyond 64 bits SQLite would go
        // on in inexact floating point.
        constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
        const int64_t points = ParseNumber(line.Option("points").value_or("0"), "--points");
        const int64_t tickets = ParseNumber(line.Option("tickets").value_or("0"), "--tickets");
        line.Done();
        if (points < 0 || points > kMost || tickets < 0 || tickets > kMost) {
            throw UsageError("--points and --tickets must be between 0 and 2147483647");
        }
        const int64_t now = Now();
        const bool granted = database_.Write([&](Connection& db) {
            // The limit is tested inside the UPDATE, against the counters as they are at that
            // moment. With 2147483000 points held, a grant of 1000 would make 2147484000, so no
            // row matches, RETURNING yields nothing and Step is false. Either counter going over
            // blocks both.
            if (!db.Query("UPDATE accounts SET points = points + ?1, tickets = tickets + ?2 "
                          "WHERE id = ?3 AND points + ?1 <= ?4 AND tickets + ?2 <= ?4 RETURNING 1",
                          points, tickets, id, kMost)
                     .Step()) {
                return false;
            }
            // Written in the same database write as the counters: the check further down compares
            // them with the ledger's sum, so a change to one without the other would show as a
            // difference.
            Ledger::Append(db, id, {points, tickets, 0}, "admin grant", nullptr, now);
            return true;
        });
        if (!granted) {
            throw UsageError("the player would hold more than 2147483647 points or tickets");
        }
    } else if (action != "show") {
        throw UsageError("player takes show or grant");
    } else {
        line.Done();
    }
    auto row = connection->Query(
        "SELECT id, name, coins, tickets, points, best, created_at, "
        "(SELECT COUNT(*) FROM entries WHERE account_id = a.id), "
        "(SELECT COUNT(*) FROM entries WHERE account_id = a.id AND winner = 1) "
        "FROM accounts a WHERE id = ?",
        id);
    row.Step();
    out << "id " << row.Text(0) << "\nname " << row.Text(1) << "\ncoins " << row.Int(2)
        << "\ntickets " << row.Int(3) << "\npoints " << row.Int(4) << "\nrecord "
        << (row.IsNull(5) ? std::string("none") : std::to_string(row.Int(5))) << "\ncreated "
        << JapanWeek::Format(row.Int(6)) << "\nentries " << row.Int(7) << "\nwins " << row.Int(8)
        << "\n";
    // The fields go points, tickets, coins, the reverse of the column order in the query, hence 4,
    // 3, 2.
    const Ledger::Change stored{row.Int(4), row.Int(3), row.Int(2)};
    const Ledger::Change summed = Ledger::Sum(*connection, id);
    out << "ledger points " << summed.points << " tickets " << summed.tickets << " coins "
        << summed.coins
        << (summed == stored ? ": matches the counters" : ": DIFFERS from the counters") << "\n";
}

void AdminCommands::Fault(Line& line, std::ostream& out) {
    const std::string action = line.Word("fault set, clear or list");
    if (action == "list") {
        line.Done();
        FaultInjector::List(database_, out);
        return;
    }
    const std::string endpoint = line.Word("endpoint");
    const auto& endpoints = ApiService::Endpoints();
    // "all" passes this check for the sake of clear; set refuses it further down, since a fault is
    // set for one endpoint at a time.
    if (endpoint != "all" &&
        std::find(endpoints.begin(), endpoints.end(), endpoint) == endpoints.end()) {
        throw UsageError("unknown endpoint \"" + endpoint +
                         "\" (write it without api/, e.g. game/ranking)");
    }
    if (action == "clear") {
        line.Done();
        FaultInjector::Clear(database_, endpoint);
        out << "faults cleared for " << endpoint << "\n";
        return;
    }
    if (action != "set" || endpoint == "all") {
        throw UsageError("fault takes set ENDPOINT, clear or list");
    }
    const std::string kindName = line.Word("fault kind");
    const auto kind = FaultInjector::ParseKind(kindName);
    if (!kind) {
        throw UsageError("unknown fault kind \"" + kindName + "\"");
    }
    // These two kinds take no number. One typed after them stays among the words and is refused by
    // Done.
    const bool takesValue = *kind != FaultKind::NotJson && *kind != FaultKind::Drop;
    const int64_t value = takesValue ? ParseNumber(line.Word("fault value"), "the value") : 0;
    if (*kind == FaultKind::Status && (value < 100 || value > 599)) {
        throw UsageError("an HTTP status is between 100 and 599");
    }
    if (*kind == FaultKind::Delay && (value < 0 || value > 120000)) {
        throw UsageError("a delay is between 0 and 120000 ms");
    }
    // Stays empty when --count is absent, and is passed on that way; zero and negative counts are
    // refused. "fault set game/ranking delay 500 --count 3" gives value 500 and count 3.
    std::optional<int64_t> count;
    if (auto text = line.Option("count")) {
        count = ParseNumber(*text, "--count");
        if (*count <= 0) {
            throw UsageError("--count must be positive");
        }
    }
    line.Done();
    FaultInjector::Set(database_, endpoint, {*kind, value}, count);
    out << "fault set for " << endpoint << "\n";
}

void AdminCommands::Clock(Line& line, std::ostream& out) {
    const std::string action = line.Word("clock set or advance");
    const std::string value = line.Word("time");
    line.Done();
    std::string stored;
    if (action == "set") {
        // An empty text stands for the real clock, as the message below also reads it. "off"
        // belongs to set alone; advance would refuse it as not a number.
        stored = value == "off" ? "" : std::to_string(ParseNumber(value, "the time"));
    } else if (action == "advance") {
        // The result is stored as an absolute time, not as an offset: 60 seconds on from 1000 is
        // stored as "1060".
        stored = std::to_string(Now() + ParseNumber(value, "the seconds"));
    } else {
        throw UsageError("clock takes set or advance");
    }
    Settings::Store(database_, "clock_now", stored);
    out << "clock "
        << (stored.empty() ? std::string("real") : JapanWeek::Format(std::stoll(stored)) + " JST")
        << "\n";
}

void AdminCommands::Backup(Line& line, std::ostream& out) {
    const std::string file = line.Word("backup file");
    line.Done();
    // Checked before the copy, because SqliteBackup works from the place the database is stored
    // at, which has to be an SQLite one.
    if (database_.Kind() != DatabaseKind::Sqlite) {
        throw UsageError("backup copies SQLite databases; for PostgreSQL use pg_dump (README)");
    }
    SqliteBackup::Save(database_.Where(), file);
    out << "backed up " << database_.Where() << " to " << file << "\n";
}

}  // namespace shrine_server
