// Paged downloads against the web-service stand-in on the virtual clock: a first download sends
// no cursor, each page is stored before its cursor, a failed page leaves the cursor at the page
// before it and the next start asks for the failed page again; how page keys of each type lead
// to the next request; the daily tags, marked only when sent and accepted and unchanged since.
#include <map>
#include <set>

#include "medication/UserMedication.h"
#include "platform/foundation/Json.h"
#include "sync/SyncCursor.h"
#include "sync/SynchronizationManager.h"
#include "tests/CloudSyncTestSupport.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;
using vantaline::CloudDataManager;
using vantaline::VitalDataCategory;

class CloudDownloadTest : public CloudSyncTest {
 protected:
  void storeCloudWeights(int count) {
    std::vector<Dictionary> records;
    for (int i = 0; i < count; ++i)
      records.push_back(Dictionary{{"measurementDate", Value(readingStart(i))},
                                   {"timeZone", Value("cloud")},
                                   {"weight", Value("72.5")}});
    standIn().storeRecords(kEmail, "/v2/sync/weight", records);
  }
  size_t weightsOnPhone() {
    database_->refresh();
    return database_->objects<vantaline::Weight>().count();
  }
  static Value defaultsValue(const char* key) {
    return platform::UserDefaults::standard()->objectForKey(key);
  }
  std::vector<std::string> queryKeys(size_t index) const {
    std::vector<std::string> keys;
    const auto journal = standIn_->journal();
    if (index < journal.size())
      for (const auto& [key, value] : journal[index].queryItems)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

TEST_F(CloudDownloadTest, PagesAreStoredBeforeTheirCursorAndAFailedPageIsAskedForAgain) {
  storeCloudWeights(250);
  vclock().runFor(10.0);
  standIn().addFault("/v2/sync/weight", WebServiceStandIn::Fault::held());
  standIn().addFault("/v2/sync/weight", WebServiceStandIn::Fault::held());
  standIn().addFault("/v2/sync/weight", WebServiceStandIn::Fault::withStatus(503, "{}"));
  Completions done;
  CloudDataManager::downloadWeight(done.completion());
  ASSERT_TRUE(runUntilHeld());
  EXPECT_FALSE(defaultsValue("weightNextPageKey").isPresent());
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilHeld());
  EXPECT_EQ(weightsOnPhone(), 100u);
  EXPECT_EQ(defaultsValue("weightNextPageKey").integerValue(), 100);
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(done));
  vclock().runFor(1.0);

  EXPECT_EQ(done.count(), 1u);
  EXPECT_EQ(done.last()["success"], Value(false));
  EXPECT_EQ(queryKeys(0), std::vector<std::string>{"app"}) << "a first download sends no cursor";
  EXPECT_EQ(queryKeys(1), (std::vector<std::string>{"app", "nextpaginationKey"}));
  EXPECT_EQ(standIn().journal()[2].queryItems["nextpaginationKey"], Value("200"));
  EXPECT_EQ(weightsOnPhone(), 200u);
  EXPECT_EQ(defaultsValue("weightNextPageKey").integerValue(), 200) << "page two's cursor";

  standIn().clearJournal();
  Completions resumed;
  CloudDataManager::downloadWeight(resumed.completion());
  ASSERT_TRUE(runUntilAnswered(resumed));
  EXPECT_EQ(resumed.last()["success"], Value(true));
  ASSERT_EQ(standIn().journal().size(), 1u);
  EXPECT_EQ(standIn().journal()[0].queryItems["nextpaginationKey"], Value("200"));
  EXPECT_EQ(weightsOnPhone(), 250u);
  const double lastSynced = defaultsValue("weightLastSyncTime").doubleValue();
  EXPECT_GT(lastSynced, 0.0);
  EXPECT_EQ(defaultsValue("weightNextPageKey").integerValue(), 0);

  // A later download starts from the stored time and names the phone.
  standIn().clearJournal();
  Completions later;
  CloudDataManager::downloadWeight(later.completion());
  ASSERT_TRUE(runUntilAnswered(later));
  EXPECT_EQ(queryKeys(0), (std::vector<std::string>{"app", "lastSyncedTime", "phoneIdentifier"}));
  const std::string phone = standIn().journal()[0].queryItems["phoneIdentifier"].stringValue();
  EXPECT_EQ(phone.find('-'), std::string::npos);
  EXPECT_EQ(phone.size(), 32u);
}

