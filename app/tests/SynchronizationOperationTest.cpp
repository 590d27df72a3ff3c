// The synchronisation operations against the web-service stand-in on the virtual clock: uploads
// before downloads on one serial queue, the blood-pressure upload's delay, one download per
// category in list order, categories without a step passed over, and every operation finishing
// when cancelled before it starts, when there is nothing to do and when the answer fails.
#include "base/NotificationExtensions.h"
#include "data/EKGRecord.h"
#include "data/UserReminder.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "medication/MedicationReading.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "sync/EKGFileOperations.h"
#include "sync/SynchronizationOperation.h"
#include "sync/VitalOperation.h"
#include "tests/CloudSyncTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::NotificationCenter;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::SynchronizationOperation;
using vantaline::VitalDataCategory;
using State = vantaline::SynchronizationOperation::OperationState;

class SynchronizationOperationTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    queue_ = platform::OperationQueue::create("sync-test");
    // One operation at a time: the upload must be finished before the download behind it starts,
    // and the request order expected below depends on that.
    queue_->setMaxConcurrentOperationCount(1);
    for (const auto& name : {vantaline::notificationname::vitalSyncCompleted(),
                             vantaline::notificationname::bloodPressureSyncCompleted()})
      observers_.push_back(NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification& note) {
            std::lock_guard lock(mutex_);
            posted_.push_back(note.name);
          }));
  }
  void TearDown() override {
    // The observers capture this and have to be removed while the fixture still exists.
    for (const auto& token : observers_)
      NotificationCenter::defaultCenter().removeObserver(token);
    CloudSyncTest::TearDown();
  }
  std::vector<std::string> posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }
  bool runUntilFinished(const std::shared_ptr<platform::Operation>& op) {
    // Cancelled operations must reach the finished state too, so this wait serves all paths. The
    // limit is 300 virtual seconds, and false means the operation hung.
    return vclock().runUntil([&] { return op->isFinished(); }, 300.0);
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      found.push_back(entry.method + " " + entry.path);
    return found;
  }

  std::shared_ptr<platform::OperationQueue> queue_;
  std::vector<NotificationCenter::Token> observers_;
  std::mutex mutex_;
  std::vector<std::string> posted_;
  // Atomic because completions may count on another thread while the test polls the value.
  std::atomic<int> imageCompletions_{0};
};

TEST_F(SynchronizationOperationTest, AnUploadThenItsDownloadOnOneQueue) {
  storeReadings(1);
  auto upload = std::make_shared<vantaline::VitalOperation>();
  upload->vitalCategoryArray = {VitalDataCategory::bloodPressure};
  auto download = std::make_shared<vantaline::VitalGetOperation>();
  download->vitalCategoryArray = {VitalDataCategory::bloodPressure};
  queue_->addOperation(upload);
  queue_->addOperation(download);

  vclock().runFor(0.9);
  EXPECT_TRUE(paths().empty());  // the blood-pressure upload waits a second
  // The delay is part of the running operation: it already occupies the serial queue, so the
  // download cannot overtake it while it waits.
  EXPECT_EQ(upload->state(), State::executing);
  // Waiting for the download is enough, because on this queue it cannot start before the upload
  // has finished.
  ASSERT_TRUE(runUntilFinished(download));
  vclock().runFor(1.0);
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /v2/sync/bp", "GET /v2/sync/bp"}));
  // Two names from the upload, blood pressure and then general, and one general name from the
  // download.
  EXPECT_EQ(posted(),
            (std::vector<std::string>{vantaline::notificationname::bloodPressureSyncCompleted(),
                                      vantaline::notificationname::vitalSyncCompleted(),
                                      vantaline::notificationname::vitalSyncCompleted()}));
  EXPECT_EQ(pendingReadings(), 0u);
  EXPECT_TRUE(storedReading(readingStart(0)).has_value());
  EXPECT_EQ(vantaline::VitalOperation::reportUnsyncedData(
                vantaline::VitalOperation::makeUnsyncedDataErrorUseCases(database_)),
            0u);
}

