/*
 * Keeps faults as rows of the faults table, one per endpoint, with the kind stored under its text
 * name. Set and Clear change rows inside Database::Write, LoadAll turns rows back into Fault
 * values, and UseOne counts a limited fault down. A NULL in remaining marks a fault that lasts
 * until it is cleared.
 */
#include "server/FaultInjector.h"

#include <string_view>

namespace shrine_server {

namespace {

// ParseKind and KindName both read this table, so a name that was stored can be read back.
constexpr std::pair<std::string_view, FaultKind> kKinds[] = {
    {"code", FaultKind::Code},     {"name-error", FaultKind::NameError},
    {"status", FaultKind::Status}, {"non-json", FaultKind::NotJson},
    {"delay", FaultKind::Delay},   {"drop", FaultKind::Drop},
};

}  // namespace

std::optional<FaultKind> FaultInjector::ParseKind(const std::string& name) {
    for (const auto& [text, kind] : kKinds) {
        if (name == text) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* FaultInjector::KindName(FaultKind kind) {
    for (const auto& [text, known] : kKinds) {
        if (kind == known) {
            // The texts are string literals, so data() ends in a zero byte as a C string must.
            return text.data();
        }
    }
    return "?";
}

void FaultInjector::Set(Database& database, const std::string& endpoint, Fault fault,
                        std::optional<int64_t> count) {
    database.Write([&](Connection& db) {
        auto insert = db.Query(
            "INSERT INTO faults (endpoint, kind, value, remaining) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (endpoint) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
            "remaining = excluded.remaining",
            endpoint, KindName(fault.kind), fault.value);
        // The query binds the first three parameters; the fourth is bound here because it is
        // either a number or NULL.
        if (count) {
            insert.Bind(4, *count);
        } else {
            insert.Bind(4, nullptr);
        }
        insert.Run();
    });
}

void FaultInjector::Clear(Database& database, const std::string& endpoint) {
    database.Write([&](Connection& db) {
        if (endpoint == "all") {
            db.Query("DELETE FROM faults").Run();
        } else {
            db.Query("DELETE FROM faults WHERE endpoint = ?", endpoint).Run();
        }
    });
}

void FaultInjector::List(Database& database, std::ostream& out) {
    auto connection = database.Acquire();
    auto rows = connection->Query("SELECT endpoint, kind, value, remaining FROM faults ORDER BY 1");
    while (rows.Step()) {
        out << rows.Text(0) << ' ' << rows.Text(1) << ' ' << rows.Int(2) << ' '
            << (rows.IsNull(3) ? std::string("until cleared") : "next " + rows.Text(3)) << '\n';
    }
}

std::vector<std::pair<std::string, Fault>> FaultInjector::LoadAll(Connection& connection) {
    std::vector<std::pair<std::string, Fault>> faults;
    auto rows = connection.Query("SELECT endpoint, kind, value, remaining FROM faults");
    while (rows.Step()) {
        // A row whose kind has no entry in kKinds is passed over.
        if (const auto kind = ParseKind(rows.Text(1))) {
            faults.emplace_back(rows.Text(0), Fault{*kind, rows.Int(2), !rows.IsNull(3)});
        }
    }
    return faults;
}

bool FaultInjector::UseOne(Connection& writer, const std::string& endpoint) {
    // NULL > 0 is not true in SQL, so a fault without a count is left alone and UseOne returns
    // false for it. With remaining at 1, the first call lowers it to 0, deletes the row and
    // returns true; a second call changes nothing and returns false.
    writer
        .Query("UPDATE faults SET remaining = remaining - 1 WHERE endpoint = ? AND remaining > 0",
               endpoint)
        .Run();
    if (writer.Changes() == 0) {
        return false;
    }
    writer.Query("DELETE FROM faults WHERE endpoint = ? AND remaining <= 0", endpoint).Run();
    return true;
}

}  // namespace shrine_server