TEST_F(CloudDownloadTest, ThePageKeyOfAnAnswerLeadsTheNextRequest) {
  struct Case {
    VitalDataCategory category;
    const char* path;
    const char* key;                     // JSON
    std::optional<std::string> nextKey;  // none: no further request
    bool keySent;
  };
  const std::vector<Case> cases{
      {VitalDataCategory::bloodPressure, "/v2/sync/bp", R"("300")", "300", true},
      {VitalDataCategory::bloodPressure, "/v2/sync/bp", R"("next")", "", false},
      {VitalDataCategory::bloodPressure, "/v2/sync/bp", "0", std::nullopt, false},
      {VitalDataCategory::bloodPressure, "/v2/sync/bp", R"("")", std::nullopt, false},
      {VitalDataCategory::medicationReading, "/v2/sync/new-medication-track", "5", "5.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.key);
    standIn().clearJournal();
    standIn().addFault(c.path, WebServiceStandIn::Fault::withBody(
                                   std::string(R"({"success":true,"data":[],"lastSyncedTime":5,)") +
                                   R"("nextpaginationKey":)" + c.key + "}"));
    Completions done;
    CloudDataManager::downloadCategory(c.category, done.completion());
    ASSERT_TRUE(runUntilAnswered(done));
    vclock().runFor(1.0);
    const auto journal = standIn().journal();
    ASSERT_EQ(journal.size(), c.nextKey ? 2u : 1u);
    if (!c.nextKey)
      continue;
    EXPECT_EQ(journal[1].queryItems["lastSyncedTime"].doubleValue(), 5.0);
    EXPECT_EQ(journal[1].queryItems.contains("nextpaginationKey"), c.keySent);
    if (c.keySent) {
      EXPECT_EQ(journal[1].queryItems["nextpaginationKey"], Value(*c.nextKey));
    }
  }
}

TEST_F(CloudDownloadTest, PageAnswersMoveTheCursorOnlyOnSuccess) {
  CloudDataManager::handleCategoryPage(Dictionary{{"success", false}, {"lastSyncedTime", 9}},
                                       VitalDataCategory::sleep, {});
  EXPECT_FALSE(defaultsValue("sleepLastSyncTime").isPresent());
  CloudDataManager::handleCategoryPage(
      Dictionary{{"success", true}, {"data", "none"}, {"nextpaginationKey", "k"}},
      VitalDataCategory::symptom, {});
  EXPECT_EQ(defaultsValue("symptomLastSyncedTime"), Value(0.0));
  EXPECT_EQ(defaultsValue("symptomNextPageKey"), Value("k"));
  CloudDataManager::handleCategoryPage(Dictionary{{"success", true}, {"lastSyncedTime", 9}},
                                       VitalDataCategory::symptom, {});
  EXPECT_FALSE(defaultsValue("symptomNextPageKey").isPresent()) << "the last page";
  CloudDataManager::handleCategoryPage(Dictionary{{"success", true}, {"lastSyncedTime", 9}},
                                       VitalDataCategory::ppwData, {});
  EXPECT_TRUE(log_->contains("Unhandled VitalDataCategory: ppwData"));
  CloudDataManager::handleUserTagPage(
      Dictionary{{"success", true}, {"lastSyncedTime", 7}, {"nextpaginationKey", "text"}});
  EXPECT_EQ(defaultsValue("userTagLastSyncTime"), Value(7.0));
  EXPECT_EQ(defaultsValue("userTagNextPageKey"), Value(0.0));
}

TEST_F(CloudDownloadTest, DailyTagsAreMarkedOnlyWhenSentAcceptedAndUnchanged) {
  auto save = [&](bool answer) {
    vantaline::UserDailyTags day;
    day.setTags({{"coffee", answer}});
    ASSERT_TRUE(day.saveToday(*database_));
  };
  auto unsynced = [] {
    return vantaline::UserDailyTags::fetchUnsynced()
        .value_or(std::vector<vantaline::UserDailyTags>())
        .size();
  };
  save(true);
  standIn().addFault("/sync/user-tag", WebServiceStandIn::Fault::held());
  Completions first;
  CloudDataManager::syncUserTags(first.completion());
  ASSERT_TRUE(runUntilHeld());
  vclock().runFor(1.0);
  save(false);  // changed while its upload is under way
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(first));
  EXPECT_EQ(first.last()["success"], Value(true));
  EXPECT_EQ(unsynced(), 1u);

  standIn().addFault("/sync/user-tag", WebServiceStandIn::Fault::withStatus(503, "{}"));
  Completions refused;
  CloudDataManager::syncUserTags(refused.completion());
  ASSERT_TRUE(runUntilAnswered(refused));
  EXPECT_EQ(unsynced(), 1u) << "a refused answer marks nothing";

  Completions accepted;
  CloudDataManager::syncUserTags(accepted.completion());
  ASSERT_TRUE(runUntilAnswered(accepted));
  EXPECT_EQ(unsynced(), 0u);
}

