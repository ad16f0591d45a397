#pragma once
// The weekly prize lottery: each prize's winners drawn from its entries with chances in
// proportion to units, without replacement, from the secure random source.

#include <cstdint>
#include <optional>

#include "server/Database.h"

namespace shrine_server {

class Lottery {
  public:
    // The week of the earliest prize not drawn yet, if any.
    static std::optional<int64_t> FirstUndrawnWeek(Connection& connection);
    // Whether a week that ended before now's week has undrawn prizes.
    static bool IsDue(std::optional<int64_t> firstUndrawnWeek, int64_t now);
    // Draws every undrawn prize of weeks that ended before now's week.
    static void DrawDue(Connection& writer, int64_t now);
    // Draws the undrawn prizes of the week holding weekTime; returns how many.
    static int DrawWeek(Database& database, int64_t weekTime, int64_t now);

  private:
    // False when another server drew it first.
    static bool DrawPrize(Connection& connection, int64_t prizeId, int64_t now);
};

}  // namespace shrine_server
