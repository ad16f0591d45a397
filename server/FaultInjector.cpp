#include "server/FaultInjector.h"

#include <string_view>

namespace shrine_server {

namespace {

constexpr std::pair<std::string_view, FaultKind> kKinds[] = {
    {"code", FaultKind::Code},       {"name-error", FaultKind::NameError},
    {"status", FaultKind::Status},   {"non-json", FaultKind::NotJson},
    {"delay", FaultKind::Delay},     {"drop", FaultKind::Drop},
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
            return text.data();
        }
    }
    return "?";
}

void FaultInjector::Set(Database& database, const std::string& endpoint, Fault fault,
                        std::optional<int64_t> count) {
    auto connection = database.Acquire();
    WriteTransaction transaction(database, *connection);
    auto insert = connection->Query(
        "INSERT INTO faults (endpoint, kind, value, remaining) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (endpoint) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
        "remaining = excluded.remaining",
        endpoint, KindName(fault.kind), fault.value);
    if (count) {
        insert.Bind(4, *count);
    } else {
        insert.Bind(4, nullptr);
    }
    insert.Run();
    transaction.Commit();
}

void FaultInjector::Clear(Database& database, const std::string& endpoint) {
    auto connection = database.Acquire();
    WriteTransaction transaction(database, *connection);
    if (endpoint == "all") {
        connection->Query("DELETE FROM faults").Run();
    } else {
        connection->Query("DELETE FROM faults WHERE endpoint = ?", endpoint).Run();
    }
    transaction.Commit();
}

void FaultInjector::List(Database& database, std::ostream& out) {
    auto connection = database.Acquire();
    auto rows = connection->Query("SELECT endpoint, kind, value, remaining FROM faults ORDER BY 1");
    while (rows.Step()) {
        out << rows.Text(0) << ' ' << rows.Text(1) << ' ' << rows.Int(2) << ' '
            << (rows.IsNull(3) ? std::string("until cleared") : "next " + rows.Text(3)) << '\n';
    }
}

std::optional<Fault> FaultInjector::Take(Database& database, Connection& connection,
                                         const std::string& endpoint) {
    std::optional<Fault> fault;
    bool counted = false;
    {
        auto row = connection.Query("SELECT kind, value, remaining FROM faults WHERE endpoint = ?",
                                    endpoint);
        if (!row.Step()) {
            return std::nullopt;
        }
        const auto kind = ParseKind(row.Text(0));
        if (!kind) {
            return std::nullopt;
        }
        fault = Fault{*kind, row.Int(1)};
        counted = !row.IsNull(2);
    }
    if (!counted) {
        return fault;
    }
    WriteTransaction transaction(database, connection);
    connection
        .Query("UPDATE faults SET remaining = remaining - 1 WHERE endpoint = ? AND remaining > 0",
               endpoint)
        .Run();
    if (connection.Changes() == 0) {
        return std::nullopt;  // parallel requests used the last ones up
    }
    connection.Query("DELETE FROM faults WHERE endpoint = ? AND remaining <= 0", endpoint).Run();
    transaction.Commit();
    return fault;
}

}  // namespace shrine_server
