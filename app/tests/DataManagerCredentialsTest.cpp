/*
 * Checks how the data manager gets the id and the encryption key of a user's database from the
 * keychain. For a cloud user the id is the identity token's username without hyphens, and the key
 * is the hex HMAC-SHA256 of that id, keyed by the token's client_id; a stored offline id and salt
 * go before the token. userConfiguration() uses the same pair, with the id naming the file, and
 * gives nothing where the credentials are missing. The HMAC helper and the reading of claims are
 * checked on their own first.
 */
#include "base/Hmac.h"
#include "data/JSONWebToken.h"
#include "platform/foundation/Crypto.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Keychain;
using vantaline::Authentication;
using vantaline::hmacSHA256Hex;

class DataManagerCredentialsTest : public DataTest {
 protected:
  static void storeToken(const std::string& token) {
    ASSERT_TRUE(Keychain::setString(token, Authentication::keychainService(), "idToken"));
  }
};

TEST(HmacTest, KnownDigestAndWholeUtf8Bytes) {
  // RFC 4231, test case 2.
  EXPECT_EQ(hmacSHA256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // Text outside ASCII is hashed with all of its bytes, not one byte per character.
  const std::string key = "cl\xC3\xA9";          // "clé": 3 characters, 4 bytes
  const std::string message = "\xE2\x9C\x93ok";  // 3 characters, 5 bytes
  EXPECT_EQ(hmacSHA256Hex(key, message),
            platform::Crypto::hmacSha256(platform::Data::fromString(key),
                                         platform::Data::fromString(message))
                .hex());
  // One byte per character would hash three bytes of each text, the ones given here, and so
  // produce this digest.
  EXPECT_NE(hmacSHA256Hex(key, message), hmacSHA256Hex("cl\xC3", "\xE2\x9C\x93"));
}

TEST(JSONWebTokenTest, ClaimsAreReadWithoutTheSignature) {
  auto claims = vantaline::JSONWebToken::claims(identityToken(R"({"username":"a-b","n":1})"));
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->get("username"), platform::Value("a-b"));
  // Claims need three parts between dots with a base64url JSON object in the middle; "[1,2]" is
  // sound JSON but an array, so it fails too.
  for (const std::string& bad :
       {std::string(""), std::string("abc"), std::string("a.b"), std::string("a.!!.c"),
        std::string("a.b.c.d"), "x." + platform::Base64::encodeURL(std::string("[1,2]")) + ".s",
        "x." + platform::Base64::encodeURL(std::string("{no json")) + ".s"})
    EXPECT_FALSE(vantaline::JSONWebToken::claims(bad)) << bad;
}

TEST_F(DataManagerCredentialsTest, CloudCredentialsComeFromTheIdentityToken) {
  storeToken(identityToken(R"({"username":"4f2a-77-b1c9","client_id":"client-1"})"));
  auto credentials = manager().userDatabaseCredentials();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->userId, "4f2a77b1c9");
  EXPECT_EQ(credentials->encryptionKey.toString(), hmacSHA256Hex("client-1", "4f2a77b1c9"));
  // The key is the digest's 64 lower-case hex characters as text, not its 32 raw bytes.
  ASSERT_EQ(credentials->encryptionKey.size(), 64u);
  for (uint8_t byte : credentials->encryptionKey)
    EXPECT_TRUE((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f')) << int(byte);

  auto configuration = manager().userConfiguration();
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->fileURL, userFile("4f2a77b1c9"));
  EXPECT_EQ(configuration->encryptionKey->vector(), credentials->encryptionKey.vector());
  EXPECT_EQ(configuration->schemaVersion, 542u);
}

TEST_F(DataManagerCredentialsTest, TheOfflineUserComesFirstAndNeedsHisSalt) {
  storeToken(identityToken(R"({"username":"cloud","client_id":"client-1"})"));
  ASSERT_TRUE(Authentication::saveOfflineCredentials("0123456789abcdef0123456789abcdef", "salt"));
  auto credentials = manager().userDatabaseCredentials();
  ASSERT_TRUE(credentials);
  EXPECT_EQ(credentials->userId, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(credentials->encryptionKey.toString(),
            hmacSHA256Hex("salt", "0123456789abcdef0123456789abcdef"));

  // Id and salt are stored and removed together; an id left without its salt opens nothing.
  Authentication::removeOfflineCredentials();
  EXPECT_FALSE(Authentication::idTokenOffline());
  EXPECT_FALSE(Authentication::saltKeyOffline());
  // Puts back the id alone: with no salt there is nothing to key the HMAC with.
  ASSERT_TRUE(Keychain::setString("0123", Authentication::keychainService(), "idTokenOffline"));
  EXPECT_FALSE(manager().userDatabaseCredentials());
}

TEST_F(DataManagerCredentialsTest, TokensThatGiveNoCredentials) {
  // A username of hyphens alone leaves no id once they are taken out. The id becomes part of the
  // file's path, so "../x" and "a/b" would point away from the user's own place and are refused.
  const std::pair<const char*, std::string> cases[] = {
      {"no token", ""},
      {"not a token", "garbage"},
      {"no client_id", identityToken(R"({"username":"u"})")},
      {"no username", identityToken(R"({"client_id":"c"})")},
      {"username not text", identityToken(R"({"username":5,"client_id":"c"})")},
      {"client_id not text", identityToken(R"({"username":"u","client_id":true})")},
      {"username only hyphens", identityToken(R"({"username":"--","client_id":"c"})")},
      {"username leaves the folder", identityToken(R"({"username":"../x","client_id":"c"})")},
      {"username with a slash", identityToken(R"({"username":"a/b","client_id":"c"})")},
  };
  for (const auto& [name, token] : cases) {
    SCOPED_TRACE(name);
    // An empty entry means that the item is absent from the keychain, not that an empty text is
    // stored.
    if (token.empty())
      ASSERT_TRUE(Keychain::remove(Authentication::keychainService(), "idToken"));
    else
      storeToken(token);
    EXPECT_FALSE(manager().userDatabaseCredentials());
    EXPECT_FALSE(manager().userConfiguration());
  }
}

}  // namespace
}  // namespace apptest
