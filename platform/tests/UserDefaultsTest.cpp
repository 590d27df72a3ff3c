/*
 * Runs UserDefaults against real plist files in a temporary sandbox folder and checks what a suite
 * reports before and after a simulated relaunch. The fixture points the sandbox at a new directory
 * and resets the platform's in-memory state around each test. A test writes through a suite, drops
 * it with relaunch(), then reads through a newly fetched suite or parses the file itself. The
 * sandbox root and the suites are process-wide, so a pointer taken before relaunch() belongs to
 * the old launch and standard() has to be asked for again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

using platform::Array;
using platform::Data;
using platform::Date;
using platform::Dictionary;
using platform::PropertyList;
using platform::UserDefaults;
using platform::Value;
namespace fs = std::filesystem;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("defaults-test");
    platform::Sandbox::setRoot(root_);
    // The root is in place before the reset, so a suite opened by the test body resolves under
    // this test's own folder.
    platform::testing::resetAll();
  }
  void TearDown() override {
    // The suites are dropped while their folder still exists; only then is the folder deleted.
    platform::testing::resetAll();
    fs::remove_all(root_);
  }

  // What the next launch sees: the in-memory suites are gone, the files stay.
  static void relaunch() { platform::testing::resetAll(); }

  static fs::path preferences() { return platform::Sandbox::library() / "Preferences"; }
  static fs::path standardFile() { return preferences() / "com.vantaline.app.plist"; }

  // A file that is missing or does not parse gives a default Value, so the caller's check fails as
  // a plain mismatch and no empty result is dereferenced.
  static Value fileContent(const fs::path& path) {
    auto v = PropertyList::parseFile(path);
    return v ? *v : Value();
  }

  // ASSERT_TRUE needs a function returning void. On failure it leaves only this helper: the test
  // is marked as failed, but its body carries on.
  static void writeText(const fs::path& path, const std::string& text) {
    ASSERT_TRUE(platform::files::writeTextAtomically(path, text));
  }

  fs::path root_;
};

TEST_F(UserDefaultsTest, ValuesSurviveARelaunchWithTheirKinds) {
  auto defaults = UserDefaults::standard();
  defaults->setBool(true, "onboarded");
  defaults->setInteger(-3, "count");
  // A whole number on purpose: written as a plain 1 it could come back as an integer, and the kind
  // check after the relaunch would catch that.
  defaults->setDouble(1.0, "ratio");
  // 2^63 is 9223372036854775808, one more than the largest signed 64-bit integer, so it survives
  // only if the unsigned kind is kept through the file.
  defaults->setObject(Value(uint64_t{1} << 63), "big");
  defaults->setObject(Value(Date(1709210096)), "lastSync");
  defaults->setObject(Value(Data{1, 2, 3}), "token");
  defaults->setObject(Value(Array{Value("a"), Value(2)}), "list");
  // The keys go in as z, a, against alphabetical order, so the later keys() check tells insertion
  // order from sorted order.
  defaults->setObject(Value(Dictionary{{"z", Value(1)}, {"a", Value(2)}}), "nested");
  defaults->setObject(Value("gone"), "removed");
  defaults->removeObjectForKey("removed");

  relaunch();
  auto next = UserDefaults::standard();
  // A different object proves that the reads below come from the file; the old one would still
  // answer from memory.
  EXPECT_NE(next, defaults);
  EXPECT_EQ(next->objectForKey("onboarded").kind(), Value::Kind::Bool);
  EXPECT_TRUE(next->boolForKey("onboarded"));
  EXPECT_EQ(next->objectForKey("count").kind(), Value::Kind::Int);
  EXPECT_EQ(next->integerForKey("count"), -3);
  EXPECT_EQ(next->objectForKey("ratio").kind(), Value::Kind::Double);
  EXPECT_EQ(next->objectForKey("big").kind(), Value::Kind::UInt);
  EXPECT_EQ(next->objectForKey("big").unsignedLongLongValue(), uint64_t{1} << 63);
  EXPECT_EQ(next->objectForKey("lastSync").asDate(), Date(1709210096));
  EXPECT_EQ(next->dataForKey("token"), (Data{1, 2, 3}));
  EXPECT_EQ(Value(*next->arrayForKey("list")), Value(Array{Value("a"), Value(2)}));
  EXPECT_EQ(next->dictionaryForKey("nested")->keys(), (std::vector<std::string>{"z", "a"}));
  EXPECT_TRUE(next->objectForKey("removed").isAbsent());
  EXPECT_TRUE(fileContent(standardFile()).isDictionary());
}

TEST_F(UserDefaultsTest, TypedReadsConvertOnlyWhatThePlatformConverts) {
  auto defaults = UserDefaults::standard();
  defaults->setObject(Value("YES"), "flag");
  // Number reading skips the leading space, takes the digits and stops at the first other
  // character, which gives 42.
  defaults->setObject(Value(" 42 apples"), "text");
  defaults->setInteger(7, "number");
  defaults->setObject(Value(Data{1}), "bytes");
  EXPECT_TRUE(defaults->boolForKey("flag"));
  EXPECT_EQ(defaults->integerForKey("text"), 42);
  EXPECT_EQ(defaults->stringForKey("number"), "7");
  // Bytes are not turned into text or a number: the string read has no value, and the integer read
  // falls back to 0.
  EXPECT_EQ(defaults->stringForKey("bytes"), std::nullopt);
  EXPECT_EQ(defaults->integerForKey("bytes"), 0);
  // Bool and double reads have no way to say "nothing there", so a missing key reads as false or
  // 0.0. The data, array and dictionary reads below return an empty optional instead.
  EXPECT_FALSE(defaults->boolForKey("missing"));
  EXPECT_EQ(defaults->doubleForKey("missing"), 0.0);
  EXPECT_EQ(defaults->dataForKey("number"), std::nullopt);
  EXPECT_EQ(defaults->arrayForKey("number"), std::nullopt);
  EXPECT_EQ(defaults->dictionaryForKey("number"), std::nullopt);
}

// Registered values form a layer beneath the stored ones: a read looks at the stored value first
// and falls back to the registered one.
TEST_F(UserDefaultsTest, RegisteredDefaultsAreReadButNeverWritten) {
  auto defaults = UserDefaults::standard();
  defaults->registerDefaults(Dictionary{{"volume", Value(5)}, {"theme", Value("light")}});
  EXPECT_EQ(defaults->integerForKey("volume"), 5);
  defaults->setObject(Value("dark"), "theme");
  EXPECT_EQ(defaults->stringForKey("theme"), "dark");
  // The representation merges both layers, with the stored "dark" winning over the registered
  // "light".
  Dictionary all = defaults->dictionaryRepresentation();
  EXPECT_EQ(all["volume"], Value(5));
  EXPECT_EQ(all["theme"], Value("dark"));

  Value stored = fileContent(standardFile());
  EXPECT_FALSE(stored.contains("volume"));
  EXPECT_EQ(stored["theme"], Value("dark"));

  defaults->removeObjectForKey("theme");
  EXPECT_EQ(defaults->stringForKey("theme"), "light");  // back to the registered value
  relaunch();
  // Registrations live in memory alone, so each launch has to register them again before reading.
  EXPECT_TRUE(UserDefaults::standard()->objectForKey("volume").isAbsent());
}

// writeFileAtomically leaves "<file>.tmp-<pid>-<n>" behind if the process dies before renaming.
TEST_F(UserDefaultsTest, AnInterruptedWriteLeavesThePreviousFile) {
  // This first write puts a complete file with generation 1 in place, which the stray one must not
  // displace.
  UserDefaults::standard()->setInteger(1, "generation");
  auto stray = standardFile();
  stray += ".tmp-4242-0";
  // The text stops before any value, so a loader that picked up this file could not arrive at 1.
  writeText(stray, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>generation</key>");

  relaunch();
  auto defaults = UserDefaults::standard();
  EXPECT_EQ(defaults->integerForKey("generation"), 1);
  EXPECT_TRUE(platform::files::exists(stray));
  // A leftover temporary file must not block later writes either.
  defaults->setInteger(2, "generation");
  relaunch();
  EXPECT_EQ(UserDefaults::standard()->integerForKey("generation"), 2);
}

TEST_F(UserDefaultsTest, ACorruptFileIsKeptAsideAndTheSuiteStartsEmpty) {
  // The second entry is well-formed XML, but its integer element holds letters, so it fails on the
  // value and not on the structure.
  const std::string cases[] = {
      "<plist version=\"1.0\"><dict><key>token</key><integer>s3cr3t",  // cut short
      "<plist version=\"1.0\"><dict><key>token</key><integer>s3cr3t</integer></dict></plist>",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",  // not a dictionary
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    // Each pass gets its own root. In a shared one the second pass would find ".corrupt" already
    // taken, and its file would be put aside under another name. The loop deletes these folders
    // itself, because TearDown() only removes root_.
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("defaults-corrupt"));
    // Forgets the suite of the previous pass, so that standard() loads from the new root.
    relaunch();
    writeText(standardFile(), content);
    auto sink = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(sink);

    // Loading happens inside this call, which is why the sink is attached just before it and
    // detached right after.
    auto defaults = UserDefaults::standard();
    platform::Log::removeSink(sink);
    EXPECT_TRUE(sink->contains("kept as"));
    EXPECT_FALSE(sink->contains("s3cr3t"));  // the file's content stays out of the log
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
    auto aside = standardFile();
    aside += ".corrupt";
    // The file is moved, not copied: the text is unchanged under the new name, and the old path is
    // free for the next write.
    EXPECT_EQ(*platform::files::readText(aside), content);
    EXPECT_FALSE(platform::files::exists(standardFile()));

    defaults->setBool(true, "fresh");
    relaunch();
    EXPECT_TRUE(UserDefaults::standard()->boolForKey("fresh"));
    fs::remove_all(platform::Sandbox::root());
  }
}

TEST_F(UserDefaultsTest, ASecondCorruptFileDoesNotReplaceTheFirst) {
  auto aside = standardFile();
  aside += ".corrupt";
  auto second = standardFile();
  second += ".corrupt.2";
  writeText(standardFile(), "first");
  // Called only for its effect: fetching the suite loads the file and puts the unreadable one
  // aside.
  UserDefaults::standard();
  relaunch();
  writeText(standardFile(), "second");
  UserDefaults::standard();
  EXPECT_EQ(*platform::files::readText(aside), "first");
  EXPECT_EQ(*platform::files::readText(second), "second");
}

TEST_F(UserDefaultsTest, ObserversSeeEachRealChangeOnce) {
  auto defaults = UserDefaults::standard();
  std::vector<std::pair<Value, Value>> seen;
  std::vector<Value> onDisk;
  // The observer reads the file during the call itself, which shows whether the write came before
  // the notification.
  auto token = defaults->addObserver("mode", [&](const Value& oldValue, const Value& newValue) {
    seen.emplace_back(oldValue, newValue);
    onDisk.push_back(fileContent(standardFile())["mode"]);
  });
  int others = 0;
  defaults->addObserver("other", [&](const Value&, const Value&) { ++others; });

  defaults->setInteger(1, "mode");
  defaults->setInteger(1, "mode");  // same value: no call
  defaults->setBool(true, "mode");  // equal number, other kind: a change
  defaults->setObject(Value("a"), "unrelated");
  defaults->registerDefaults(Dictionary{{"mode", Value(9)}});  // hidden by the stored value
  defaults->removeObjectForKey("mode");                        // now the registered 9 shows
  defaults->removeObjectForKey("mode");                        // nothing stored: no call
  defaults->removeObserver(token);
  defaults->setInteger(3, "mode");

  // Three calls: absent to 1, 1 to true, and true to the registered 9. The assertion stops the
  // test here if the count differs, before the entries are indexed.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].first.isAbsent());
  EXPECT_EQ(seen[0].second.kind(), Value::Kind::Int);
  EXPECT_EQ(seen[1].first.kind(), Value::Kind::Int);
  EXPECT_EQ(seen[1].second.kind(), Value::Kind::Bool);
  EXPECT_EQ(seen[2].first, Value(true));
  EXPECT_EQ(seen[2].second, Value(9));
  // Each call came after the change reached the file.
  EXPECT_EQ(onDisk[0], Value(1));
  EXPECT_EQ(onDisk[1].kind(), Value::Kind::Bool);
  // The observer was told 9, yet the file has no "mode": a registered value shows through without
  // being stored.
  EXPECT_TRUE(onDisk[2].isAbsent());
  EXPECT_EQ(others, 0);
}

// The callback writes to the suite that is notifying it. If observers were called with a
// non-recursive lock held, the inner setObject() would hang.
TEST_F(UserDefaultsTest, AnObserverMayChangeTheDefaults) {
  auto defaults = UserDefaults::standard();
  defaults->addObserver(
      "a", [&](const Value&, const Value& newValue) { defaults->setObject(newValue, "copy"); });
  defaults->setInteger(4, "a");
  EXPECT_EQ(defaults->integerForKey("copy"), 4);
}

TEST_F(UserDefaultsTest, ValuesWithoutPlistFormAreRefused) {
  struct Marker : platform::Object {};
  auto defaults = UserDefaults::standard();
  int calls = 0;
  defaults->addObserver("k", [&](const Value&, const Value&) { ++calls; });
  defaults->setInteger(1, "k");
  // A refused set returns false and changes nothing: the stored 1 stays, and the observer hears
  // only the setInteger() above.
  EXPECT_FALSE(defaults->setObject(Value::null(), "k"));
  EXPECT_FALSE(defaults->setObject(Value(std::make_shared<Marker>()), "k"));
  // The array itself has a plist form but one element does not, so the check has to look inside
  // containers.
  EXPECT_FALSE(defaults->setObject(Value(Array{Value(1), Value::null()}), "k"));
  EXPECT_EQ(defaults->objectForKey("k"), Value(1));
  EXPECT_EQ(calls, 1);
  relaunch();
  EXPECT_EQ(UserDefaults::standard()->integerForKey("k"), 1);
}

TEST_F(UserDefaultsTest, SuitesAreSeparateFilesWithSafeNames) {
  auto suite = UserDefaults::suite("group.shared");
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(UserDefaults::suite("group.shared"), suite);
  // Both names lead to the same file, so they must share one object; two would each hold their own
  // copy of its content and overwrite each other's changes.
  EXPECT_EQ(UserDefaults::suite("com.vantaline.app"), UserDefaults::standard());
  suite->setInteger(5, "n");
  EXPECT_TRUE(UserDefaults::standard()->objectForKey("n").isAbsent());
  EXPECT_EQ(fileContent(preferences() / "group.shared.plist")["n"], Value(5));

  // A suite name becomes a file name, so separators, ".." anywhere in the name and zero bytes are
  // refused. The explicit length 4 keeps the zero byte after "nul"; without it the string would
  // end at three characters.
  for (const std::string& name :
       {std::string(""), std::string("a/b"), std::string(".."), std::string("../x"),
        std::string("x..y"), std::string("/etc"), std::string("nul\0", 4)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(UserDefaults::suite(name), nullptr);
  }
  // Exactly one file: the refused names created nothing, and neither did reading a missing key
  // from the standard suite.
  EXPECT_EQ(*platform::files::list(preferences()),
            (std::vector<std::string>{"group.shared.plist"}));
}

TEST_F(UserDefaultsTest, SynchronizeReportsAndRetriesAFailedWrite) {
  auto defaults = UserDefaults::standard();
  defaults->setInteger(1, "n");
  ASSERT_TRUE(defaults->synchronize());
  // A file where the folder should be makes every write fail.
  fs::remove_all(preferences());
  writeText(preferences(), "in the way");
  defaults->setInteger(2, "n");
  EXPECT_EQ(defaults->integerForKey("n"), 2);  // the change is kept in memory
  EXPECT_FALSE(defaults->synchronize());

  fs::remove(preferences());
  // No set comes in between, so synchronize() itself must recreate the folder and write the 2
  // still waiting in memory.
  EXPECT_TRUE(defaults->synchronize());
  EXPECT_EQ(fileContent(standardFile())["n"], Value(2));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
  auto defaults = UserDefaults::standard();
  std::atomic<int> notified{0};
  // Each observer watches the last key its thread writes, such as "t2-9", and that key is set
  // once, so four calls are due.
  for (int t = 0; t < 4; ++t)
    defaults->addObserver("t" + std::to_string(t) + "-9",
                          [&](const Value&, const Value&) { ++notified; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // Each thread fetches the suite itself, so the lookup runs concurrently as well as the
      // writes.
      auto d = UserDefaults::standard();
      for (int i = 0; i < 10; ++i)
        d->setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
    });
  }
  for (auto& thread : threads)
    thread.join();
  // Read straight after the joins with no further wait, so it relies on observers being called
  // before setInteger() returns.
  EXPECT_EQ(notified.load(), 4);
  relaunch();
  // 4 threads with 10 separate keys each make 40. A write that replaced the file from an outdated
  // copy would leave fewer.
  EXPECT_EQ(UserDefaults::standard()->dictionaryRepresentation().size(), 40u);
  EXPECT_TRUE(UserDefaults::standard()->synchronize());
}

}  // namespace
