#pragma once
// The weekly prize lottery: each prize's winners drawn from its entries with chances in
// proportion to units, without replacement, from a seed out of the secure random source.
// Each draw records its seed and the entries it drew from, so it can be drawn again later
// and compared with what was stored.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
    // Draws the week's drawn prizes again from their records and compares the winners and
    // the entries with the stored ones; writes a line per prize, true when all match.
    static bool VerifyWeek(Connection& connection, int64_t weekTime, std::ostream& out);

    struct Entrant {
        std::string accountId;
        int64_t units;
        bool operator==(const Entrant&) const = default;
    };
    // The winners' account ids, in the order drawn: at most one win per entrant.
    static std::vector<std::string> Pick(const std::string& seed,
                                         const std::vector<Entrant>& entrants, int64_t winners);

  private:
    // False when another server drew it first.
    static bool DrawPrize(Connection& connection, int64_t prizeId, int64_t now);
};

}  // namespace shrine_server
