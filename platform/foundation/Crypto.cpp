/*
 * Computes digests and HMACs, seals and opens AES-256-GCM boxes and draws random bytes, with
 * OpenSSL doing the cryptography. The hash and HMAC overloads reduce their arguments to pointer
 * and length and share two helpers, which throw when OpenSSL fails. Sealing and opening answer a
 * Result instead, and both feed the associated data first and the text second through the same
 * chunked helpers. Nothing is kept between calls: digest and cipher contexts are made per call and
 * released by unique_ptr, also on early returns.
 */
#include "platform/foundation/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {

namespace {

// EVP takes int lengths; longer inputs are fed in pieces of this size.
constexpr size_t kChunk = size_t{1} << 30;

const uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// A valid pointer even for an empty buffer: some EVP calls reject null with length 0.
const uint8_t* pointerOf(const uint8_t* p) {
  // Static, so the address stays valid after the function returns.
  static const uint8_t empty = 0;
  return p ? p : &empty;
}

Data digest(const EVP_MD* md, const uint8_t* bytes, size_t length) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Data out(static_cast<size_t>(EVP_MD_get_size(md)));
  unsigned int outLength = 0;
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
  // A length of 2^30 + 5 is fed as 2^30 bytes and then 5. For empty input the loop does not run,
  // so a null pointer never reaches EVP and the result is the digest of the empty message.
  for (size_t done = 0; ok && done < length; done += kChunk)
    ok = EVP_DigestUpdate(ctx.get(), bytes + done, std::min(kChunk, length - done)) == 1;
  ok = ok && EVP_DigestFinal_ex(ctx.get(), out.mutableBytes(), &outLength) == 1;
  if (!ok || outLength != out.size())
    throw Exception("CryptoException", "digest failed");
  return out;
}

Data hmac(const uint8_t* key, size_t keyLength, const uint8_t* message, size_t messageLength) {
  // Sized for the largest digest OpenSSL has, then cut to the length HMAC() reports, which is 32
  // for SHA-256.
  Data out(EVP_MAX_MD_SIZE);
  unsigned int outLength = 0;
  // HMAC() takes an int key length; a key longer than the block is hashed first by HMAC anyway,
  // so a huge key is reduced the same way here.
  Data longKey;
  if (keyLength > INT_MAX) {
    longKey = digest(EVP_sha256(), key, keyLength);
    // From here key points into longKey, which is declared outside this block so that its bytes
    // are still alive when HMAC() reads them.
    key = longKey.bytes();
    keyLength = longKey.size();
  }
  if (!HMAC(EVP_sha256(), pointerOf(key), static_cast<int>(keyLength), pointerOf(message),
            messageLength, out.mutableBytes(), &outLength))
    throw Exception("CryptoException", "HMAC failed");
  out.resize(outLength);
  return out;
}

Unexpected cryptoError(CryptoErrorCode code, std::string description) {
  return fail(CryptoErrorDomain, static_cast<int64_t>(code), std::move(description));
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs EVP_CipherUpdate over input in pieces, writing to out (which has room for input.size()).
bool cipherUpdate(EVP_CIPHER_CTX* ctx, const uint8_t* in, size_t length, uint8_t* out) {
  for (size_t done = 0; done < length; done += kChunk) {
    int piece = static_cast<int>(std::min(kChunk, length - done));
    int written = 0;
    // GCM gives out as many bytes as it takes in, so a different count is treated as failure; the
    // offset of the next piece in out relies on it.
    if (EVP_CipherUpdate(ctx, out + done, &written, in + done, piece) != 1 || written != piece)
      return false;
  }
  return true;
}

// A null output pointer tells EVP that the bytes are associated data: authenticated but not
// encrypted. They have to be fed before any text. Empty associated data makes no call at all.
bool addAad(EVP_CIPHER_CTX* ctx, const Data& aad) {
  for (size_t done = 0; done < aad.size(); done += kChunk) {
    int written = 0;
    int piece = static_cast<int>(std::min(kChunk, aad.size() - done));
    if (EVP_CipherUpdate(ctx, nullptr, &written, aad.bytes() + done, piece) != 1)
      return false;
  }
  return true;
}

}  // namespace

Data Crypto::md5(const Data& data) {
  return digest(EVP_md5(), data.bytes(), data.size());
}
Data Crypto::md5(std::string_view text) {
  return digest(EVP_md5(), bytesOf(text), text.size());
}
Data Crypto::sha256(const Data& data) {
  return digest(EVP_sha256(), data.bytes(), data.size());
}
Data Crypto::sha256(std::string_view text) {
  return digest(EVP_sha256(), bytesOf(text), text.size());
}
Data Crypto::hmacSha256(const Data& key, const Data& message) {
  return hmac(key.bytes(), key.size(), message.bytes(), message.size());
}
Data Crypto::hmacSha256(std::string_view key, std::string_view message) {
  return hmac(bytesOf(key), key.size(), bytesOf(message), message.size());
}

