// The synchronisation scheduler against the web-service stand-in on the virtual clock: a stored
// reading goes up and comes back down through the vital queue, waiting downloads are merged into
// the newest one, categories without a download are passed over, a network loss cancels exactly
// the cloud queues, the network's return sends what a failed upload left and then the full
// synchronisation, and a closed cloud gate leaves only the jobs that do not need it.
#include <algorithm>
#include <set>

#include "base/NotificationExtensions.h"
#include "platform/dispatch/AsyncOperation.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "sync/VitalOperation.h"
#include "tests/CloudSyncTestSupport.h"

namespace apptest {
namespace {

using platform::NotificationCenter;
using platform::OperationQueue;
using sim::WebServiceStandIn;
using vantaline::HTTPMethod;
using vantaline::SynchronizationManager;
using vantaline::VitalDataCategory;
using Reach = platform::net::NetworkReachabilityManager::Status;

class SynchronizationManagerTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    for (const auto& name : {vantaline::notificationname::vitalSyncCompleted(),
                             vantaline::notificationname::bloodPressureSyncCompleted()})
      observers_.push_back(NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification& note) {
            // The same mutex guards the read in posted(), so a notification delivered on another
            // thread cannot touch the vector while the test copies it.
            std::lock_guard lock(mutex_);
            posted_.push_back(note.name);
          }));
  }
  void TearDown() override {
    // The callbacks capture this, so they have to be gone before the fixture is torn down; a late
    // notification would otherwise write into a destroyed vector.
    for (const auto& token : observers_)
      NotificationCenter::defaultCenter().removeObserver(token);
    CloudSyncTest::TearDown();
  }

  static SynchronizationManager& manager() { return SynchronizationManager::shared(); }
  std::vector<std::string> posted() {
    // Returns a copy made under the lock, so the comparison in the test runs without holding it.
    std::lock_guard lock(mutex_);
    return posted_;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      found.push_back(entry.method + " " + entry.path);
    return found;
  }
  // Advances virtual time by at most 300 seconds. A false result means the queue still held
  // operations at that limit, which is why callers assert on it. Cancelled operations count too
  // until the queue drops them.
  bool runUntilEmpty(const std::shared_ptr<OperationQueue>& queue) {
    return vclock().runUntil([&] { return queue->operationCount() == 0; }, 300.0);
  }
  // The queue's jobs of that kind that are not cancelled.
  template <typename Kind>
  static std::vector<std::shared_ptr<Kind>> live(const std::shared_ptr<OperationQueue>& queue) {
    // A suspended queue still lists its cancelled operations, so counting by type alone would
    // include jobs that were already replaced. The cast gives null for another kind, which skips
    // it, and also accepts classes derived from Kind.
    std::vector<std::shared_ptr<Kind>> found;
    for (const auto& op : queue->operations())
      if (auto kind = std::dynamic_pointer_cast<Kind>(op); kind && !op->isCancelled())
        found.push_back(kind);
    return found;
  }
  // Drops order and duplicates, so a test that cares about either has to check the list's size or
  // the requests as well.
  static std::set<VitalDataCategory> categorySet(const std::vector<VitalDataCategory>& list) {
    return {list.begin(), list.end()};
  }

  std::vector<NotificationCenter::Token> observers_;
  std::mutex mutex_;
  std::vector<std::string> posted_;
};

TEST_F(SynchronizationManagerTest, AStoredReadingGoesUpThenComesBackDown) {
  storeReadings(1);
  // Only an upload is asked for; the GET expected below is the download the manager queues after
  // it by itself.
  manager().syncVitalData({VitalDataCategory::bloodPressure}, HTTPMethod::post);
  // Stops just short of the one-second delay, so a request in the journal here would mean the
  // upload did not wait.
  vclock().runFor(0.9);
  EXPECT_TRUE(paths().empty());  // the blood-pressure upload waits a second
  ASSERT_TRUE(runUntilEmpty(manager().vitalOperationQueue));
  // The queue can be empty before the last notification has been delivered, so the clock runs on a
  // little before the names are compared.
  vclock().runFor(1.0);
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /v2/sync/bp", "GET /v2/sync/bp"}));
  // The upload accounts for the first two names, the blood-pressure one and the general one; the
  // download then posts the general one again.
  EXPECT_EQ(posted(),
            (std::vector<std::string>{vantaline::notificationname::bloodPressureSyncCompleted(),
                                      vantaline::notificationname::vitalSyncCompleted(),
                                      vantaline::notificationname::vitalSyncCompleted()}));
  // The reading is no longer pending but is still stored, so neither the upload nor the download
  // that followed removed it.
  EXPECT_EQ(pendingReadings(), 0u);
  EXPECT_TRUE(storedReading(readingStart(0)).has_value());
  EXPECT_EQ(vantaline::VitalOperation::reportUnsyncedData(
                vantaline::VitalOperation::makeUnsyncedDataErrorUseCases(database_)),
            0u);
}

