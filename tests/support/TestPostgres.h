#pragma once
// A database of its own on the PostgreSQL cluster that ctest starts for the server tests
// (tests/support/postgres.sh, named by SHRINE_TEST_POSTGRES): made empty, dropped at the end.

#include <optional>
#include <string>

namespace shrine::test {

class TestPostgres {
  public:
    // The cluster's socket folder when the tests run on PostgreSQL.
    static std::optional<std::string> Cluster();

    explicit TestPostgres(std::string cluster);
    ~TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    // "postgresql://..." for --database.
    const std::string& Url() const { return url_; }

  private:
    std::string cluster_;
    std::string name_;
    std::string url_;
};

}  // namespace shrine::test