TEST_F(SynchronizationOperationTest, EachCategoryIsDownloadedOnceInListOrder) {
  using C = VitalDataCategory;
  struct Case {
    std::vector<C> list;
    std::vector<std::string> expected;
  };
  // The first list names blood pressure twice and must fetch it once, in the place of its first
  // mention. The last has only categories without a download step, so no request is sent, yet the
  // operation still finishes.
  const std::vector<Case> cases{
      {{C::bloodPressure, C::weight, C::bloodPressure}, {"GET /v2/sync/bp", "GET /v2/sync/weight"}},
      {{C::symptom, C::weight}, {"GET /v2/sync/weight"}},
      {{C::symptom, C::reminder}, {}},
  };
  for (const auto& c : cases) {
    standIn().clearJournal();
    {
      // The inner scope releases the mutex before the clock runs; the observer takes the same
      // mutex, so holding it any longer could block the notification.
      std::lock_guard lock(mutex_);
      posted_.clear();
    }
    auto op = std::make_shared<vantaline::VitalGetOperation>();
    op->vitalCategoryArray = c.list;
    queue_->addOperation(op);
    ASSERT_TRUE(runUntilFinished(op));
    // The completion notification can follow the finish, so it gets half a second to arrive.
    vclock().runFor(0.5);
    EXPECT_EQ(paths(), c.expected);
    // One notification per operation, not per category: the first list gives one for two requests,
    // and the last one for none.
    EXPECT_EQ(posted(),
              std::vector<std::string>{vantaline::notificationname::vitalSyncCompleted()});
  }
}

// Also when only categories without a download of their own are left.
TEST_F(SynchronizationOperationTest, CancelledDuringADownloadFinishesWhenItReportsBack) {
  // Weight would need another request after the cancel, while symptom would only be passed over;
  // in both cases the operation must notice the cancel instead of ending as completed.
  for (const VitalDataCategory next : {VitalDataCategory::weight, VitalDataCategory::symptom}) {
    SCOPED_TRACE(std::string(vantaline::rawValue(next)));
    standIn().clearJournal();
    standIn().clearFaults();
    {
      std::lock_guard lock(mutex_);
      posted_.clear();
    }
    standIn().addFault("/v2/sync/bp", WebServiceStandIn::Fault::held());
    auto op = std::make_shared<vantaline::VitalGetOperation>();
    op->vitalCategoryArray = {VitalDataCategory::bloodPressure, next};
    queue_->addOperation(op);
    ASSERT_TRUE(runUntilHeld());
    op->cancel();
    vclock().runFor(5.0);
    // Cancelling does not finish the operation while its request is open; finishing early would
    // let the serial queue start the next job beside it.
    EXPECT_FALSE(op->isFinished());
    standIn().releaseHeld();
    ASSERT_TRUE(runUntilFinished(op));
    vclock().runFor(0.5);
    // Only the request already under way is in the journal: after the cancel the next category is
    // not asked for, and no completion is announced.
    EXPECT_EQ(paths(), std::vector<std::string>{"GET /v2/sync/bp"});
    EXPECT_TRUE(posted().empty());
  }
}

