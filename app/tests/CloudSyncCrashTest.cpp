// A process killed in the middle of a sync loses nothing: a child process of this test program
// uploads blood-pressure readings and downloads weights against the stand-in and is killed while
// its second batch and its second page are held; the held requests are let go after the phone
// is gone. After the restart every reading is once on the server and once on the phone, no reading
// is marked that the server lacks, and the download resumes at the stored cursor.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cstdlib>
#include <future>
#include <set>
#include <thread>

#include "platform/db/Configuration.h"
#include "platform/foundation/Files.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "shell/AppRecords.h"
#include "tests/CloudSyncTestSupport.h"

extern char** environ;

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::CloudDataManager;
using vantaline::VitalDataCategory;

constexpr const char* kChildSandbox = "VANTALINE_SYNC_CHILD_SANDBOX";
constexpr const char* kChildDatabase = "VANTALINE_SYNC_CHILD_DATABASE";
constexpr const char* kChildService = "VANTALINE_SYNC_CHILD_SERVICE";

// The phone of the child process: the parent's sandbox and database, syncing until killed. Run
// only by CloudSyncCrashTest, which starts it with the disabled tests allowed.
TEST(CloudSyncChild, DISABLED_SyncsUntilKilled) {
  const char* sandbox = std::getenv(kChildSandbox);
  const char* database = std::getenv(kChildDatabase);
  const char* service = std::getenv(kChildService);
  ASSERT_TRUE(sandbox && database && service);
  platform::Sandbox::setRoot(sandbox);
  platform::testing::resetAll();
  platform::testing::VirtualClockScope clock;
  platform::db::Configuration configuration;
  configuration.fileURL = database;
  configuration.schemaVersion = 1;
  configuration.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  platform::net::NetworkSettings::setWebServiceBaseURL(service);
  setOnline(true);
  setCloudUserFeature(true);
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure);
  CloudDataManager::downloadWeight();
  clock.clock().runUntil([] { return false; }, 3600.0);
  std::promise<void>().get_future().wait();  // until the parent kills it
}

class CloudSyncCrashTest : public CloudSyncTest {
 protected:
  pid_t startChild() {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
      environment.emplace_back(*e);
    environment.push_back(std::string(kChildSandbox) + "=" + platform::Sandbox::root().string());
    environment.push_back(std::string(kChildDatabase) + "=" + (root_ / "profiles.db").string());
    environment.push_back(std::string(kChildService) + "=" + standIn().baseURL());
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                       "--gtest_filter=CloudSyncChild.DISABLED_SyncsUntilKilled"};
    std::vector<char*> argv, envp;
    for (auto& a : arguments)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    return spawned == 0 ? pid : -1;
  }
  // Waits (real time) until every request that reached the stand-in has been answered.
  void waitUntilAnswered() {
    auto pending = [&] {
      for (const auto& entry : standIn().journal())
        if (entry.status == 0)
          return true;
      return false;
    };
    for (int spins = 0; pending() && spins < 50000000; ++spins)
      std::this_thread::yield();
  }
  // The process starts again: every cached state is read anew from the files.
  void restart() {
    platform::testing::resetAll();
    useProfileDatabase("profiles");
    platform::net::NetworkSettings::setWebServiceBaseURL(standIn().baseURL());
    setOnline(true);
    setCloudUser(true);
    database_ = *platform::db::Database::open();
  }
};

TEST_F(CloudSyncCrashTest, AKilledSyncLosesNothingAndResumes) {
  storeReadings(250);
  std::vector<Dictionary> weights;
  for (int i = 0; i < 250; ++i)
    weights.push_back(Dictionary{{"measurementDate", Value(readingStart(i))},
                                 {"timeZone", Value("cloud")},
                                 {"weight", Value("70.5")}});
  standIn().storeRecords(kEmail, "/v2/sync/weight", weights);
  ASSERT_TRUE(platform::UserDefaults::standard()->synchronize());
  for (const char* path : {"/v2/sync/bp", "/v2/sync/weight"})
    for (int i = 0; i < 2; ++i)
      standIn().addFault(path, WebServiceStandIn::Fault::held());
  standIn().clearJournal();

  const pid_t child = startChild();
  ASSERT_GT(child, 0);
  standIn().waitForHeld(2);  // the first batch and the first page
  standIn().releaseHeld();
  standIn().waitForHeld(2);  // the second batch and the second page
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  standIn().releaseHeld();  // nobody hears these answers
  waitUntilAnswered();

  restart();
  std::set<int64_t> onServer;
  for (const auto& record : standIn().records(kEmail, "/v2/sync/bp"))
    onServer.insert(record.get("measurementDate").integerValue());
  EXPECT_GE(onServer.size(), 100u);
  size_t marked = 0;
  for (const auto& reading : database_->objects<vantaline::BloodPressure>()) {
    if (reading.syncTimestamp() <= 0 || reading.syncTimestamp() < reading.updatedTimestamp())
      continue;
    ++marked;
    EXPECT_TRUE(onServer.count(reading.startDate())) << "marked, but the server lacks it";
  }
  EXPECT_EQ(marked, 100u);
  EXPECT_EQ(database_->objects<vantaline::Weight>().count(), 100u);

  standIn().clearJournal();
  Completions upload, download;
  CloudDataManager::uploadVitalData(VitalDataCategory::bloodPressure, upload.completion());
  CloudDataManager::downloadWeight(download.completion());
  ASSERT_TRUE(runUntilAnswered(upload));
  ASSERT_TRUE(runUntilAnswered(download));
  EXPECT_EQ(upload.last()["success"], Value(true));
  EXPECT_EQ(download.last()["success"], Value(true));
  onServer.clear();
  const auto serverReadings = standIn().records(kEmail, "/v2/sync/bp");
  for (const auto& record : serverReadings)
    onServer.insert(record.get("measurementDate").integerValue());
  EXPECT_EQ(serverReadings.size(), 250u);
  EXPECT_EQ(onServer.size(), 250u) << "each reading once on the server";
  EXPECT_EQ(pendingReadings(), 0u);
  database_->refresh();
  EXPECT_EQ(database_->objects<vantaline::Weight>().count(), 250u);
  for (const auto& entry : standIn().journal())
    if (entry.path == "/v2/sync/weight") {
      EXPECT_EQ(entry.queryItems["nextpaginationKey"], Value("100")) << "resumed at the cursor";
      break;
    }
}

}  // namespace
}  // namespace apptest
