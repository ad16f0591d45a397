/*
 * Gives a test an empty PostgreSQL database under a name of its own. The constructor connects to
 * the cluster's "postgres" database to create it, and the destructor goes back the same way to
 * drop it.
 */
#include "tests/support/TestPostgres.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "server/PostgresDatabase.h"

namespace shrine::test {

namespace {

std::string UrlOf(const std::string& cluster, const std::string& database) {
    return "postgresql:///" + database + "?host=" + cluster + "&user=shrine";
}

}  // namespace

std::optional<std::string> TestPostgres::Cluster() {
    const char* cluster = std::getenv("SHRINE_TEST_POSTGRES");
    if (!cluster || !*cluster) {
        return std::nullopt;
    }
    return cluster;
}

TestPostgres::TestPostgres(std::string cluster) : cluster_(std::move(cluster)) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs on the same cluster apart, the counter instances within
    // one process. Lower-case letters, digits and underscores need no quoting in the SQL.
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    url_ = UrlOf(cluster_, name_);
    shrine_server::PostgresConnection(UrlOf(cluster_, "postgres"))
        .Execute("CREATE DATABASE " + name_);
}

TestPostgres::~TestPostgres() {
    try {
        // A database cannot be dropped from a session connected to it, hence "postgres" here.
        // FORCE ends sessions still open on it, which would make the drop fail.
        shrine_server::PostgresConnection(UrlOf(cluster_, "postgres"))
            .Execute("DROP DATABASE " + name_ + " WITH (FORCE)");
    } catch (const shrine_server::DatabaseError&) {
        // The cluster goes at the end of the run anyway.
    }
}

}  // namespace shrine::test
