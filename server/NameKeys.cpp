/*
 * Computes both look-alike keys for the accounts whose name_key is still NULL and stores them
 * within the same Write call.
 */
#include "server/NameKeys.h"

#include <string>
#include <utility>
#include <vector>

#include "server/NameRules.h"

namespace shrine_server {

int NameKeys::FillMissing(Database& database) {
    return database.Write([](Connection& db) {
        // Collected first, so the reading cursor is gone before the updates start. Local to the
        // lambda, so a repeated run starts with an empty list.
        std::vector<std::pair<std::string, std::string>> missing;
        {
            auto rows = db.Query("SELECT id, name FROM accounts WHERE name_key IS NULL");
            while (rows.Step()) {
                missing.emplace_back(rows.Text(0), rows.Text(1));
            }
        }
        for (const auto& [id, name] : missing) {
            const NameRules::Looks looks = NameRules::Key(name);
            db.Query("UPDATE accounts SET name_key = ?, name_capitals_key = ? WHERE id = ?",
                     looks.small, looks.capitals, id)
                .Run();
        }
        return static_cast<int>(missing.size());
    });
}

}  // namespace shrine_server
