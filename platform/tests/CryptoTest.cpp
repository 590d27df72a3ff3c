#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/foundation/Crypto.h"

using platform::Crypto;
using platform::CryptoErrorCode;
using platform::Data;

namespace {

Data hex(std::string_view text) {
  auto data = Data::fromHex(text);
  EXPECT_TRUE(data.has_value()) << text;
  return data.value_or(Data());
}

int64_t codeOf(CryptoErrorCode code) {
  return static_cast<int64_t>(code);
}

}  // namespace

TEST(Crypto, DigestsMatchPublishedVectors) {
  struct Case {
    std::string input;
    std::string md5;
    std::string sha256;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Non-ASCII text is hashed as its UTF-8 bytes.
      {"Gr\xC3\xBC\xC3\x9F"
       "e, \xE4\xB8\x96\xE7\x95\x8C",
       "3f09d838cd485bfad6c29ac11286f1ac",
       "49837434716aa6f6917104cbba82bd5b8e82a970ddc5bfef7bcc45e3d6ea60b6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Crypto::md5(c.input).hex(), c.md5);
    EXPECT_EQ(Crypto::sha256(c.input).hex(), c.sha256);
    EXPECT_EQ(Crypto::md5(Data::fromString(c.input)).hex(), c.md5);
    EXPECT_EQ(Crypto::sha256(Data::fromString(c.input)).hex(), c.sha256);
  }
}

TEST(Crypto, HmacSha256MatchesRfc4231) {
  // Test case 1: key 0x0b * 20, "Hi There".
  EXPECT_EQ(Crypto::hmacSha256(Data(20, 0x0b), Data::fromString("Hi There")).hex(),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  // Test case 2: a text key.
  EXPECT_EQ(Crypto::hmacSha256("Jefe", "what do ya want for nothing?").hex(),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // Test case 6: a key longer than the block (131 bytes of 0xaa) is hashed first.
  EXPECT_EQ(
      Crypto::hmacSha256(Data(131, 0xaa),
                         Data::fromString("Test Using Larger Than Block-Size Key - Hash Key First"))
          .hex(),
      "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Crypto, HmacOverNonAsciiTextUsesUtf8Bytes) {
  // 6 characters but 9 bytes of key, 10 characters but 15 bytes of message.
  const std::string key = "cl\xC3\xA9 \xF0\x9F\x94\x91";
  const std::string message =
      "Gr\xC3\xBC\xC3\x9F"
      "e, \xE4\xB8\x96\xE7\x95\x8C";
  const std::string expected = "9fc58b66e5dcfaf6d26f7f85bf5db4a7981b9c6c51a47be1b3026b87209e8363";
  EXPECT_EQ(Crypto::hmacSha256(key, message).hex(), expected);
  EXPECT_EQ(Crypto::hmacSha256(Data::fromString(key), Data::fromString(message)).hex(), expected);
}

TEST(Crypto, GcmOpensPublishedVectorsLaidOutAsNonceCiphertextTag) {
  const Data key(32, 0);
  // AES-256-GCM, zero key and zero nonce: 16 zero bytes, and the empty message.
  auto block = Crypto::aes256GcmOpen(key, hex("000000000000000000000000"
                                              "cea7403d4d606b6e074ec5d3baf39d18"
                                              "d0d1c8a799996bf0265b98b5d48ab919"));
  ASSERT_TRUE(block.has_value()) << block.error();
  EXPECT_EQ(*block, Data(16, 0));

  auto empty = Crypto::aes256GcmOpen(key, hex("000000000000000000000000"
                                              "530f8afbc74536b9a963b4f1c4cb738b"));
  ASSERT_TRUE(empty.has_value()) << empty.error();
  EXPECT_TRUE(empty->empty());
}

class GcmTest : public ::testing::Test {
 protected:
  const Data key = Crypto::randomBytes(32);
  const Data plaintext = Data::fromString("resting heart rate 58 bpm");
  const Data aad = Data::fromString("record-17");
};

TEST_F(GcmTest, RoundTripsWithAFreshNonceEachTime) {
  for (const Data& message : {plaintext, Data(), Data(1000, 0x5a)}) {
    auto sealed = Crypto::aes256GcmSeal(key, message, aad);
    ASSERT_TRUE(sealed.has_value()) << sealed.error();
    EXPECT_EQ(sealed->size(), 12 + message.size() + 16);
    auto opened = Crypto::aes256GcmOpen(key, *sealed, aad);
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(*opened, message);
  }
  auto a = Crypto::aes256GcmSeal(key, plaintext, aad);
  auto b = Crypto::aes256GcmSeal(key, plaintext, aad);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->slice(0, 12), b->slice(0, 12));
  EXPECT_NE(*a, *b);
}

TEST_F(GcmTest, EveryAlteredByteIsRefused) {
  auto sealed = Crypto::aes256GcmSeal(key, plaintext, aad);
  ASSERT_TRUE(sealed.has_value());
  // Nonce, ciphertext and tag alike.
  for (size_t i = 0; i < sealed->size(); ++i) {
    Data altered = *sealed;
    altered[i] ^= 0x01;
    auto opened = Crypto::aes256GcmOpen(key, altered, aad);
    ASSERT_FALSE(opened.has_value()) << "byte " << i;
    EXPECT_EQ(opened.error().domain(), platform::CryptoErrorDomain);
    EXPECT_EQ(opened.error().code(), codeOf(CryptoErrorCode::AuthenticationFailed));
  }
}

TEST_F(GcmTest, WrongKeyAadOrLengthIsRefused) {
  auto sealed = Crypto::aes256GcmSeal(key, plaintext, aad);
  ASSERT_TRUE(sealed.has_value());
  Data otherKey = key;
  otherKey[31] ^= 0x80;

  struct Case {
    const char* name;
    Data key;
    Data sealed;
    Data aad;
    CryptoErrorCode code;
  };
  const Case cases[] = {
      {"wrong key", otherKey, *sealed, aad, CryptoErrorCode::AuthenticationFailed},
      {"wrong aad", key, *sealed, Data::fromString("record-18"),
       CryptoErrorCode::AuthenticationFailed},
      {"missing aad", key, *sealed, Data(), CryptoErrorCode::AuthenticationFailed},
      {"last byte cut", key, *sealed->slice(0, sealed->size() - 1), aad,
       CryptoErrorCode::AuthenticationFailed},
      {"byte appended", key,
       [&] {
         Data d = *sealed;
         d.append(0);
         return d;
       }(),
       aad, CryptoErrorCode::AuthenticationFailed},
      {"shorter than nonce and tag", key, *sealed->slice(0, 27), aad,
       CryptoErrorCode::InvalidInput},
      {"empty", key, Data(), aad, CryptoErrorCode::InvalidInput},
      {"short key", *key.slice(0, 16), *sealed, aad, CryptoErrorCode::InvalidKeyLength},
      {"empty key", Data(), *sealed, aad, CryptoErrorCode::InvalidKeyLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto opened = Crypto::aes256GcmOpen(c.key, c.sealed, c.aad);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().code(), codeOf(c.code));
  }

  auto shortKey = Crypto::aes256GcmSeal(Data(31, 1), plaintext);
  ASSERT_FALSE(shortKey.has_value());
  EXPECT_EQ(shortKey.error().code(), codeOf(CryptoErrorCode::InvalidKeyLength));
}

TEST(Crypto, RandomBytesHaveTheAskedLengthAndDiffer) {
  EXPECT_TRUE(Crypto::randomBytes(0).empty());
  std::set<Data> seen;
  for (int i = 0; i < 16; ++i) {
    Data bytes = Crypto::randomBytes(32);
    ASSERT_EQ(bytes.size(), 32u);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 16u);
}

TEST(Crypto, ConstantTimeEquals) {
  struct Case {
    Data a;
    Data b;
    bool equal;
  };
  const Case cases[] = {
      {Data(), Data(), true},
      {Data{1, 2, 3}, Data{1, 2, 3}, true},
      {Data{1, 2, 3}, Data{1, 2, 4}, false},
      {Data{0, 2, 3}, Data{1, 2, 3}, false},
      {Data{1, 2, 3}, Data{1, 2}, false},
      {Data(), Data{0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crypto::constantTimeEquals(c.a, c.b), c.equal) << c.a.hex() << " vs " << c.b.hex();
  }
}
