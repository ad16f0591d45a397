#include "tests/support/TestCertificates.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/TlsFiles.h"

namespace shrine::test {

// The same certificate authority the reference server makes for itself, in a folder of
// the test's own.
TestCertificates::TestCertificates() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shrine-tls-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("TestCertificates: mkdtemp failed");
    folder_ = pattern;
    shrine_server::TlsFiles files(folder_);
    files.EnsureCreated();
    caFile_ = files.CaCertificate().string();
    certFile_ = files.ServerCertificate().string();
    keyFile_ = files.ServerKey().string();
}

TestCertificates::~TestCertificates() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace shrine::test