Result<Data> Crypto::aes256GcmSeal(const Data& key, const Data& plaintext, const Data& aad) {
  if (key.size() != kAesKeyLength)
    return cryptoError(CryptoErrorCode::InvalidKeyLength, "AES-256 needs a 32-byte key");
  Data nonce(kGcmNonceLength);
  // GCM loses its protection if a nonce repeats under one key, so each seal draws a new one and
  // gives up when it cannot.
  if (RAND_bytes(nonce.mutableBytes(), static_cast<int>(nonce.size())) != 1)
    return cryptoError(CryptoErrorCode::RandomUnavailable, "no secure random bytes for the nonce");

  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Data sealed = nonce;
  // Resizing may move the buffer, so body is taken only afterwards. A 5-byte plaintext gives 12 +
  // 5 + 16 = 33 bytes, with the ciphertext at offset 12 and the tag at 17.
  sealed.resize(kGcmNonceLength + plaintext.size() + kGcmTagLength);
  uint8_t* body = sealed.mutableBytes() + kGcmNonceLength;
  int finalLength = 0;
  // The order matters: choose the cipher, set the nonce length, then give key and nonce,
  // associated data, text, and finish. The tag exists only after the final call. The && chain
  // stops at the first step that fails.
  bool ok = ctx &&
            EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonceLength, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes(), nonce.bytes()) == 1 &&
            addAad(ctx.get(), aad) &&
            cipherUpdate(ctx.get(), plaintext.bytes(), plaintext.size(), body) &&
            EVP_EncryptFinal_ex(ctx.get(), body + plaintext.size(), &finalLength) == 1 &&
            finalLength == 0 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagLength,
                                body + plaintext.size()) == 1;
  if (!ok)
    return cryptoError(CryptoErrorCode::Internal, "AES-GCM encryption failed");
  return sealed;
}

Result<Data> Crypto::aes256GcmOpen(const Data& key, const Data& sealed, const Data& aad) {
  if (key.size() != kAesKeyLength)
    return cryptoError(CryptoErrorCode::InvalidKeyLength, "AES-256 needs a 32-byte key");
  // 28 bytes is the least that passes and stands for an empty plaintext. The check also keeps the
  // subtraction below from wrapping around.
  if (sealed.size() < kGcmNonceLength + kGcmTagLength)
    return cryptoError(CryptoErrorCode::InvalidInput, "sealed data is too short");

  const size_t bodyLength = sealed.size() - kGcmNonceLength - kGcmTagLength;
  const uint8_t* nonce = sealed.bytes();
  const uint8_t* body = nonce + kGcmNonceLength;
  // The tag is copied: the ctrl call takes a non-const pointer.
  Data tag(body + bodyLength, kGcmTagLength);

  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Data plaintext(bodyLength);
  // Mirrors the order used for sealing, except that the expected tag is handed over before the
  // final call, which compares it. Success here does not yet mean that the plaintext is genuine.
  bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonceLength, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes(), nonce) == 1 &&
      addAad(ctx.get(), aad) &&
      cipherUpdate(ctx.get(), body, bodyLength, plaintext.mutableBytes()) &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagLength, tag.mutableBytes()) == 1;
  if (!ok)
    return cryptoError(CryptoErrorCode::Internal, "AES-GCM decryption failed");
  int finalLength = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), plaintext.mutableBytes() + bodyLength, &finalLength) != 1 ||
      finalLength != 0) {
    // Never hand out what was decrypted before the tag check failed.
    OPENSSL_cleanse(plaintext.mutableBytes(), plaintext.size());
    return cryptoError(CryptoErrorCode::AuthenticationFailed, "sealed data failed authentication");
  }
  return plaintext;
}

// Asking for 0 bytes gives an empty buffer without calling the generator.
Data Crypto::randomBytes(size_t n) {
  Data out(n);
  for (size_t done = 0; done < n; done += kChunk) {
    int piece = static_cast<int>(std::min(kChunk, n - done));
    if (RAND_bytes(out.mutableBytes() + done, piece) != 1)
      throw Exception("CryptoException", "the secure random generator failed");
  }
  return out;
}

bool Crypto::constantTimeEquals(const Data& a, const Data& b) {
  if (a.size() != b.size())
    return false;
  // An empty buffer may have a null data pointer, so two empty buffers are answered as equal
  // without reaching CRYPTO_memcmp.
  if (a.empty())
    return true;
  return CRYPTO_memcmp(a.bytes(), b.bytes(), a.size()) == 0;
}

}  // namespace platform
