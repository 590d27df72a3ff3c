/*
 * Runs the rotating log stream and its asynchronous writer against a real folder and compares the
 * files left behind. The fixture fixes the time zone and the virtual clock, so file names are
 * known in advance, and it offers helpers to list, read and create files there. The tests cover
 * naming, rotation by size, expiry by number of files and the order in which files count as older.
 * Where the final state matters, the stream lives in an inner scope, so that it is closed before
 * the folder is looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "core/util/log/AsyncFileWriter.h"
#include "core/util/log/RotateFileOutputStream.h"
#include "platform/foundation/TimeZone.h"

namespace sonolink {
namespace {

namespace fs = std::filesystem;

// The virtual clock starts at 2023-11-14 22:13:20 UTC.
constexpr const char* kStamp = "20231114221320";

class RotateFileTest : public testing::SonicTest {
 protected:
  // The base fixture must be set up first, since the folder lies under its root_. The zone is set
  // to GMT because kStamp is the clock's time in UTC.
  void SetUp() override {
    SonicTest::SetUp();
    ::platform::TimeZone::setDefault(::platform::TimeZone::gmt());
    folder = root_ / "logs";
    fs::create_directories(folder);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      found.push_back(entry.path().filename().string());
    // A directory iterator has no defined order, so the names are sorted to compare with fixed
    // lists. Directories are listed too, which the expiry test relies on.
    std::sort(found.begin(), found.end());
    return found;
  }
  std::string content(const std::string& name) const {
    // Binary mode keeps line ends as written, so sizes and contents compare byte for byte.
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of the statement, so the file is complete when touch
  // returns.
  void touch(const std::string& name) const { std::ofstream(folder / name) << "old"; }

  fs::path folder;
};

TEST_F(RotateFileTest, TheStampIsTheLocalTimeOfConstruction) {
  // One instant in three zones: Tokyo is nine hours ahead, which moves 22:13:20 to 07:13:20 on the
  // next day, and New York in November is five hours behind.
  struct Case {
    const char* zone;
    const char* name;
  } cases[] = {
      {"UTC", "log_20231114221320.txt"},
      {"Asia/Tokyo", "log_20231115071320.txt"},
      {"America/New_York", "log_20231114171320.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ::platform::TimeZone::setDefault(::platform::TimeZone::create(c.zone));
    RotateFileOutputStream stream(folder.string(), "log", ".txt", 0, 0);
    EXPECT_TRUE(stream.is_open());
    EXPECT_EQ(stream.fileName(1), c.name);
    EXPECT_TRUE(fs::exists(folder / c.name));
  }
}

TEST_F(RotateFileTest, AFileEndsWithTheWriteThatCrossedTheLimit) {
  // The last two arguments are the number of files to keep and the size limit in bytes; 0 switches
  // the respective limit off.
  RotateFileOutputStream stream(folder.string(), "log", ".txt", 0, 100);
  // After 60 bytes the limit of 100 is not reached; the second write brings the file to 120 and
  // ends it. A write is never split here, so a file may exceed the limit by part of its last
  // write.
  std::string sixty(60, 'a');
  stream.write(sixty);
  stream.write(std::string(60, 'b'));
  stream.write(std::string(60, 'c'));
  // The stream is still open, so buffered bytes must reach the file before it is read back.
  stream.flush();
  std::string first = std::string("log_") + kStamp + ".txt";
  std::string second = std::string("log_") + kStamp + "_0002.txt";
  EXPECT_EQ(names(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(content(first), sixty + std::string(60, 'b'));
  EXPECT_EQ(content(second), std::string(60, 'c'));
  // The counter is padded to four digits and simply grows longer beyond 9999.
  EXPECT_EQ(stream.fileName(3), std::string("log_") + kStamp + "_0003.txt");
  EXPECT_EQ(stream.fileName(10000), std::string("log_") + kStamp + "_10000.txt");
}

TEST_F(RotateFileTest, ExpiryDeletesTheOldestFilesOfItsOwnNameOnly) {
  touch("log_20200101000000.txt");    // an earlier writer's file: the oldest
  touch("log_20200101000000.dat");    // another extension
  touch("other_20000101000000.txt");  // another base name
  touch("log-archive.txt");           // begins with the base name, yet is not one of its files
  fs::create_directories(folder / "log_19990101000000.txt");  // not a regular file
  {
    RotateFileOutputStream stream(folder.string(), "log", ".txt", 2, 100);
    EXPECT_TRUE(fs::exists(folder / "log_20200101000000.txt"));  // two files so far
    stream.write(std::string(101, 'x'));                         // rotates: now three
  }
  // Just the old .txt file is gone. The directory would be the oldest by its stamp, so its
  // survival shows that expiry skips what is not a regular file.
  EXPECT_EQ(names(), (std::vector<std::string>{
                         "log-archive.txt",
                         "log_19990101000000.txt",
                         "log_20200101000000.dat",
                         std::string("log_") + kStamp + ".txt",
                         std::string("log_") + kStamp + "_0002.txt",
                         "other_20000101000000.txt",
                     }));
}

TEST_F(RotateFileTest, NoLimitsKeepEveryFileAndNeverRotate) {
  touch("log_20200101000000.txt");
  {
    RotateFileOutputStream keepAll(folder.string(), "log", ".txt", 0, 10);
    // Each write of 11 bytes exceeds the limit of 10 and opens the next file at once, even after
    // the last write.
    for (int i = 0; i < 3; ++i)
      keepAll.write(std::string(11, 'x'));
  }
  EXPECT_EQ(names().size(), 5u);  // the old file, the first and three rotations, the last empty

  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    RotateFileOutputStream oneFile(folder.string(), "log", ".txt", 1, 0);
    for (int i = 0; i < 3; ++i)
      oneFile.write(std::string(1000, 'x'));
  }
  EXPECT_EQ(names(), (std::vector<std::string>{std::string("log_") + kStamp + ".txt"}));
  EXPECT_EQ(content(names()[0]).size(), 3000u);
}

TEST_F(RotateFileTest, ExpiryOrderFollowsCreationPastTheFourDigitCounter) {
  using R = RotateFileOutputStream;
  // Comparing as plain text would put _10000 before _9999, because '1' sorts before '9'; the
  // counter must be compared as a number. The stamp outranks the counter, so _9999 of an earlier
  // stamp is still older than a later first file.
  struct Case {
    const char* older;
    const char* newer;
  } cases[] = {
      {"log_20231114221320.txt", "log_20231114221320_0002.txt"},
      {"log_20231114221320_0002.txt", "log_20231114221320_0010.txt"},
      {"log_20231114221320_9999.txt", "log_20231114221320_10000.txt"},
      {"log_20231114221320_10000.txt", "log_20231114221320_10001.txt"},
      {"log_20200101000000_9999.txt", "log_20231114221320.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.older);
    EXPECT_TRUE(R::olderName(c.older, c.newer));
    EXPECT_FALSE(R::olderName(c.newer, c.older));
    EXPECT_FALSE(R::olderName(c.older, c.older));
  }

  // An earlier writer that rotated past 9999: its 10000th file is its newest.
  touch("log_20200101000000_9998.txt");
  touch("log_20200101000000_9999.txt");
  touch("log_20200101000000_10000.txt");
  { RotateFileOutputStream stream(folder.string(), "log", ".txt", 2, 0); }
  // The new file makes four with a limit of two, so _9998 and _9999 go and _10000 stays.
  EXPECT_EQ(names(), (std::vector<std::string>{"log_20200101000000_10000.txt",
                                               std::string("log_") + kStamp + ".txt"}));
}

TEST_F(RotateFileTest, TheWriterWritesOnItsOwnThreadUntilClosed) {
  {
    AsyncFileWriter writer(folder.string().c_str(), "app", ".log", 3, 1000);
    writer.write("first ");
    writer.write("second");
    writer.flush();
    writer.close();
    // A write after close is dropped, and a second close returns without effect.
    writer.write("after close");
    writer.close();
  }
  std::string name = std::string("app_") + kStamp + ".log";
  EXPECT_EQ(names(), (std::vector<std::string>{name}));
  EXPECT_EQ(content(name), "first second");

  // An unopenable folder: the writes are dropped and close returns.
  AsyncFileWriter nowhere((folder / "missing" / "deeper").string().c_str(), "app", ".log", 3, 1000);
  nowhere.write("lost");
  nowhere.flush();
  nowhere.close();
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace sonolink
