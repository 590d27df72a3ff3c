// Two phones signed into one account at the web-service stand-in, the app started on each as
// `vantaline` starts it (one phone after the other: the second starts on an empty sandbox), for
// what the diary keeps besides notes and symptoms: the items a user consumed before a reading
// (saved by the diary screen into the reading) and the answers of the day's tags (saved by the
// daily-tags model and sent with the profile synchronisation). The first phone's entries reach the
// stand-in and the second phone field by field; an entry changed on the second phone while its
// upload is refused survives the other phone's change coming down, and then goes up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "sync/SynchronizationManager.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"
#include "vitals/bloodpressure/diary/TagADayViewModel.h"

namespace apptest::twophonediary {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::VitalDataCategory;

class TwoPhoneDiaryRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    BPDashboardAppTest::TearDown();
  }

  // The stored reading of a start in its cloud form; none when it is not stored.
  static std::optional<Dictionary> keptReading(int64_t start) {
    auto database = refreshedDatabase();
    if (!database)
      return std::nullopt;
    auto found = database->object<vantaline::BloodPressure>(Value(start));
    return found ? std::optional<Dictionary>(
                       vantaline::BloodPressure(found->detachedCopy()).toDictionary())
                 : std::nullopt;
  }
  std::optional<Dictionary> cloudReading(int64_t start) const {
    for (const auto& record : standIn_->records(kEmail, "/v2/sync/bp"))
      if (record.get("measurementDate") == Value(start))
        return record;
    return std::nullopt;
  }
  void syncReadings(vantaline::HTTPMethod method) {
    vantaline::SynchronizationManager::shared().syncVitalData({VitalDataCategory::bloodPressure},
                                                              method);
    settleRunLoop(app(), 10);
  }
  // The diary of the latest reading: the items are ticked or typed in as the consumed panel hands
  // them over, then Save.
  void saveConsumedInTheDiary(const vantaline::BloodPressure& reading,
                              const std::vector<vantaline::WhatIConsumed>& ticked,
                              const std::vector<vantaline::WhatIConsumed>& typed) {
    auto diary =
        platform::ui::Storyboard::named("MyDiary")->instantiate<vantaline::MyDiaryViewController>(
            "MyDiaryViewController");
    ASSERT_TRUE(diary);
    diary->bloodPressure = reading;
    diary->currentTileIndex = vantaline::MyDiaryViewController::bloodPressureTile;
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({diary}, false);
    if (!host_) {
      // A phone just signed in shows its dashboard: the diary opens over a plain screen.
      host_ = std::make_shared<platform::ui::ViewController>();
      delegate_->window()->setRootViewController(host_);
      app().settle();
    }
    host_->present(navigation, false);
    app().settle();
    ASSERT_TRUE(diary->currentConsumed) << "the diary is bound to the latest reading";
    ASSERT_EQ(diary->currentConsumed->startDate(), reading.startDate());
    for (const auto& item : ticked)
      diary->didChangeWhatIConsumed(item);
    for (const auto& item : typed)
      diary->didChangeWhatIConsumedManual(item);
    ASSERT_TRUE(app().tap(diary->saveButton));
    settleRunLoop(app(), 10);
    EXPECT_FALSE(host_->presentedViewController()) << "Save closes the diary";
  }
  // The stored reading's typed-in item keys, in stored order.
  static std::vector<std::string> typedKeys(int64_t start) {
    std::vector<std::string> keys;
    auto database = refreshedDatabase();
    if (!database)
      return keys;
    if (auto found = database->object<vantaline::BloodPressure>(Value(start)))
      for (const auto& entry : found->manualConsumed())
        keys.push_back(entry.key());
    return keys;
  }
  // The phone holds the reading as `want` holds it, field by field (the phone that sends it names
  // itself).
  static void expectSameReading(const std::optional<Dictionary>& got, const Dictionary& want) {
    ASSERT_TRUE(got) << "the reading is held";
    for (const auto& key : want.keys())
      if (key != "phoneIdentifier" && key != "updatedDate") {
        EXPECT_EQ(got->get(key), want.get(key)) << key;
      }
    EXPECT_EQ(got->keys().size(), want.keys().size());
  }
};

