#pragma once
// A throwaway certificate authority and a loopback server certificate it signed,
// written as PEM files into a fresh temporary folder that goes away with the object.

#include <string>

#include "tests/support/TempDir.h"

namespace shrine::test {

class TestCertificates {
  public:
    TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& CaFile() const { return caFile_; }
    const std::string& CertFile() const { return certFile_; }
    const std::string& KeyFile() const { return keyFile_; }

  private:
    TempDir folder_;
    std::string caFile_;
    std::string certFile_;
    std::string keyFile_;
};

}  // namespace shrine::test
