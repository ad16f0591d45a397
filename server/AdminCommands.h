#pragma once
// "shrine-server admin ...": changes the same database while the server runs.

#include <ostream>
#include <string>
#include <vector>

#include "server/Database.h"

namespace shrine_server {

class AdminCommands {
  public:
    explicit AdminCommands(Database& database) : database_(database) {}

    // Runs one command line (without "admin" and the data folder); returns the exit
    // status. Usage errors go to err with the usage text.
    int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static const char* Usage();

  private:
    struct Line;
    void Maintenance(Line& line, std::ostream& out);
    void Limit(Line& line, std::ostream& out);
    void MinVersion(Line& line, std::ostream& out);
    void ReviewVersion(Line& line, std::ostream& out);
    void News(Line& line, std::ostream& out);
    void Prize(Line& line, std::ostream& out);
    void Lottery(Line& line, std::ostream& out);
    void Player(Line& line, std::ostream& out);
    void Fault(Line& line, std::ostream& out);
    void Clock(Line& line, std::ostream& out);
    void Backup(Line& line, std::ostream& out);

    int64_t Now();
    int64_t WeekTime(const std::string& when, int64_t now);
    std::string FindPlayer(const std::string& idOrName);

    Database& database_;
};

}  // namespace shrine_server
