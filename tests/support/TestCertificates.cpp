#include "tests/support/TestCertificates.h"

#include "server/TlsFiles.h"

namespace shrine::test {

// The same certificate authority the reference server makes for itself, in a folder of
// the test's own.
TestCertificates::TestCertificates() {
    shrine_server::TlsFiles files(folder_.Path());
    files.EnsureCreated();
    caFile_ = files.CaCertificate().string();
    certFile_ = files.ServerCertificate().string();
    keyFile_ = files.ServerKey().string();
}

}  // namespace shrine::test