TEST_F(SynchronizationOperationTest, EveryOperationFinishesOnEachPath) {
  using Make = std::function<std::shared_ptr<SynchronizationOperation>()>;
  // Every path needs a fresh operation, since a finished one cannot be run again, so the table
  // holds factories instead of instances.
  const std::vector<std::pair<const char*, Make>> operations{
      {"VitalGetOperation", [] { return std::make_shared<vantaline::VitalGetOperation>(); }},
      {"DeviceOperation", [] { return std::make_shared<vantaline::DeviceOperation>(); }},
      {"DailyTagsOperation", [] { return std::make_shared<vantaline::DailyTagsOperation>(); }},
      {"SymptomGetOperation", [] { return std::make_shared<vantaline::SymptomGetOperation>(); }},
      {"SymptomOperation", [] { return std::make_shared<vantaline::SymptomOperation>(); }},
      {"MyReminderOperation", [] { return std::make_shared<vantaline::MyReminderOperation>(); }},
      {"MedicationTrackingOperation",
       [] { return std::make_shared<vantaline::MedicationTrackingOperation>(); }},
      {"MedicationDetailOperation",
       [] { return std::make_shared<vantaline::MedicationDetailOperation>(); }},
      {"MyReminderGetOperation",
       [] { return std::make_shared<vantaline::MyReminderGetOperation>(); }},
      {"ReminderOperation", [] { return std::make_shared<vantaline::ReminderOperation>(); }},
      {"ProfileOperation", [] { return std::make_shared<vantaline::ProfileOperation>(); }},
      {"EKGFileDownloadOperation",
       [this] {
         auto op = std::make_shared<vantaline::EKGFileDownloadOperation>();
         // The same uuid is given to the recording and the image file stored below, so the image
         // upload finds something to send.
         op->ekgRecord = platform::Dictionary{{"uuid", "ecg-1"}};
         op->fileUrl = standIn().baseURL() + "/faq";
         return op;
       }},
      {"EKGImageUploadOperation",
       [this] {
         auto op = std::make_shared<vantaline::EKGImageUploadOperation>();
         op->ekgRecord = platform::Dictionary{{"uuid", "ecg-1"}};
         // Counts every report across the three paths; the total is checked after the loop.
         op->completion = [this](const platform::Dictionary&) { ++imageCompletions_; };
         return op;
       }},
      {"VitalOperation", [] { return std::make_shared<vantaline::VitalOperation>(); }},
      {"SyncAllVitalOperation",
       [] { return std::make_shared<vantaline::SyncAllVitalOperation>(); }},
      {"SyncAllVitalOperation (health)",
       [] {
         auto op = std::make_shared<vantaline::SyncAllVitalOperation>();
         // The same class is listed twice because this flag selects its other branch, which has to
         // finish on every path as well.
         op->isAppleHeathData = true;
         return op;
       }},
  };
  storeReadings(2);
  // A recording with a trace image, whose image upload has something to send.
  vantaline::EKGRecord recording;
  recording.setUuid("ecg-1");
  recording.setMeasurementDate(1700000000000);
  ASSERT_TRUE(database_->write([&] { database_->add(recording); }));
  auto images = platform::Sandbox::documents() / "ecgfiles-images";
  ASSERT_TRUE(platform::files::createDirectories(images));
  // The file name is "ecg-" followed by the recording's uuid, which gives "ecg-ecg-1.png" here.
  ASSERT_TRUE(platform::files::writeTextAtomically(images / "ecg-ecg-1.png", "trace"));
  for (const auto& [name, make] : operations) {
    SCOPED_TRACE(name);
    standIn().clearJournal();
    auto cancelled = make();
    // Cancelled before it is queued, so the operation has to reach the finished state from its
    // start without sending a request; otherwise it would block the serial queue for good.
    cancelled->cancel();
    queue_->addOperation(cancelled);
    ASSERT_TRUE(runUntilFinished(cancelled));
    EXPECT_EQ(cancelled->state(), State::finished);
    EXPECT_TRUE(standIn().journal().empty());

    // Every request of the run fails.
    standIn().addFault("*", WebServiceStandIn::Fault::withStatus(503).repeating(-1));
    auto failing = make();
    queue_->addOperation(failing);
    ASSERT_TRUE(runUntilFinished(failing));
    EXPECT_EQ(failing->state(), State::finished);
    // The fault repeats without end, so it must be removed or the plain run after it would fail as
    // well.
    standIn().clearFaults();

    auto plain = make();
    queue_->addOperation(plain);
    ASSERT_TRUE(runUntilFinished(plain));
    EXPECT_EQ(plain->state(), State::finished);
  }
  EXPECT_EQ(pendingReadings(), 0u);  // the plain blood-pressure upload sent the readings
  // Once on each path (the completion follows the finish).
  EXPECT_TRUE(vclock().runUntil([&] { return imageCompletions_.load() >= 3; }, 10.0));
  // Reaching three is not enough: the extra second would bring out a fourth, surplus report before
  // the exact count is compared.
  vclock().runFor(1.0);
  // One report each from the cancelled, the failing and the plain run.
  EXPECT_EQ(imageCompletions_.load(), 3);
  // Without a recording to read, the image upload sends nothing and still reports once.
  imageCompletions_ = 0;
  auto nothing = std::make_shared<vantaline::EKGImageUploadOperation>();
  nothing->completion = [this](const platform::Dictionary& result) {
    // Checked inside the completion, so the counter expected below also proves that this check
    // ran.
    EXPECT_TRUE(result.empty());
    ++imageCompletions_;
  };
  queue_->addOperation(nothing);
  ASSERT_TRUE(runUntilFinished(nothing));
  EXPECT_TRUE(vclock().runUntil([&] { return imageCompletions_.load() >= 1; }, 10.0));
  EXPECT_EQ(imageCompletions_.load(), 1);
}

