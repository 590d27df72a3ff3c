// LoopbackCertificates: a certificate authority and a server certificate for 127.0.0.1 signed by
// it, made fresh (new P-256 keys) each time, for TLS runs of the stand-in. Nothing is stored: the
// caller writes the PEM texts where it needs them. Valid from 2020 to 2099, so no clock is read.
#pragma once

#include <string>

namespace sim {

struct LoopbackCertificates {
  std::string authorityCertificatePem;
  std::string serverCertificatePem;
  std::string serverPrivateKeyPem;

  // Throws std::runtime_error when OpenSSL refuses a step.
  static LoopbackCertificates make();
};

}  // namespace sim
