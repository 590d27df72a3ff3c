// Crypto: hashes, message authentication, authenticated encryption and secure random bytes.
// Text overloads hash the text's UTF-8 bytes exactly as they are held (never a character count
// or a re-encoding). AES-256-GCM sealed boxes are laid out as nonce (12 bytes) || ciphertext ||
// tag (16 bytes); opening checks the tag before anything is returned, so a wrong key, a cut or a
// changed byte is an error and never yields plaintext.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform {

inline constexpr const char* CryptoErrorDomain = "PlatformCryptoErrorDomain";

enum class CryptoErrorCode : int64_t {
  InvalidKeyLength = 1,      // a key that is not 32 bytes
  InvalidInput = 2,          // a sealed box too short to hold nonce and tag
  AuthenticationFailed = 3,  // wrong key, wrong associated data, or altered bytes
  RandomUnavailable = 4,     // the secure random generator failed
  Internal = 5,              // the crypto library refused an operation
};

class Crypto {
 public:
  static constexpr size_t kAesKeyLength = 32;
  static constexpr size_t kGcmNonceLength = 12;
  static constexpr size_t kGcmTagLength = 16;

  static Data md5(const Data& data);
  static Data md5(std::string_view text);
  static Data sha256(const Data& data);
  static Data sha256(std::string_view text);
  static Data hmacSha256(const Data& key, const Data& message);
  static Data hmacSha256(std::string_view key, std::string_view message);

  // Encrypts with a fresh random nonce. Fails on a key that is not 32 bytes or when no secure
  // random bytes can be had.
  static Result<Data> aes256GcmSeal(const Data& key,
                                    const Data& plaintext,
                                    const Data& aad = Data());
  // Verifies and decrypts a box made by aes256GcmSeal with the same key and associated data.
  static Result<Data> aes256GcmOpen(const Data& key, const Data& sealed, const Data& aad = Data());

  // n bytes from the operating system's secure generator. Throws
  // Exception("CryptoException", ...) when the generator fails: predictable bytes are never
  // returned in their place.
  static Data randomBytes(size_t n);

  // Compares in time that depends only on the lengths, never on where the bytes differ.
  // Buffers of different lengths are unequal.
  static bool constantTimeEquals(const Data& a, const Data& b);
};

}  // namespace platform