TEST_F(SynchronizationOperationTest, TheIntakeUploadSendsOnlyChangedIntakes) {
  // Nothing changed: finished without a request.
  auto idle = std::make_shared<vantaline::MedicationTrackingOperation>();
  // With no changed intake the operation must finish by itself, since there is no answer that
  // could end it.
  queue_->addOperation(idle);
  ASSERT_TRUE(runUntilFinished(idle));
  EXPECT_TRUE(paths().empty());

  // Milliseconds since 1970, the unit in which the update time is stored; timeIntervalSince1970 is
  // in seconds.
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970 * 1000);
  ASSERT_TRUE(database_->write([&] {
    vantaline::MedicationReading changed;
    changed.setReadingId("intake-1");
    changed.setUpdatedTimestamp(now);
    database_->add(changed, platform::db::UpdatePolicy::all);
  }));
  auto upload = std::make_shared<vantaline::MedicationTrackingOperation>();
  queue_->addOperation(upload);
  ASSERT_TRUE(runUntilFinished(upload));
  vclock().runFor(0.5);
  ASSERT_EQ(paths(), std::vector<std::string>{"POST /v2/sync/new-medication-track"});
  // The path alone would also match an empty upload, so the body is searched for the changed
  // intake's id.
  EXPECT_NE(standIn_->journal().front().body.find("intake-1"), std::string::npos);
}