TEST_F(TwoPhoneDiaryRoadTest, WhatTheUserConsumedReachesTheOtherPhoneAndAChangeWaitingThereStays) {
  launch("US", true);
  const auto reading = storeReading(kNow - 3600, 134, 86);
  const int64_t start = reading.startDate();
  syncReadings(vantaline::HTTPMethod::post);
  ASSERT_TRUE(cloudReading(start)) << "the reading is up";

  // Salty food ticked, a drink typed in.
  saveConsumedInTheDiary(reading, {{"salt", "Salty food", std::string("ConsumedSalt"), true}},
                         {{"MANUAL", "Green tea", std::nullopt, true}});
  const auto typed = typedKeys(start);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].rfind("Green tea_MANUAL_", 0), 0u) << typed[0];
  const Dictionary consumed{{"salt", Value(1)}, {typed[0], Value(1)}};
  const auto first = keptReading(start);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get("consumed"), Value(consumed));
  auto held = cloudReading(start);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->get("consumed"), Value(consumed)) << "the diary's items went up";
  for (const auto& key : first->keys()) {
    EXPECT_EQ(held->get(key), first->get(key)) << key;
  }

  // The second phone holds the reading with its items.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  expectSameReading(keptReading(start), *first);

  // Here the drink is taken back while the upload is refused; meanwhile the other phone ticked
  // coffee and wrote a note on the same reading.
  standIn_->addFault("/v2/sync/bp", sim::WebServiceStandIn::Fault::withStatus(503));
  auto mine = vantaline::BloodPressure::fetch(start);
  ASSERT_TRUE(mine);
  saveConsumedInTheDiary(*mine, {}, {{"MANUAL", "green tea", std::nullopt, false}});
  standIn_->clearFaults();
  const auto waiting = keptReading(start);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->get("consumed"), Value(Dictionary{{"salt", Value(1)}}));
  setWallTime(kNow + 7200);
  auto theirs = *cloudReading(start);
  theirs.set("consumed", Value(Dictionary{{"salt", Value(1)}, {"coffee", Value(1)}}));
  theirs.set("notes", Value("theirs"));
  theirs.set("modifiedDate", Value(static_cast<int64_t>((kNow + 7200) * 1000)));
  standIn_->storeRecords(kEmail, "/v2/sync/bp", {theirs});
  syncReadings(vantaline::HTTPMethod::get);
  expectSameReading(keptReading(start), *waiting);

  // What waited here goes up as it was made.
  syncReadings(vantaline::HTTPMethod::post);
  held = cloudReading(start);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->get("consumed"), Value(Dictionary{{"salt", Value(1)}}));
  EXPECT_EQ(standIn_->records(kEmail, "/v2/sync/bp").size(), 1u) << "one record a reading";
}

