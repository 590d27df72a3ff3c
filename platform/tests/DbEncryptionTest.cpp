#include <gtest/gtest.h>

#include <fstream>

#include "DbTestSupport.h"

using namespace dbtest;
using platform::Data;

namespace {

class DbEncryptionTest : public DbTest {
 protected:
  static Data key(uint8_t fill) { return Data(64, fill); }
  static std::string head(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string s(16, '\0');
    in.read(s.data(), 16);
    return s;
  }
};

TEST_F(DbEncryptionTest, AWrongKeyIsReportedAndTheFileIsLeftAlone) {
  auto c = config("user.sqlite");
  c.encryptionKey = key(0x41);
  {
    auto database = open(c);
    ASSERT_TRUE(database);
    Reading r(1, 120);
    ASSERT_TRUE(database->write([&] { database->add(r); }));
  }
  EXPECT_NE(head(c.fileURL), std::string("SQLite format 3\0", 16)) << "the file is encrypted";
  auto size = std::filesystem::file_size(c.fileURL);

  auto wrong = c;
  wrong.encryptionKey = key(0x42);
  auto noKey = c;
  noKey.encryptionKey.reset();
  for (const auto& attempt : {wrong, noKey}) {
    auto result = db::Database::open(attempt);
    ASSERT_FALSE(result);
    EXPECT_EQ(db::errorCode(result.error()), db::ErrorCode::wrongKeyOrNotADatabase);
    EXPECT_TRUE(db::isUnusableFile(result.error()));
    EXPECT_FALSE(db::isTransient(result.error()));
  }
  EXPECT_TRUE(std::filesystem::exists(c.fileURL));
  EXPECT_EQ(std::filesystem::file_size(c.fileURL), size);

  auto again = open(c);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->objects<Reading>().count(), 1u);
}

TEST_F(DbEncryptionTest, DamagedFilesAndBadKeysAreTypedErrors) {
  auto c = config("garbage.sqlite");
  {
    std::ofstream out(c.fileURL, std::ios::binary);
    out << std::string(4096, 'x');
  }
  auto damaged = db::Database::open(c);
  ASSERT_FALSE(damaged);
  EXPECT_TRUE(db::isUnusableFile(damaged.error()));
  EXPECT_TRUE(std::filesystem::exists(c.fileURL));

  // Any 64 bytes are a key, not only the hexadecimal digits the app derives.
  auto binary = config("binary.sqlite");
  binary.encryptionKey = Data(64, 0x01);
  ASSERT_TRUE(open(binary));
  platform::testing::resetAll();
  EXPECT_TRUE(db::Database::open(binary));
  auto other = binary;
  other.encryptionKey = Data(64, 0x02);
  EXPECT_FALSE(db::Database::open(other));

  auto shortKey = config("short.sqlite");
  shortKey.encryptionKey = Data(32, 1);
  EXPECT_FALSE(db::Database::open(shortKey));

  auto noFolder = config("missing/folder/file.sqlite");
  auto missing = db::Database::open(noFolder);
  ASSERT_FALSE(missing);
  EXPECT_EQ(db::errorCode(missing.error()), db::ErrorCode::fileAccess);
}

}  // namespace