TEST_F(SynchronizationManagerTest, AnUploadJoinsTheWaitingDownloadAfterIt) {
  storeReadings(1);
  auto queue = manager().vitalOperationQueue;
  // While the queue is suspended nothing starts, so the weight download is still waiting when the
  // upload arrives and can be merged.
  queue->suspend();
  manager().syncVitalData({VitalDataCategory::weight}, HTTPMethod::get);
  manager().syncVitalData({VitalDataCategory::bloodPressure}, HTTPMethod::post);
  auto ops = queue->operations();
  // Three entries: the cancelled weight download, the upload, and a new download that takes over
  // weight and adds blood pressure. Replacing the old download instead of extending it puts the
  // merged one behind the upload.
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_TRUE(ops[0]->isCancelled());  // the waiting weight download
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::VitalOperation>(ops[1]));
  auto downloads = live<vantaline::VitalGetOperation>(queue);
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(
      categorySet(downloads[0]->vitalCategoryArray),
      (std::set<VitalDataCategory>{VitalDataCategory::bloodPressure, VitalDataCategory::weight}));
  queue->resume();
  ASSERT_TRUE(runUntilEmpty(queue));
  // Weight is fetched once although two downloads named it, because the cancelled one sends
  // nothing when the queue resumes.
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /v2/sync/bp", "GET /v2/sync/bp",
                                               "GET /v2/sync/weight"}));
}

TEST_F(SynchronizationManagerTest, DownloadsMergeAndPassOverKindsWithoutOne) {
  auto queue = manager().vitalOperationQueue;
  queue->suspend();
  // An empty category list stands for the default categories, as the comparison with
  // defaultCategories() below shows.
  manager().syncVitalData({}, HTTPMethod::get);
  manager().syncVitalData({}, HTTPMethod::get);
  auto downloads = live<vantaline::VitalGetOperation>(queue);
  ASSERT_EQ(downloads.size(), 1u);
  // The size is checked besides the set because a set hides duplicates: a merge that appended the
  // second list to the first would give 20 entries and still compare equal as a set.
  EXPECT_EQ(downloads[0]->vitalCategoryArray.size(), 10u);
  EXPECT_EQ(categorySet(downloads[0]->vitalCategoryArray),
            categorySet(vantaline::VitalGetOperation::defaultCategories()));
  // Cancelled before resuming so that the merged download does not run; the journal is then
  // cleared and the second half starts with an empty queue.
  queue->cancelAllOperations();
  queue->resume();
  ASSERT_TRUE(runUntilEmpty(queue));
  standIn().clearJournal();

  // Symptom has no download step on the vital queue, so it is passed over without holding up
  // weight, which comes after it in the list.
  manager().syncVitalData({VitalDataCategory::symptom, VitalDataCategory::weight}, HTTPMethod::get);
  ASSERT_TRUE(runUntilEmpty(queue));
  EXPECT_EQ(paths(), std::vector<std::string>{"GET /v2/sync/weight"});
}

