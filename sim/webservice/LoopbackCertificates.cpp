/*
 * Builds a two-level certificate chain in memory: a self-signed authority, and a server
 * certificate for the loopback address signed with the authority's key. Both certificates pass the
 * same stages in order: key, basic fields, issuer name, extensions and, last, the signature, which
 * covers what was set before it. A failed OpenSSL step becomes an exception that names the stage,
 * so a caller gets the complete set of PEM texts or none.
 */
#include "sim/webservice/LoopbackCertificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace sim {

namespace certificates {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* step) {
  if (!ok)
    throw std::runtime_error(std::string("the loopback certificates could not be made: ") + step);
}

KeyPtr makeKey() {
  KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  check(key != nullptr, "key");
  return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, "extension");
  // X509_add_ext stores a copy at the end of the list (-1), so the extension made here still has
  // to be freed.
  check(X509_add_ext(certificate, extension, -1) == 1, "extension");
  X509_EXTENSION_free(extension);
}

// Leaves the issuer name, the extensions and the signature to make(), as they differ between the
// two certificates.
CertificatePtr makeCertificate(EVP_PKEY* key, const char* commonName) {
  CertificatePtr certificate(X509_new(), &X509_free);
  check(certificate != nullptr, "certificate");
  // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
  check(X509_set_version(certificate.get(), 2) == 1, "version");
  unsigned char serial[16];
  check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clears the top bit, so 0xF3 becomes 0x73. The serial number then fits 16 bytes in DER, with no
  // leading zero byte needed to keep it positive.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  check(number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())), "serial");
  BN_free(number);
  check(ASN1_TIME_set_string(X509_getm_notBefore(certificate.get()), "20200101000000Z") == 1,
        "validity");
  check(ASN1_TIME_set_string(X509_getm_notAfter(certificate.get()), "20991231235959Z") == 1,
        "validity");
  check(X509_set_pubkey(certificate.get(), key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(certificate.get());
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0) == 1,
        "name");
  return certificate;
}

std::string pemOf(X509* certificate) {
  BIO* bio = BIO_new(BIO_s_mem());
  check(bio && PEM_write_bio_X509(bio, certificate) == 1, "PEM");
  char* bytes = nullptr;
  long length = BIO_get_mem_data(bio, &bytes);
  std::string text(bytes, static_cast<size_t>(length));
  BIO_free(bio);
  return text;
}

std::string pemOf(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  // No cipher is given, so the key is written unencrypted and loads without a passphrase.
  check(bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "PEM");
  char* bytes = nullptr;
  long length = BIO_get_mem_data(bio, &bytes);
  std::string text(bytes, static_cast<size_t>(length));
  BIO_free(bio);
  return text;
}

}  // namespace certificates

LoopbackCertificates LoopbackCertificates::make() {
  using namespace certificates;
  KeyPtr authorityKey = makeKey();
  CertificatePtr authority = makeCertificate(authorityKey.get(), "Vantaline test authority");
  check(X509_set_issuer_name(authority.get(), X509_get_subject_name(authority.get())) == 1,
        "issuer");
  addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // "hash" is computed from the public key, so the key must already be set. The server's
  // "keyid:always" below copies this identifier and would fail without it.
  addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash");
  check(X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) > 0, "signature");

  KeyPtr serverKey = makeKey();
  CertificatePtr server = makeCertificate(serverKey.get(), "127.0.0.1");
  check(X509_set_issuer_name(server.get(), X509_get_subject_name(authority.get())) == 1, "issuer");
  addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE");
  addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature");
  addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
  // Clients that connect by IP address look for it in this extension, so the common name alone is
  // not enough.
  addExtension(server.get(), authority.get(), NID_subject_alt_name, "IP:127.0.0.1");
  addExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid:always");
  // Signed with the authority's key, not the server's own. That key is not part of the result, so
  // nothing more can be signed with it after the return.
  check(X509_sign(server.get(), authorityKey.get(), EVP_sha256()) > 0, "signature");

  return LoopbackCertificates{pemOf(authority.get()), pemOf(server.get()), pemOf(serverKey.get())};
}

}  // namespace sim
