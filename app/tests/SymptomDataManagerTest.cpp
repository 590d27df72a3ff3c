#include "medication/SymptomDataManager.h"
#include "platform/db/Registry.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppRecords.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::SymptomDataManager;
using vantaline::Symptoms;

constexpr int64_t kSymptomNow = 1700000000000;

class SymptomDataManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
  }
  static void store(int64_t created, int64_t updated, int64_t sync) {
    auto database = openDefault();
    Symptoms entry;
    entry.setCreatedDate(created);
    entry.setUpdatedTimestamp(updated);
    entry.setSyncTimestamp(sync);
    ASSERT_TRUE(database->write([&] { database->add(entry); }));
  }
  static std::optional<Symptoms> stored(int64_t created) {
    return openDefault()->object<Symptoms>(Value(created));
  }
  static SymptomDataManager& symptoms() { return SymptomDataManager::shared(); }
};

TEST_F(SymptomDataManagerTest, PendingEntriesGoOutAfterTheLastSync) {
  platform::UserDefaults::standard()->setInteger(100, "symptomLastSync");
  store(1, 150, 0);
  store(2, 150, 100);  // synchronised at the last-sync time: not again
  store(3, 150, 120);
  store(4, 90, 0);
  auto all = symptoms().symptomsForUpload(-1);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].get("createdDate"), Value(int64_t{1}));
  EXPECT_TRUE(symptoms().symptomsForUpload(0).empty());

  // Without a saved last-sync time it is 1.
  platform::UserDefaults::standard()->removeObjectForKey("symptomLastSync");
  EXPECT_EQ(symptoms().symptomsForUpload(-1).size(), 2u);
}

// Only entries handed out for upload and unchanged since are marked; a change made while the
// batch was in flight stays pending.
TEST_F(SymptomDataManagerTest, MarkingSynchronisedTouchesOnlyHandedOutUnchangedEntries) {
  store(1, 150, 0);
  store(2, 150, 0);
  store(3, 150, 0);
  ASSERT_EQ(symptoms().symptomsForUpload(-1).size(), 3u);
  {
    auto database = openDefault();
    auto edited = database->object<Symptoms>(Value(int64_t{3}));
    ASSERT_TRUE(database->write([&] { edited->setUpdatedTimestamp(160); }));
  }
  store(4, 150, 0);  // stored after the batch was read: not handed out
  symptoms().markSymptomsSynced({Dictionary{{"createdDate", Value(int64_t{1})}},
                                 Dictionary{{"createdDate", Value("2")}},         // text: skipped
                                 Dictionary{{"createdDate", Value(int64_t{3})}},  // changed
                                 Dictionary{{"createdDate", Value(int64_t{4})}},
                                 Dictionary{{"createdDate", Value(int64_t{9})}},  // not stored
                                 Dictionary{}});
  EXPECT_EQ(stored(1)->syncTimestamp(), 150);
  EXPECT_EQ(stored(2)->syncTimestamp(), 0);
  EXPECT_EQ(stored(3)->syncTimestamp(), 0) << "a change made in flight stays pending";
  EXPECT_EQ(stored(4)->syncTimestamp(), 0);
  EXPECT_FALSE(stored(9));
  // An answer is used once: a second one for entry 1 after a new change leaves it pending.
  {
    auto database = openDefault();
    auto edited = database->object<Symptoms>(Value(int64_t{1}));
    ASSERT_TRUE(database->write([&] { edited->setUpdatedTimestamp(170); }));
  }
  symptoms().markSymptomsSynced({Dictionary{{"createdDate", Value(int64_t{1})}}});
  EXPECT_EQ(stored(1)->syncTimestamp(), 150);
}

// A download replaces a stored entry unless that one holds a newer change not uploaded yet; what
// it stores counts as synchronised.
TEST_F(SymptomDataManagerTest, DownloadsReplaceAllButNewerPendingEntriesAndRangesIncludeBothEnds) {
  store(5, 1, 1);                // synchronised: replaced
  store(6, kSymptomNow - 1, 0);  // changed here, not uploaded: kept
  auto day = [](int64_t created) {
    return Dictionary{{"symptomDate", Value(created)},
                      {"symptom", Value(Dictionary{{"headache", Value(int64_t{1})}})}};
  };
  symptoms().saveDownloadedSymptoms({day(5), day(6), day(9000)});
  EXPECT_EQ(stored(5)->syncTimestamp(), kSymptomNow);
  EXPECT_EQ(stored(5)->updatedTimestamp(), kSymptomNow);
  EXPECT_EQ(stored(5)->normalSymptoms().size(), 6u);
  EXPECT_EQ(stored(6)->syncTimestamp(), 0);
  EXPECT_TRUE(stored(6)->normalSymptoms().empty()) << "the pending local entry stays";
  EXPECT_EQ(openDefault()->objects<Symptoms>().count(), 3u);
  EXPECT_TRUE(symptoms().symptomsForUpload(-1).size() == 1u) << "only the pending one goes up";

  auto range = symptoms().symptoms(platform::Date(0.005), platform::Date(9.0), true);
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[0].createdDate(), 5);
  EXPECT_EQ(range[2].createdDate(), 9000);
  EXPECT_EQ(symptoms().symptoms(platform::Date(0.005), platform::Date(9.0), false)[0].createdDate(),
            9000);
  EXPECT_EQ(symptoms().symptoms(platform::Date(0.007), platform::Date(8.999), true).size(), 0u);
}

TEST_F(SymptomDataManagerTest, AnEmptyTableGivesEmptyAnswers) {
  EXPECT_TRUE(symptoms().symptoms(platform::Date(0), platform::Date(1e9), true).empty());
  EXPECT_TRUE(symptoms().symptomsForUpload(-1).empty());
}

// Every record kind of the app has its table in a fresh file.
TEST_F(SymptomDataManagerTest, AFreshFileHasATableForEveryRecordKind) {
  auto database = openDefault();
  ASSERT_TRUE(database);
  auto registry = vantaline::appRecordRegistry();
  for (const char* kind :
       {"BloodPressure", "Weight", "Temperature", "BloodOxygen", "Sleep", "Activity",
        "AppleHealthActivity", "Record", "EKGRecord", "PPWData", "Symptoms", "MedicationReading",
        "UserMedication", "Reminder", "UserProfile", "ConnectedDevice", "SequenceNumber"})
    EXPECT_TRUE(registry->find(kind)) << kind;
  auto kinds = registry->schemas();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind->name());
    EXPECT_NO_THROW(EXPECT_EQ(database->objects(kind->name()).count(), 0u));
  }
}

}  // namespace
}  // namespace apptest
