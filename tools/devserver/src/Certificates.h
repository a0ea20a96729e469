#pragma once

#include <string>

namespace devserver {

/// PEM texts of a fresh test CA and of a server certificate it signs, for "localhost" and
/// 127.0.0.1.
struct CertificateSet {
    std::string caCertificate;
    std::string serverCertificate;
    std::string serverKey;
};

/// Generates a new set; false with `error` set when OpenSSL refuses.
bool generateCertificates(CertificateSet& out, std::string& error);

}  // namespace devserver