// The day's tags: answered on the first phone, stored by the second; answers changed on the second
// phone while its upload is refused stay over the other phone's answers of the same day, which
// also brings a day of its own.
class TwoPhoneDailyTagsRoadTest : public TwoPhoneDiaryRoadTest {
 protected:
  // The daily tags are asked on the standard blood-pressure dashboard, and synchronised in the
  // regions that show it.
  void SetUp() override {
    TwoPhoneDiaryRoadTest::SetUp();
    resources_ = shippedResourcesWithRegion("two-phone-tags", [](Dictionary& configuration) {
      Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
      Dictionary dashboard = *display.get("DASHBOARD_FEATURE").asDictionary();
      dashboard.set("BLOODPRESSURE", Value("STANDARD"));
      display.set("DASHBOARD_FEATURE", Value(dashboard));
      configuration.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(resources_);
  }
  void startOnTheSecondPhone() {
    startOnANewPhone(kNow + 3600);
    platform::Bundle::setResourceRoot(resources_);
    signInOnTheStartedApp();
    settleRunLoop(app(), 10);
  }

  std::filesystem::path resources_;
  // Midnight of the fixture's day in Berlin, and the day before.
  static constexpr int64_t kToday = static_cast<int64_t>(kNow - 10 * 3600) * 1000;
  static constexpr int64_t kYesterday = kToday - 86'400'000;

  static std::optional<vantaline::UserDailyTags> storedDay(int64_t start) {
    auto database = refreshedDatabase();
    if (!database)
      return std::nullopt;
    auto found = database->object<vantaline::UserDailyTags>(Value(start));
    return found ? std::optional<vantaline::UserDailyTags>(found->detachedCopy()) : std::nullopt;
  }
  // The answers the daily-tags screen shows for today, as the user leaves them: yes or no by key.
  void answerToday(const std::map<std::string, bool>& answers) {
    vantaline::TagADayViewModel model;
    model.loadTodaysTags();
    size_t found = 0;
    for (auto& item : model.routineItems)
      if (auto answer = answers.find(item->key); answer != answers.end()) {
        item->selectedIndex = answer->second ? 1 : 2;
        ++found;
      }
    ASSERT_EQ(found, answers.size()) << "every answered routine is listed";
    ASSERT_TRUE(model.saveTodaysTags());
    settleRunLoop(app(), 10);
  }
  // The stand-in's days by their date.
  std::map<int64_t, std::vector<Dictionary>> cloudDays() const {
    std::map<int64_t, std::vector<Dictionary>> days;
    for (const auto& record : standIn_->records(kEmail, "/sync/user-tag"))
      days[record.get("tagDate").longLongValue()].push_back(record);
    return days;
  }
  // Two routines of the bundle's table.
  static std::vector<std::string> twoRoutines() {
    vantaline::TagADayViewModel model;
    model.loadRoutineItems();
    std::vector<std::string> keys;
    for (const auto& item : model.routineItems)
      if (keys.size() < 2)
        keys.push_back(item->key);
    return keys;
  }
};

TEST_F(TwoPhoneDailyTagsRoadTest, TheDaysAnswersReachTheOtherPhoneAndAChangeWaitingThereStays) {
  launch("US", true);
  const auto keys = twoRoutines();
  ASSERT_EQ(keys.size(), 2u);
  answerToday({{keys[0], true}, {keys[1], false}});
  const Dictionary firstAnswers{{keys[0], Value(true)}, {keys[1], Value(false)}};
  ASSERT_TRUE(storedDay(kToday));
  EXPECT_TRUE(storedDay(kToday)->isSynced()) << "the day went up with the profile";
  auto days = cloudDays();
  ASSERT_EQ(days.size(), 1u);
  ASSERT_EQ(days[kToday].size(), 1u);
  EXPECT_EQ(days[kToday][0].get("tag"), Value(firstAnswers));

  startOnTheSecondPhone();
  auto held = storedDay(kToday);
  ASSERT_TRUE(held) << "the second phone holds the day";
  EXPECT_EQ(held->toDictionary(),
            (Dictionary{{"tag", Value(firstAnswers)}, {"tagDate", Value(kToday)}}));
  EXPECT_TRUE(held->isSynced());

  // Changed here while the upload is refused: the day waits.
  standIn_->addFault("/sync/user-tag", sim::WebServiceStandIn::Fault::withStatus(503));
  answerToday({{keys[0], false}});
  standIn_->clearFaults();
  ASSERT_TRUE(storedDay(kToday));
  EXPECT_FALSE(storedDay(kToday)->isSynced());
  const Dictionary mine{{keys[0], Value(false)}, {keys[1], Value(false)}};
  EXPECT_EQ(storedDay(kToday)->toDictionary().get("tag"), Value(mine));

  // Meanwhile the other phone answered today again and tagged yesterday.
  setWallTime(kNow + 7200);
  const Dictionary theirs{{keys[0], Value(true)}, {keys[1], Value(true)}};
  standIn_->storeRecords(kEmail, "/sync/user-tag",
                         {Dictionary{{"tag", Value(theirs)}, {"tagDate", Value(kToday)}},
                          Dictionary{{"tag", Value(Dictionary{{keys[1], Value(true)}})},
                                     {"tagDate", Value(kYesterday)}}});
  vantaline::SynchronizationManager::shared().syncDailyTags();
  settleRunLoop(app(), 10);

  ASSERT_TRUE(storedDay(kToday));
  EXPECT_EQ(storedDay(kToday)->toDictionary().get("tag"), Value(mine))
      << "the answers waiting here are kept";
  EXPECT_TRUE(storedDay(kToday)->isSynced()) << "and went up";
  ASSERT_TRUE(storedDay(kYesterday)) << "the other phone's day is stored";
  EXPECT_EQ(storedDay(kYesterday)->toDictionary().get("tag"),
            Value(Dictionary{{keys[1], Value(true)}}));
  // The cloud holds one record a day: this phone's answers of today.
  days = cloudDays();
  ASSERT_EQ(days.size(), 2u);
  ASSERT_EQ(days[kToday].size(), 1u) << "one record a day";
  EXPECT_EQ(days[kToday][0].get("tag"), Value(mine));
}

// The other phone answered the day's questions on more days than one page of the web service
// holds: the second phone's sign-in brings every day down with its answers, each page asked for
// once.
TEST_F(TwoPhoneDailyTagsRoadTest, EveryPageOfTheOtherPhonesDaysReachesTheSecondPhone) {
  launch("US", true);
  const auto keys = twoRoutines();
  ASSERT_EQ(keys.size(), 2u);
  constexpr int kDays = 250;  // two pages of 100 and a last one of 50
  std::vector<Dictionary> days;
  for (int i = 0; i < kDays; ++i)
    days.push_back(Dictionary{{"tag", Value(Dictionary{{keys[0], Value(i % 3 == 0)}})},
                              {"tagDate", Value(kToday - int64_t{i} * 86'400'000)}});
  standIn_->storeRecords(kEmail, "/sync/user-tag", days);

  startOnTheSecondPhone();
  settleRunLoop(app(), 30);
  for (int i = 0; i < kDays; ++i) {
    auto held = storedDay(kToday - int64_t{i} * 86'400'000);
    ASSERT_TRUE(held) << "the second phone holds day " << i;
    EXPECT_EQ(held->toDictionary().get("tag"), Value(Dictionary{{keys[0], Value(i % 3 == 0)}}))
        << "day " << i;
  }
  std::map<std::string, int> asked;
  for (const auto& entry : standIn_->journal())
    if (entry.path == "/sync/user-tag")
      if (auto body = platform::Json::parse(entry.body))
        ++asked[platform::Json::serialize((*body)["nextpaginationKey"]).value_or("")];
  for (const auto& [key, times] : asked)
    EXPECT_EQ(times, 1) << "the page of key " << key;
}

}  // namespace
}  // namespace apptest::twophonediary
