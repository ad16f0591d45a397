#pragma once
// Accounts made before names had keys get theirs at start, so that a look-alike of an old
// name counts as taken too.

#include "server/Database.h"

namespace shrine_server {

class NameKeys {
  public:
    // Gives every account without a name key its key; returns how many it gave.
    static int FillMissing(Database& database);
};

}  // namespace shrine_server