TEST_F(SynchronizationManagerTest, LosingTheNetworkCancelsExactlyTheCloudQueues) {
  auto& m = manager();
  // The names are the keys for the held operations and are matched against the cloud set below, so
  // an entry renamed in one place only would be expected to survive a network loss.
  const std::vector<std::pair<std::string, std::shared_ptr<OperationQueue>>> queues{
      {"vital", m.vitalOperationQueue},
      {"profile", m.profileOperationQueue},
      {"device", m.deviceOperationQueue},
      {"medicationDetail", m.medicationDetailOperationQueue},
      {"medicationImage", m.medicationImageOperationQueue},
      {"medicationTracking", m.medicationTrackingOperationQueue},
      {"appleHealth", m.appleHealthOperationQueue},
      {"symptom", m.symptomOperationQueue},
      {"ekgFileDownload", m.ekgFileDownloadOperationQueue},
      {"ekgFileUpload", m.ekgFileUploadOperationQueue},
      {"ekgImageFileUpload", m.ekgImageFileUploadOperationQueue},
      {"syncAllVital", m.syncAllVitalOperationQueue},
      {"syncAllBPAppleHealth", m.syncAllBPAppleHealthOperationQueue},
      {"reminder", m.reminderOperationQueue},
  };
  // Four of the fourteen queues; the other ten must keep their waiting job in every case.
  const std::set<std::string> cloud{"vital", "profile", "syncAllVital", "syncAllBPAppleHealth"};
  struct Case {
    const char* name;
    Reach reported;
    bool withMonitor;
    bool cancels;
  };
  // The second case reports a reachable network but takes the monitor away, which must cancel just
  // like a lost network. The third reports an unknown status with the monitor in place, which must
  // cancel nothing.
  for (const Case& c : {Case{"not reachable", Reach::notReachable, true, true},
                        Case{"no monitor", Reach::reachableViaEthernetOrWiFi, false, true},
                        Case{"unknown", Reach::unknown, true, false}}) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::shared_ptr<platform::Operation>> held;
    for (const auto& [name, queue] : queues) {
      queue->suspend();
      // The block finishes as soon as it starts, so only the suspended queue keeps it waiting. An
      // operation that had already run could not show whether it was cancelled.
      held[name] = platform::AsyncBlockOperation::create([](const auto& finish) { finish(); });
      queue->addOperation(held[name]);
    }
    // The manager is shared, so its monitor is kept here and put back right after the call;
    // without that, later cases would run with none.
    auto monitor = m.reachabilityManager;
    if (!c.withMonitor)
      m.reachabilityManager = nullptr;
    // For the unknown case the testing status stays as it was, so only the argument of the handler
    // carries the unknown status.
    if (c.reported != Reach::unknown)
      platform::net::NetworkReachabilityManager::setTestingStatus(c.reported);
    m.handleReachabilityChange(c.reported);
    m.reachabilityManager = monitor;
    // Goes back to a reachable network before the queues resume, so the next case and the next
    // test do not start offline.
    platform::net::NetworkReachabilityManager::setTestingStatus(Reach::reachableViaEthernetOrWiFi);
    for (const auto& [name, queue] : queues) {
      // True only when the case cancels and the queue is a cloud one: "vital" is expected
      // cancelled under "not reachable" but not under "unknown", and "device" under neither.
      EXPECT_EQ(held[name]->isCancelled(), c.cancels && cloud.count(name) == 1) << name;
      queue->resume();
    }
    for (const auto& [name, queue] : queues)
      ASSERT_TRUE(runUntilEmpty(queue)) << name;
  }
  // Also covers the case that reports a reachable network without a monitor: it must not start a
  // synchronisation either.
  EXPECT_TRUE(standIn().journal().empty());
}

TEST_F(SynchronizationManagerTest, TheNetworksReturnSendsWhatAFailureLeftThenTheFullSync) {
  SynchronizationManager::installVitalDataServices();
  storeReadings(2);
  // The 503 makes the upload fail, so both readings stay pending for the network's return to pick
  // up.
  standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::withStatus(503));
  manager().syncVitalData({VitalDataCategory::bloodPressure}, HTTPMethod::post);
  ASSERT_TRUE(runUntilEmpty(manager().vitalOperationQueue));
  ASSERT_EQ(pendingReadings(), 2u);
  standIn().clearFaults();
  standIn().clearJournal();

  manager().handleReachabilityChange(Reach::reachableViaEthernetOrWiFi);
  // The queues share one virtual clock, so waiting for one moves the others on as well; the loop
  // only makes sure that all six have become empty.
  for (const auto& queue :
       {manager().vitalOperationQueue, manager().profileOperationQueue,
        manager().reminderOperationQueue, manager().symptomOperationQueue,
        manager().syncAllVitalOperationQueue, manager().syncAllBPAppleHealthOperationQueue})
    ASSERT_TRUE(runUntilEmpty(queue));
  vclock().runFor(1.0);
  EXPECT_EQ(pendingReadings(), 0u);
  // Both readings travel in a single request, so the full synchronisation that follows the resend
  // must not upload them a second time.
  ASSERT_EQ(sentBatches("/v2/sync/bp").size(), 1u);
  EXPECT_EQ(sentBatches("/v2/sync/bp")[0].size(), 2u);

  // On the vital queue the upload comes first, then one download of every default kind.
  std::vector<std::string> vital;
  // Keeps only the vital queue's requests. "GET /v2/sync/reminder" is dropped by name, while "GET
  // /v2/symptom-sync" already fails the first test because it does not contain "/v2/sync/".
  for (const auto& path : paths())
    if (path.find("/v2/sync/") != std::string::npos && path.find("reminder") == std::string::npos &&
        path.find("symptom") == std::string::npos && path.find("medication") == std::string::npos)
      vital.push_back(path);
  ASSERT_FALSE(vital.empty());
  EXPECT_EQ(vital.front(), "POST /v2/sync/bp");
  // Exactly one, although both the upload's follow-up and the full synchronisation ask for a
  // blood-pressure download: the requests are merged.
  EXPECT_EQ(std::count(vital.begin(), vital.end(), "GET /v2/sync/bp"), 1);
  EXPECT_EQ(std::count(vital.begin(), vital.end(), "GET /v2/sync/weight"), 1);
  const auto all = paths();
  // Only presence is checked, since these requests come from different queues and their order
  // relative to each other is not fixed.
  for (const char* expected : {"POST /user", "GET /v2/sync/reminder", "POST /sync/user-tag",
                               "POST /sync/usermedication", "GET /v2/symptom-sync"})
    EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end()) << expected;
}

