#pragma once
// Faults that tests and developers set per endpoint through the admin command, so the
// game's every error path can be produced on purpose.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"

namespace shrine_server {

enum class FaultKind { Code, NameError, Status, NotJson, Delay, Drop };

struct Fault {
    FaultKind kind;
    int64_t value;
    // For the next N requests rather than until cleared.
    bool counted = false;
};

class FaultInjector {
  public:
    static std::optional<FaultKind> ParseKind(const std::string& name);
    static const char* KindName(FaultKind kind);

    // count empty: until cleared.
    static void Set(Database& database, const std::string& endpoint, Fault fault,
                    std::optional<int64_t> count);
    // endpoint "all" clears every fault.
    static void Clear(Database& database, const std::string& endpoint);
    static void List(Database& database, std::ostream& out);

    // Every fault set, by endpoint.
    static std::vector<std::pair<std::string, Fault>> LoadAll(Connection& connection);
    // Uses up one request of a counted fault; false when parallel requests took the last.
    static bool UseOne(Connection& writer, const std::string& endpoint);
};

}  // namespace shrine_server
