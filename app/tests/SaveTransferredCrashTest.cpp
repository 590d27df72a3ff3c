// A process killed in the middle of saving a transfer leaves the database consistent: the
// transfer's readings are all stored or none is. The save runs in a child process that dies
// between two records of the batch.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data/TransferWriter.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "shell/AppRecords.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using namespace vantaline;

class SaveTransferredCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("savepath-crash");
    platform::testing::resetAll();
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "readings.db";
    configuration.schemaVersion = 1;
    configuration.registry = appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // The parent opens no handle before it forks: the child starts with no connection.
  }
  void TearDown() override {
    platform::testing::resetAll();
    fs::remove_all(root_);
  }

  // Saves `count` readings in a child process that ends after `dieAfter` records were added
  // (never, when dieAfter >= count); returns the child's wait status.
  static int saveInChild(size_t count, size_t dieAfter, bool abortIt) {
    const pid_t child = fork();
    if (child == 0) {
      auto database = platform::db::Database::open();
      if (!database)
        _exit(3);
      std::vector<BloodPressure> readings;
      for (size_t i = 0; i < count; ++i)
        readings.emplace_back(bloodPressureReading("2023111507" + std::to_string(10 + i) + "00"),
                              std::nullopt);
      const auto written = BloodPressureDataManager::writeTransferred(**database, readings, false,
                                                                      [&](size_t index) {
                                                                        if (index + 1 == dieAfter) {
                                                                          if (abortIt)
                                                                            std::abort();
                                                                          _exit(2);
                                                                        }
                                                                      });
      _exit(written.has_value() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  static size_t storedReadings() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database.has_value());
    return database ? (*database)->objects<BloodPressure>().count() : 0;
  }

  fs::path root_;
};

TEST_F(SaveTransferredCrashTest, AReadingIsStoredWholeOrNotAtAll) {
  ASSERT_TRUE(WIFSIGNALED(saveInChild(3, 1, true)));  // aborted after the first record
  int status = saveInChild(3, 2, false);              // ended after the second
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 2);

  EXPECT_EQ(storedReadings(), 0u);
  // The file is usable and the next complete save stores the whole batch.
  status = saveInChild(3, 99, false);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(storedReadings(), 3u);
}

}  // namespace
}  // namespace apptest