TEST_F(SynchronizationManagerTest, AClosedCloudGateLeavesOnlyTheJobsWithoutIt) {
  setCloudUser(false);
  auto& m = manager();
  const std::vector<std::shared_ptr<OperationQueue>> queues{
      m.vitalOperationQueue,
      m.profileOperationQueue,
      m.deviceOperationQueue,
      m.medicationDetailOperationQueue,
      m.medicationImageOperationQueue,
      m.medicationTrackingOperationQueue,
      m.appleHealthOperationQueue,
      m.symptomOperationQueue,
      m.ekgFileDownloadOperationQueue,
      m.ekgFileUploadOperationQueue,
      m.ekgImageFileUploadOperationQueue,
      m.syncAllVitalOperationQueue,
      m.syncAllBPAppleHealthOperationQueue,
      m.reminderOperationQueue,
  };
  // With everything suspended, the two calls below leave their jobs in place to be counted instead
  // of run.
  for (const auto& queue : queues)
    queue->suspend();
  m.startFullSync();
  m.uploadPendingChanges();
  size_t total = 0;
  for (const auto& queue : queues)
    total += queue->operationCount();
  EXPECT_EQ(live<vantaline::ProfileOperation>(m.profileOperationQueue).size(), 1u);
  EXPECT_EQ(live<vantaline::DailyTagsOperation>(m.profileOperationQueue).size(), 1u);
  EXPECT_EQ(live<vantaline::DeviceOperation>(m.deviceOperationQueue).size(), 1u);
  // One profile, one daily-tags and one device job make up the whole total. operationCount() is
  // not filtered by live(), so this also rules out a job that was queued and then cancelled.
  EXPECT_EQ(total, 3u);
  for (const auto& queue : queues) {
    // Cancelling before resuming keeps the three remaining jobs from sending requests while the
    // queues drain.
    queue->cancelAllOperations();
    queue->resume();
  }
  for (const auto& queue : queues)
    ASSERT_TRUE(runUntilEmpty(queue));
}

TEST_F(SynchronizationManagerTest, PairedKindsQueueUploadsAndDownloadsInTurn) {
  auto queue = manager().symptomOperationQueue;
  queue->suspend();
  manager().syncSymptoms(HTTPMethod::post);
  manager().syncSymptoms(HTTPMethod::get);
  auto ops = queue->operations();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SymptomOperation>(ops[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SymptomGetOperation>(ops[1]));
  // The download names the upload as its only dependency, so the order does not rest on queue
  // position alone.
  EXPECT_EQ(ops[1]->dependencies(), std::vector<std::shared_ptr<platform::Operation>>{ops[0]});
  queue->cancelAllOperations();
  queue->resume();
  ASSERT_TRUE(runUntilEmpty(queue));

  // A second upload replaces the first when no download waits.
  manager().reminderOperationQueue->suspend();
  manager().syncReminders(HTTPMethod::post);
  manager().syncReminders(HTTPMethod::post);
  auto reminders = manager().reminderOperationQueue->operations();
  // Both uploads are still listed because the queue is suspended; only the second is left to run
  // once it resumes.
  ASSERT_EQ(reminders.size(), 2u);
  EXPECT_TRUE(reminders[0]->isCancelled());
  EXPECT_FALSE(reminders[1]->isCancelled());
  manager().reminderOperationQueue->resume();
  ASSERT_TRUE(runUntilEmpty(manager().reminderOperationQueue));
}

}  // namespace
}  // namespace apptest
