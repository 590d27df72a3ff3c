/*
 * Exercises the Keychain functions against real files in a temporary sandbox. Items are written
 * and read through Keychain, while the tests also open, replace, damage or delete the Items and
 * Key files behind its back and check what the next read gives. The sandbox root and the log sinks
 * are shared by the whole process, so the fixture sets a new root for each test and a test that
 * changes either puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/keychain/Keychain.h"
#include "platform/testing/Reset.h"

using platform::Data;
using platform::Keychain;
namespace fs = std::filesystem;

namespace {

class KeychainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("keychain-test");
    platform::Sandbox::setRoot(root_);
    platform::testing::resetAll();
  }
  // The reset comes first, while the sandbox folder still exists, and the folder is deleted
  // afterwards.
  void TearDown() override {
    platform::testing::resetAll();
    fs::remove_all(root_);
  }
  // Worked out on each call from the current sandbox root, so it follows a call to setRoot.
  static fs::path folder() { return platform::Sandbox::library() / "Keychain"; }
  // Keeps the nine permission bits and drops the file type. If stat fails, the zeroed struct gives
  // 0, which matches none of the expected modes.
  static unsigned mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }
  static std::string fileText(const fs::path& path) {
    auto bytes = platform::files::readFile(path);
    return bytes ? bytes->toString() : std::string();
  }

  // This test's sandbox root, removed with everything in it by TearDown.
  fs::path root_;
};

TEST_F(KeychainTest, ItemsAreKeptPerServiceAndAccountAndSurviveARelaunch) {
  // The same account name is used under two services, so an item found by account alone would give
  // the wrong token.
  ASSERT_TRUE(Keychain::setString("token-A", "com.vantaline.app", "idToken"));
  ASSERT_TRUE(Keychain::setString("token-B", "other.service", "idToken"));
  // The bytes 0 and 255 show that data is kept as raw bytes, neither cut at a zero nor treated as
  // text.
  ASSERT_TRUE(Keychain::set(Data{0, 1, 2, 255}, "com.vantaline.app", "raw"));
  ASSERT_TRUE(Keychain::setString("token-C", "com.vantaline.app", "idToken"));  // replaces

  platform::testing::resetAll();  // nothing is held in memory: a relaunch reads the files
  EXPECT_EQ(Keychain::string("com.vantaline.app", "idToken"), "token-C");
  EXPECT_EQ(Keychain::string("other.service", "idToken"), "token-B");
  EXPECT_EQ(Keychain::data("com.vantaline.app", "raw")->vector(),
            (std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_FALSE(Keychain::string("com.vantaline.app", "accessToken"));

  ASSERT_TRUE(Keychain::remove("com.vantaline.app", "idToken"));
  ASSERT_TRUE(Keychain::remove("com.vantaline.app", "idToken"));  // already gone: no error
  EXPECT_FALSE(Keychain::string("com.vantaline.app", "idToken"));
  EXPECT_EQ(Keychain::string("other.service", "idToken"), "token-B");
}

TEST_F(KeychainTest, FilesAreOwnerOnlyAndHoldNoClearText) {
  const std::string secret = "eyJhbGciOiJIUzI1NiJ9.secret-claims.signature";
  ASSERT_TRUE(Keychain::setString(secret, "com.vantaline.app", "idToken"));

  // The folder needs the execute bit for its owner to enter it, hence 0700 against 0600 for the
  // files.
  EXPECT_EQ(mode(folder()), 0700u);
  EXPECT_EQ(mode(folder() / "Items"), 0600u);
  EXPECT_EQ(mode(folder() / "Key"), 0600u);
  EXPECT_EQ(platform::files::readFile(folder() / "Key")->size(), 32u);

  std::string stored = fileText(folder() / "Items");
  EXPECT_EQ(stored.find("secret-claims"), std::string::npos);
  EXPECT_EQ(stored.find("idToken"), std::string::npos);  // account names are sealed too
  EXPECT_EQ(stored.find("com.vantaline.app"), std::string::npos);
}

TEST_F(KeychainTest, UpdateAppliesSeveralChangesInOneWrite) {
  ASSERT_TRUE(Keychain::setString("old-salt", "svc", "saltKeyOffline"));
  // An account paired with data is set, and one paired with nullopt is removed.
  ASSERT_TRUE(Keychain::update(
      "svc", {{"idTokenOffline", Data::fromString("id")}, {"saltKeyOffline", std::nullopt}}));
  EXPECT_EQ(Keychain::string("svc", "idTokenOffline"), "id");
  EXPECT_FALSE(Keychain::string("svc", "saltKeyOffline"));

  // Removing the last item leaves no items file behind.
  ASSERT_TRUE(Keychain::remove("svc", "idTokenOffline"));
  EXPECT_FALSE(fs::exists(folder() / "Items"));
}

// A store whose key or bytes no longer match is never read as items: it is kept aside, reads
// as empty, and the keychain works again with a new key.
TEST_F(KeychainTest, AnUnreadableStoreIsSetAsideAndTheKeychainStartsOver) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing.
    void (*damage)(const fs::path& folder);
  };
  // The first three cases leave Items alone and spoil the key: other bytes, no file, and 16 bytes
  // where 32 are expected. The last two keep the key and spoil Items.
  const Case cases[] = {
      {"key replaced",
       [](const fs::path& f) {
         ASSERT_TRUE(platform::files::writeFileAtomically(f / "Key", Data(32, 7)));
       }},
      {"key removed", [](const fs::path& f) { fs::remove(f / "Key"); }},
      {"key cut short",
       [](const fs::path& f) {
         ASSERT_TRUE(platform::files::writeFileAtomically(f / "Key", Data(16, 1)));
       }},
      {"items byte flipped",
       [](const fs::path& f) {
         // Flipping one bit in the middle is the smallest possible damage, and XOR with 1 is sure
         // to change the byte. Even that must make the whole store unreadable rather than yield an
         // altered item.
         auto bytes = platform::files::readFile(f / "Items");
         (*bytes)[bytes->size() / 2] ^= 0x01;
         ASSERT_TRUE(platform::files::writeFileAtomically(f / "Items", *bytes));
       }},
      {"items truncated",
       [](const fs::path& f) {
         ASSERT_TRUE(platform::files::writeFileAtomically(f / "Items", Data(5, 0)));
       }},
  };
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, Items.damaged from the previous case would satisfy the check below, and so
    // would an old log line if the sink were not cleared.
    fs::remove_all(folder());
    sink->clear();
    ASSERT_TRUE(Keychain::setString("secret", "svc", "item"));
    c.damage(folder());

    // This read is what discovers the damage, so it has to come before the checks on the set-aside
    // file and the log.
    EXPECT_FALSE(Keychain::string("svc", "item"));
    EXPECT_TRUE(fs::exists(folder() / "Items.damaged"));
    EXPECT_TRUE(sink->contains("kept aside"));
    // The stored value must not leak into the log message.
    EXPECT_FALSE(sink->contains("secret"));

    ASSERT_TRUE(Keychain::setString("fresh", "svc", "item"));
    EXPECT_EQ(Keychain::string("svc", "item"), "fresh");
  }
  platform::Log::removeSink(sink);
}

// All items of a store share one Items file, so a writer working from an outdated copy would drop
// what another had just added. Four threads with ten distinct names each must leave forty items.
TEST_F(KeychainTest, ConcurrentWritersLoseNoItem) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Keychain::setString(std::to_string(i), "svc",
                                        "item-" + std::to_string(t) + "-" + std::to_string(i)));
    });
  // Joined before any reading, so that every write has finished.
  for (auto& thread : threads)
    thread.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(Keychain::string("svc", "item-" + std::to_string(t) + "-" + std::to_string(i)),
                std::to_string(i));
}

// Reads come from memory while the files stay as they were read; whatever changes them (another
// copy of the store put in place, a file removed or damaged, a new sandbox) is read again.
TEST_F(KeychainTest, AReadFollowsTheFilesAsTheyAreNow) {
  ASSERT_TRUE(Keychain::setString("first", "svc", "item"));
  // Bytes of an earlier store, sealed with the key that is still in place when they are put back
  // below, so they read as items and not as damage.
  const auto firstItems = platform::files::readFile(folder() / "Items");
  ASSERT_TRUE(firstItems);
  ASSERT_TRUE(Keychain::setString("later", "svc", "item"));
  ASSERT_EQ(Keychain::string("svc", "item"), "later");

  ASSERT_TRUE(platform::files::writeFileAtomically(folder() / "Items", *firstItems));
  EXPECT_EQ(Keychain::string("svc", "item"), "first");

  fs::remove(folder() / "Items");
  EXPECT_FALSE(Keychain::string("svc", "item"));

  ASSERT_TRUE(Keychain::setString("again", "svc", "item"));
  ASSERT_EQ(Keychain::string("svc", "item"), "again");
  // Only Key changes here, right after a successful read, so watching Items alone would still
  // return "again".
  ASSERT_TRUE(platform::files::writeFileAtomically(folder() / "Key", Data(32, 7)));
  EXPECT_FALSE(Keychain::string("svc", "item"));
  EXPECT_TRUE(fs::exists(folder() / "Items.damaged"));

  // Another sandbox holds its own store.
  ASSERT_TRUE(Keychain::setString("here", "svc", "item"));
  ASSERT_EQ(Keychain::string("svc", "item"), "here");
  const fs::path other = platform::files::makeTemporaryDirectory("keychain-test-other");
  platform::Sandbox::setRoot(other);
  // The item was just read from the first sandbox, so a value remembered without regard to the
  // root would show up here.
  EXPECT_FALSE(Keychain::string("svc", "item"));
  // Switching back must find the first store untouched, and the rest of the fixture expects this
  // root.
  platform::Sandbox::setRoot(root_);
  fs::remove_all(other);
  EXPECT_EQ(Keychain::string("svc", "item"), "here");
}

}  // namespace
