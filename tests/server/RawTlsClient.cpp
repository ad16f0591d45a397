/*
 * Opens a TLS connection to a server on this machine and exchanges bytes with it exactly as a test
 * wrote them. The constructor connects and checks the certificate, and its outcome is read through
 * Connected before anything is sent. Bytes read but not yet used gather in one buffer shared by
 * Receive and ClosedWithin, so waiting for a close loses no reply that arrives meanwhile.
 * PostRequest builds the text that Send writes.
 */
#include "RawTlsClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shrine::test {

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return -1;
}

RawTlsClient::RawTlsClient(int port, const std::filesystem::path& caFile,
                           const std::string& verifyAs)
    : context_(SSL_CTX_new(TLS_client_method())) {
    SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    fd_ = ConnectLoopback(port);
    ssl_ = SSL_new(context_);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    // The name is tried as an IP address first and taken as a host name if it does not parse as
    // one, because certificates list the two separately and OpenSSL checks them by different
    // rules.
    if (!verifyAs.empty() && X509_VERIFY_PARAM_set1_ip_asc(param, verifyAs.c_str()) != 1) {
        X509_VERIFY_PARAM_set1_host(param, verifyAs.c_str(), 0);
    }
    SSL_set_fd(ssl_, fd_);
    // True once the handshake is complete, which with SSL_VERIFY_PEER includes the certificate
    // check.
    connected_ = fd_ >= 0 && SSL_connect(ssl_) == 1;
}

RawTlsClient::~RawTlsClient() {
    // SSL_set_fd leaves the socket's ownership with the caller, so it is closed separately.
    SSL_free(ssl_);
    if (fd_ >= 0) {
        ::close(fd_);
    }
    SSL_CTX_free(context_);
}

bool RawTlsClient::Send(const std::string& bytes) {
    return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
           static_cast<int>(bytes.size());
}

std::pair<std::string, std::string> RawTlsClient::Receive() {
    for (;;) {
        const size_t headEnd = in_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const size_t lengthAt = in_.find("Content-Length: ");
            // The 16 is the length of "Content-Length: ". A header found past the head belongs to
            // a body or a later reply, and the length is then 0.
            const size_t length = lengthAt < headEnd ? std::stoul(in_.substr(lengthAt + 16)) : 0;
            // With the head ending at 40 and a length of 10, 54 bytes are needed, 4 of them for
            // the blank line. Whatever follows stays buffered for the next call.
            if (in_.size() >= headEnd + 4 + length) {
                std::pair<std::string, std::string> reply{in_.substr(0, in_.find("\r\n")),
                                                          in_.substr(headEnd + 4, length)};
                head_ = in_.substr(0, headEnd + 2);
                in_.erase(0, headEnd + 4 + length);
                return reply;
            }
        }
        char buffer[4096];
        const int got = SSL_read(ssl_, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        in_.append(buffer, static_cast<size_t>(got));
    }
}

bool RawTlsClient::ClosedWithin(std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    // Without this, SSL_read could block past the deadline on a TLS record that has arrived only
    // in part.
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    bool closed = false;
    while (!closed) {
        // Worked out anew in each round, so incoming data does not extend the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        const int got = SSL_read(ssl_, buffer, sizeof buffer);
        if (got > 0) {
            in_.append(buffer, static_cast<size_t>(got));  // kept for Receive
        } else {
            // WANT_READ means that no application data is complete yet and the connection is still
            // open; any other result ends the wait as closed.
            closed = SSL_get_error(ssl_, got) != SSL_ERROR_WANT_READ;
        }
    }
    ::fcntl(fd_, F_SETFL, flags);
    return closed;
}

std::string RawTlsClient::PeerFingerprint() const {
    // This call takes a reference of its own, hence the X509_free below, which accepts null.
    // Without a certificate the result is empty.
    X509* certificate = SSL_get1_peer_certificate(ssl_);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::string hex;
    if (certificate && X509_digest(certificate, EVP_sha256(), digest, &length) == 1) {
        static constexpr char kHex[] = "0123456789abcdef";
        for (unsigned int i = 0; i < length; ++i) {
            // High half first, so the byte 0xa7 becomes "a7" and the 32 bytes of SHA-256 become 64
            // characters.
            hex += kHex[digest[i] >> 4];
            hex += kHex[digest[i] & 15];
        }
    }
    X509_free(certificate);
    return hex;
}

std::string PostRequest(const std::string& path, const std::string& body,
                        const std::string& extra) {
    // The extra text goes in unchanged, so each line in it must bring its own "\r\n".
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace shrine::test