TEST_F(SynchronizationOperationTest, DevicesAreSentEachInItsRequestAndMarkedWhenAccepted) {
  for (const char* name : {"nodarvix_00000200a1", "nodarvix_00010110s1", "nodarvix_00060002x1"}) {
    vantaline::ConnectedDevice record;
    record.setDeviceLocalName(name);
    record.setUuid(std::string("UUID-") + name);
    record.setApp("TDM");
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  // All three stored devices start out unsynced; the counts after the two runs below are measured
  // against this.
  ASSERT_EQ(registry.unsyncedDeviceDictionaries().size(), 3u);
  // Without the service's own list nothing goes up: every device waits.
  standIn().addFault("/user-device", WebServiceStandIn::Fault::withErrorCode("E1").onlyFor("GET"));
  auto refused = std::make_shared<vantaline::DeviceOperation>();
  queue_->addOperation(refused);
  ASSERT_TRUE(runUntilFinished(refused));
  vclock().runFor(1.0);
  // The operation asks for the service's list first, and when that is refused it ends without a
  // single POST.
  EXPECT_EQ(paths(), std::vector<std::string>{"GET /user-device"});
  // Brings the test's view of the database up to date first, so that marks written by the
  // operation would show in the count.
  database_->refresh();
  EXPECT_EQ(registry.unsyncedDeviceDictionaries().size(), 3u);

  standIn().clearJournal();
  // Without repeating() the fault hits a single request, so one of the three POSTs is refused and
  // the other two are accepted.
  standIn().addFault("/user-device", WebServiceStandIn::Fault::withErrorCode("E1").onlyFor("POST"));
  auto op = std::make_shared<vantaline::DeviceOperation>();
  queue_->addOperation(op);
  ASSERT_TRUE(runUntilFinished(op));
  // The operation can be finished while its requests are still going out, so the wait is for the
  // journal: one GET and three POSTs make four entries.
  ASSERT_TRUE(vclock().runUntil([&] { return standIn().journal().size() >= 4; }, 60.0));
  vclock().runFor(1.0);
  // The refusal of one device does not stop the rest; each of the three still gets its own
  // request.
  EXPECT_EQ(paths(), (std::vector<std::string>{"GET /user-device", "POST /user-device",
                                               "POST /user-device", "POST /user-device"}));
  database_->refresh();
  // Three unsynced minus two accepted leaves one, so a device is marked by its own answer and not
  // by the job as a whole.
  EXPECT_EQ(registry.unsyncedDeviceDictionaries().size(), 1u);  // the refused one waits
}

TEST_F(SynchronizationOperationTest, ProfileAndReminderJobsUploadWhatChangedElseDownload) {
  using Make = std::function<std::shared_ptr<SynchronizationOperation>()>;
  const Make profile = [] { return std::make_shared<vantaline::ProfileOperation>(); };
  const Make reminders = [] { return std::make_shared<vantaline::ReminderOperation>(); };
  // Clearing the journal first makes the returned paths those of this one job. EXPECT is used
  // because ASSERT returns without a value and cannot stand in a lambda that returns one.
  auto run = [&](const Make& make) {
    standIn().clearJournal();
    auto op = make();
    queue_->addOperation(op);
    EXPECT_TRUE(runUntilFinished(op));
    vclock().runFor(1.0);
    return paths();
  };
  // The signed-in user's stored profile has not been uploaded yet: the cloud's copy comes down
  // first, then the profile goes up.
  EXPECT_EQ(run(profile), (std::vector<std::string>{"GET /user", "POST /user"}));
  // The last journal entry is the POST, since the profile job downloads before it uploads.
  auto body = platform::Json::parse(standIn_->journal().back().body);
  ASSERT_TRUE(body && body->isDictionary());
  EXPECT_EQ((*body)["app"], Value("TDM"));
  EXPECT_EQ((*body)["emailAddress"], Value(kEmail));
  EXPECT_FALSE(vantaline::UserProfileManager::hasUnsyncedUserData());
  // The upload cleared the unsynced state, so the second job only downloads.
  EXPECT_EQ(run(profile), std::vector<std::string>{"GET /user"});

  // No reminder has changed yet, so the job downloads the settings instead of uploading.
  EXPECT_EQ(run(reminders), std::vector<std::string>{"GET /settings"});
  vantaline::UserReminder changed;
  changed.setId(7);
  changed.setType("weight");
  // The current time in milliseconds makes this reminder newer than anything synced so far, and
  // the next line but one sees it as unsynced.
  changed.setUpdatedTimestamp(platform::Clock::now().timeIntervalSince1970 * 1000);
  ASSERT_TRUE(database_->write([&] { database_->add(changed, platform::db::UpdatePolicy::all); }));
  EXPECT_TRUE(vantaline::UserProfileManager::hasUnsyncedReminders());
  // Unlike the profile job, the reminder job sends its change without a download before it.
  EXPECT_EQ(run(reminders), std::vector<std::string>{"POST /settings"});
  EXPECT_FALSE(vantaline::UserProfileManager::hasUnsyncedReminders());
}

// A change of the time windows made here goes up with the next profile job (instead of the job
// downloading the cloud's older copy over it) and is marked synced by that upload, so the job
// after it downloads again.
TEST_F(SynchronizationOperationTest, AChangedTimeWindowIsUploadedOnceNotReplacedByTheDownload) {
  auto run = [&] {
    standIn().clearJournal();
    auto op = std::make_shared<vantaline::ProfileOperation>();
    queue_->addOperation(op);
    EXPECT_TRUE(runUntilFinished(op));
    vclock().runFor(1.0);
    return paths();
  };
  // Gets the first upload of the stored profile out of the way, so that a later POST can only come
  // from the changed time window.
  EXPECT_EQ(run(), (std::vector<std::string>{"GET /user", "POST /user"}));
  // The cloud now holds 5 as the morning start. It is a string on the wire and arrives as the
  // number 5 in the stored preference.
  standIn().updateProfile(kEmail,
                          Dictionary{{"userTimePref", Dictionary{{"morningStartHours", "5"}}}});
  EXPECT_EQ(run(), std::vector<std::string>{"GET /user"});
  auto times = vantaline::UserTimePref::fetch(kEmail);
  ASSERT_TRUE(times);
  EXPECT_EQ(times->morningStartHours(), 5);

  // Edits a detached copy, so the stored preference stays at 5 until save() writes the change and
  // leaves it unsynced.
  vantaline::UserTimePref changed(times->detachedCopy());
  // 8 differs from the cloud's 5, so the value found after the next job tells which side won.
  changed.setMorningStartHours(8);
  ASSERT_TRUE(changed.save(kEmail));
  EXPECT_TRUE(vantaline::UserProfileManager::hasUnsyncedUserData());
  // The download before the upload keeps the change waiting here.
  EXPECT_EQ(run(), (std::vector<std::string>{"GET /user", "POST /user"}));
  auto body = platform::Json::parse(standIn_->journal().back().body);
  ASSERT_TRUE(body && body->isDictionary());
  // The upload carries the local 8, as a string like the downloaded value, although the GET just
  // before it returned 5.
  EXPECT_EQ((*body)["userTimePref"]["morningStartHours"], Value("8"));
  // Fetched again because the earlier object was read before the change was saved and the job ran.
  times = vantaline::UserTimePref::fetch(kEmail);
  ASSERT_TRUE(times);
  EXPECT_EQ(times->morningStartHours(), 8);
  EXPECT_TRUE(times->isSynced());
  EXPECT_FALSE(vantaline::UserProfileManager::hasUnsyncedUserData());
  // The upload marked the preference as synced, so this job has nothing to send and only
  // downloads.
  EXPECT_EQ(run(), std::vector<std::string>{"GET /user"});
}

TEST(SynchronizationOperationState, KeysFollowTheRawValues) {
  EXPECT_EQ(SynchronizationOperation::rawValue(State::executing), "executing");
  EXPECT_EQ(SynchronizationOperation::keyPath(State::ready), "isReady");
  EXPECT_EQ(SynchronizationOperation::keyPath(State::cancelled), "isCancelled");
}

}  // namespace
}  // namespace apptest