// The daily tags another phone answered come down page by page in one run of the scheduler's
// daily-tags job: none, one, exactly a page and a page and one more, each run going on from the
// cursor the last one left.
TEST_F(CloudDownloadTest, TheDailyTagsJobBringsEveryPageOfTheOtherPhonesDays) {
  constexpr int64_t kFirstDay = 1'640'995'200'000;  // a midnight, UTC
  struct Step {
    const char* name;
    int added;
  };
  const std::vector<Step> steps{{"none", 0}, {"one", 1}, {"a page", 100}, {"a page and one", 101}};
  int total = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    vclock().runFor(1.0);  // the other phone answers after the last run
    std::vector<Dictionary> days;
    for (int i = total; i < total + step.added; ++i)
      days.push_back(Dictionary{{"tagDate", Value(kFirstDay + int64_t{i} * 86'400'000)},
                                {"tag", Dictionary{{"coffee", Value(i % 2 == 0)}}}});
    if (!days.empty())
      standIn().storeRecords(kEmail, "/sync/user-tag", days);
    total += step.added;
    vantaline::SynchronizationManager::shared().syncDailyTags();
    auto queue = vantaline::SynchronizationManager::shared().profileOperationQueue;
    ASSERT_TRUE(vclock().runUntil([&] { return queue->operationCount() == 0; }, 300.0));
    database_->refresh();
    auto held = vantaline::UserDailyTags::fetch(kFirstDay, kFirstDay + 400 * int64_t{86'400'000},
                                                true, *database_)
                    .value_or(std::vector<vantaline::UserDailyTags>());
    std::map<int64_t, bool> coffee;
    for (const auto& day : held)
      for (const auto& tag : day.tags())
        if (tag.key() == "coffee")
          coffee[day.startDate()] = tag.value();
    EXPECT_EQ(coffee.size(), static_cast<size_t>(total)) << "the days the other phone answered";
    for (int i = 0; i < total; ++i) {
      auto found = coffee.find(kFirstDay + int64_t{i} * 86'400'000);
      ASSERT_NE(found, coffee.end()) << "day " << i;
      EXPECT_EQ(found->second, i % 2 == 0) << "day " << i;
    }
    EXPECT_EQ(defaultsValue("userTagNextPageKey"), Value(0.0)) << "the feed was read to its end";
  }
}

// The medicine schedules of another phone come down page by page, each page asked for by its
// key once, until the last: a page, and a page and one more.
TEST_F(CloudDownloadTest, TheMedicineSchedulesComeDownPageByPageToTheLast) {
  struct Step {
    const char* name;
    int added;
    size_t pages;
  };
  const std::vector<Step> steps{{"a page", 100, 1}, {"a page and one", 101, 2}};
  int total = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    vclock().runFor(1.0);  // the other phone changes them after the last run
    std::vector<Dictionary> schedules;
    for (int i = total; i < total + step.added; ++i)
      schedules.push_back(Dictionary{{"medicineId", Value("med-" + std::to_string(i))},
                                     {"startDate", Value(int64_t{1'640'995'200'000} + i)},
                                     {"medicineName", Value("Medicine " + std::to_string(i))}});
    standIn().storeRecords(kEmail, "/sync/usermedication", schedules);
    total += step.added;
    standIn().clearJournal();
    Completions done;
    CloudDataManager::downloadMedicationDetails(done.completion());
    ASSERT_TRUE(vclock().runUntil(
        [&] { return done.count() >= 1 || standIn_->journal().size() > 10; }, 300.0));
    ASSERT_EQ(done.count(), 1u) << "the download ended, after " << standIn_->journal().size()
                                << " requests";
    vclock().runFor(5.0);
    EXPECT_EQ(done.count(), 1u) << "answered once";
    std::vector<std::string> keys;
    for (const auto& entry : standIn_->journal())
      if (auto body = platform::Json::parse(entry.body))
        keys.push_back(platform::Json::serialize((*body)["nextpaginationKey"]).value_or(""));
    EXPECT_EQ(keys.size(), step.pages) << "each page once";
    database_->refresh();
    std::set<std::string> names;
    for (const auto& schedule : database_->objects<vantaline::UserMedication>().toVector())
      names.insert(schedule.medicineName());
    EXPECT_EQ(names.size(), static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
      EXPECT_TRUE(names.count("Medicine " + std::to_string(i))) << i;
  }
}

}  // namespace
}  // namespace apptest
