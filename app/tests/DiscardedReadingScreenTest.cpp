// The discarded-readings screen over the signed-in user's held-back weights: ticking, keeping
// two of three (their own time zone stays), deleting the last, which pops the screen. The screen
// is drawn to build/app/gallery/DiscardedReadings.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <memory>
#include <optional>

#include "analytics/SessionState.h"
#include "data/Weight.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/DataTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using vantaline::DiscardedReadingViewController;
using vantaline::Weight;

constexpr int64_t kHour = 3600 * 1000;

class DiscardedReadingScreenTest : public DataTest {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    signInCloud("weight-user", "client-w");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    services_ = std::make_shared<RecordingServices>();
    overrides_.vitalData = services_;
    installServices();
  }
  void TearDown() override {
    database_.reset();
    harness_.reset();
  }
  // A held-back reading `hoursAgo` before now, stored with a time zone of UTC+9.
  void storeWeight(double kg, int64_t hoursAgo, bool discarded = true) {
    Weight reading;
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000);
    reading.setStartDate(now - hoursAgo * kHour);
    reading.setMeasurementLocalDate(now - hoursAgo * kHour);
    reading.setMeasurement(kg);
    reading.setTimeZone("32400");
    reading.setIsDiscarded(discarded);
    reading.setSyncTimestamp(1700000000000);
    ASSERT_TRUE(database_->write([&] { database_->add(reading); }));
  }
  std::vector<Weight> weights() {
    database_->refresh();
    std::vector<Weight> out;
    for (const auto& reading : database_->objects<Weight>().sorted("startDate", false))
      out.push_back(reading);
    return out;
  }
  // `asShipped` keeps the screen's own texts and formats (in the app's language); otherwise the
  // rows read in fixed English.
  std::shared_ptr<DiscardedReadingViewController> open(bool asShipped = false) {
    auto root = std::make_shared<platform::ui::ViewController>();
    // As the weight dashboard, which opens it.
    root->setTitle(vantaline::localized("Dashboard"));
    navigation_ = platform::ui::NavigationController::create(root);
    harness_->show(navigation_);
    // As the weight dashboard opens it.
    vantaline::registerAppClasses();
    auto storyboard = platform::ui::Storyboard::named("Weight");
    EXPECT_TRUE(storyboard);
    auto screen = storyboard ? storyboard->instantiate<DiscardedReadingViewController>(
                                   "DiscardedReadingViewController")
                             : nullptr;
    EXPECT_TRUE(screen);
    if (!screen)
      screen = DiscardedReadingViewController::create();
    screen->cellEnvironment.currentWeightUnit = [] { return std::optional<std::string>("kg"); };
    if (asShipped) {
      navigation_->pushViewController(screen, false);
      harness_->settle();
      return screen;
    }
    screen->cellEnvironment.localized = [](const std::string& key) {
      return key == "def_kg" ? std::string("kg") : key;
    };
    screen->cellEnvironment.conversionKgLbsStLb = [](float kg, int, int, int) { return kg; };
    screen->cellEnvironment.appLocalizedLanguage = [] { return std::string("en-US"); };
    screen->cellEnvironment.is24HourTime = [] { return std::optional<bool>(true); };
    screen->cellEnvironment.convertTimeString = [](const std::string& time, std::optional<bool>,
                                                   const std::string&) { return time; };
    navigation_->pushViewController(screen, false);
    harness_->settle();
    return screen;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<RecordingServices> services_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(DiscardedReadingScreenTest, KeepTwoOfThreeThenDeleteTheLast) {
  storeWeight(82.4, 1);
  storeWeight(81.0, 2);
  storeWeight(79.8, 3);
  storeWeight(0, 4);          // no weight: not listed
  storeWeight(90, -5);        // measured "later than now": not listed
  storeWeight(80, 6, false);  // a kept reading
  auto screen = open();
  auto table = screen->discardedReadingsTableView;
  ASSERT_EQ(table->numberOfRowsInSection(0), 4);  // select-all and three readings
  EXPECT_EQ(screen->numberOfDiscardedReadingLabel->text(), "3 readings");

  // Ticking all one by one ticks select-all; select-all then clears them.
  for (int row = 1; row <= 3; ++row)
    ASSERT_TRUE(harness_->selectRow(table, {0, row}).has_value());
  EXPECT_EQ(screen->viewModel.selectedReadings.size(), 3u);
  ASSERT_TRUE(harness_->selectRow(table, {0, 0}).has_value());
  EXPECT_TRUE(screen->viewModel.selectedReadings.empty());
  ASSERT_TRUE(harness_->tap(screen->transferButton).has_value());
  EXPECT_TRUE(services_->syncCalls.empty()) << "nothing ticked: nothing happens";

  ASSERT_TRUE(harness_->selectRow(table, {0, 1}).has_value());
  ASSERT_TRUE(harness_->selectRow(table, {0, 2}).has_value());
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "DiscardedReadings.png");
  ASSERT_TRUE(written) << written.error();

  ASSERT_TRUE(harness_->tap(screen->transferButton).has_value());
  auto stored = weights();
  ASSERT_GE(stored.size(), 3u);
  for (int i : {1, 2}) {  // 82.4 and 81.0 (stored newest first after the future one)
    const Weight& kept = stored[i];
    EXPECT_FALSE(kept.isDiscarded()) << kept.measurement();
    EXPECT_EQ(kept.syncTimestamp(), 0);
    EXPECT_EQ(kept.timeZone(), "32400") << "the reading keeps its own time zone";
    EXPECT_FALSE(kept.isHealthAppSynced());
  }
  EXPECT_TRUE(stored[3].isDiscarded());
  ASSERT_EQ(services_->syncCalls.size(), 1u);
  EXPECT_EQ(services_->syncCalls[0].first,
            std::vector<vantaline::VitalDataCategory>{vantaline::VitalDataCategory::weight});
  EXPECT_EQ(services_->syncCalls[0].second, "POST");
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen->viewModel.weightReadings.size(), 1u);
  EXPECT_EQ(screen->numberOfDiscardedReadingLabel->text(), "1 reading") << "one, in the singular";

  // Deleting the last held-back reading marks it deleted and pops the screen.
  ASSERT_TRUE(harness_->selectRow(table, {0, 1}).has_value());
  ASSERT_TRUE(harness_->tap(screen->deleteButton).has_value());
  harness_->advance(1);
  stored = weights();
  EXPECT_TRUE(stored[3].isDeleted());
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// Right to left each row reads from the right: its check box at the right edge, the date just
// left of it, the weight against the left edge; Delete stands on the right, Transfer on the left.
TEST_F(DiscardedReadingScreenTest, RightToLeftTheRowsAndButtonsStartOnTheRight) {
  storeWeight(82.4, 1);
  // An Arabic user: the app's texts in Arabic and its layout read from the right.
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  vantaline::RegionSettingsManager::applyLayoutDirection();
  auto screen = open(/*asShipped=*/true);
  const std::string kilograms = vantaline::localized("def_kg");
  const auto deleteTitle = screen->deleteButton->currentTitle();
  EXPECT_TRUE(std::any_of(deleteTitle.begin(), deleteTitle.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      << "the buttons speak Arabic: " << deleteTitle;
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "DiscardedReadings-RightToLeft.png");
  vantaline::RegionSettingsManager::shared().resetAppLanguage();
  vantaline::RegionSettingsManager::applyLayoutDirection();
  ASSERT_TRUE(written) << written.error();
  const double width = screen->view()->bounds().size.width;
  auto table = screen->discardedReadingsTableView;
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    auto cell = table->cellForRow({0, row});
    ASSERT_TRUE(cell);
    // The row's parts: its check box, then the title and the weight label.
    std::shared_ptr<platform::ui::View> box;
    std::vector<std::shared_ptr<platform::ui::Label>> labels;
    for (const auto& view : cell->contentView()->subviews()) {
      if (std::dynamic_pointer_cast<platform::ui::ImageView>(view))
        box = view;
      else if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view))
        labels.push_back(label);
    }
    ASSERT_TRUE(box);
    ASSERT_EQ(labels.size(), 2u);
    auto title = labels[0], weight = labels[1];
    if (row == 1) {
      EXPECT_NE(weight->text().find(kilograms), std::string::npos) << weight->text();
    }
    const auto boxFrame = box->convertRectTo(box->bounds(), nullptr);
    const auto titleFrame = title->convertRectTo(title->bounds(), nullptr);
    const auto weightFrame = weight->convertRectTo(weight->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(boxFrame.maxX(), width - 16);
    EXPECT_LE(titleFrame.maxX(), boxFrame.minX());
    EXPECT_GT(titleFrame.maxX(), boxFrame.minX() - 20) << "the text starts beside its check box";
    EXPECT_EQ(title->textAlignment(), platform::ui::TextAlignment::natural);
    EXPECT_DOUBLE_EQ(weightFrame.minX(), 16);
    EXPECT_EQ(weight->textAlignment(), platform::ui::TextAlignment::left);
  }
  const auto deleteFrame = screen->deleteButton->frame();
  const auto transferFrame = screen->transferButton->frame();
  EXPECT_DOUBLE_EQ(deleteFrame.maxX(), width - 16);
  EXPECT_DOUBLE_EQ(transferFrame.minX(), 16);
  EXPECT_LT(transferFrame.maxX(), deleteFrame.minX());
}

// The way back is the app's own back picture, as on its other pushed screens (mirrored when the
// app reads from the right), not the bar's titled chevron; it leads back to the dashboard.
TEST_F(DiscardedReadingScreenTest, BackIsTheAppsBackPictureInBothDirections) {
  for (const char* language : {"en", "ar"}) {
    SCOPED_TRACE(language);
    storeWeight(82.4, 1);
    const bool rightToLeft = std::string(language) == "ar";
    if (rightToLeft) {
      vantaline::RegionSettingsManager::shared().setAppLanguage(language);
      vantaline::RegionSettingsManager::applyLayoutDirection();
    }
    auto screen = open(/*asShipped=*/true);
    auto bar = navigation_->navigationBar();
    auto back = platform::ui::imageNamed("BackButton");
    ASSERT_TRUE(back);
    const auto expected = rightToLeft ? vantaline::themedviews::horizontallyFlipped(*back) : *back;
    ASSERT_EQ(bar->leftButtons().size(), 1u);
    auto shown = bar->leftButtons().front()->currentImage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pngData(), expected.pngData());
    EXPECT_TRUE(bar->leftButtons().front()->currentTitle().empty());
    EXPECT_TRUE(!bar->backButton() || bar->backButton()->isHidden())
        << "no titled chevron beside the picture";
    EXPECT_TRUE(harness_->tapBarButton(vantaline::localized("def_back")).has_value());
    harness_->advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    if (rightToLeft) {
      vantaline::RegionSettingsManager::shared().resetAppLanguage();
      vantaline::RegionSettingsManager::applyLayoutDirection();
    }
  }
}

// Two phones of one user: the held-back weights of the first phone go up as held back, the second
// phone lists them among its discarded readings, keeps one and throws one away there. The cloud
// then holds the kept one as kept and the other as deleted, and the second phone lists only the
// one left, also once it signed out and in again; the kept one is among its weights.
class TwoPhoneDiscardedReadingsRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    screen_.reset();
    BPDashboardAppTest::TearDown();
  }
  static void storeHeldBack(int64_t start, double kg) {
    Weight reading;
    reading.setStartDate(start);
    reading.setMeasurement(kg);
    reading.setWeightInLbs(kg * 2.20462);
    reading.setUserNumberInDevice(1);
    reading.setDeviceLocalName("nodarvix_00010212ab");
    reading.setTimeZone("3600");
    reading.updateMeasurementLocalDate();
    reading.setIsDiscarded(true);
    storeRecord(reading);
  }
  // The screen as the weight dashboard opens it: from the storyboard, pushed.
  void openDiscarded() {
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    delegate_->window()->setRootViewController(navigation);
    app().settle();
    screen_ =
        platform::ui::Storyboard::named("Weight")->instantiate<DiscardedReadingViewController>(
            "DiscardedReadingViewController");
    ASSERT_TRUE(screen_);
    navigation->pushViewController(screen_, false);
    app().advance(1);
  }
  std::vector<double> listed() const {
    std::vector<double> kilograms;
    for (const auto& reading : screen_->viewModel.weightReadings)
      kilograms.push_back(reading.measurement());
    return kilograms;
  }
  // Ticks the listed reading of that weight and taps the button; false when it is not listed.
  bool tickAndTap(double kg, const std::shared_ptr<platform::ui::Button>& button) {
    const auto& rows = screen_->viewModel.weightReadings;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].measurement() == kg) {
        if (!app().selectRow(screen_->discardedReadingsTableView, {0, static_cast<int>(i) + 1}))
          return false;
        if (!app().tap(button))
          return false;
        settleRunLoop(app(), 10);
        return true;
      }
    return false;
  }
  std::map<double, Dictionary> cloud() const {
    std::map<double, Dictionary> held;
    for (const auto& record : standIn_->records(kEmail, "/v2/sync/weight"))
      held[std::stod(record.get("weight").stringOr("0"))] = record;
    return held;
  }

  std::shared_ptr<DiscardedReadingViewController> screen_;
};

TEST_F(TwoPhoneDiscardedReadingsRoadTest, WhatOnePhoneKeepsOrThrowsAwayTheOtherListsNoMore) {
  launch("US", true);
  const int64_t now = static_cast<int64_t>(kNow) * 1000;
  storeHeldBack(now - 3 * kHour, 91.5);
  storeHeldBack(now - 2 * kHour, 92.5);
  storeHeldBack(now - kHour, 93.5);
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::weight},
                                                            vantaline::HTTPMethod::post);
  settleRunLoop(app(), 10);
  auto held = cloud();
  ASSERT_EQ(held.size(), 3u);
  for (const auto& [kg, record] : held)
    EXPECT_EQ(record.get("isDiscarded"), platform::Value("1")) << kg;

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 10);
  openDiscarded();
  ASSERT_EQ(listed(), (std::vector<double>{93.5, 92.5, 91.5}));
  EXPECT_EQ(screen_->numberOfDiscardedReadingLabel->text(),
            vantaline::countedText(3, "discarded_readings_count_label_one",
                                   "discarded_readings_count_label"));
  ASSERT_TRUE(tickAndTap(93.5, screen_->transferButton));
  ASSERT_TRUE(tickAndTap(92.5, screen_->deleteButton));
  EXPECT_EQ(listed(), std::vector<double>{91.5});

  held = cloud();
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[93.5].get("isDiscarded"), platform::Value("0")) << "kept";
  EXPECT_EQ(held[93.5].get("deleteFlag"), platform::Value("0"));
  EXPECT_EQ(held[92.5].get("deleteFlag"), platform::Value("1")) << "thrown away";
  EXPECT_EQ(held[91.5].get("isDiscarded"), platform::Value("1")) << "left alone";
  EXPECT_EQ(held[91.5].get("deleteFlag"), platform::Value("0"));

  screen_.reset();
  vantaline::clearLoginState();
  settleRunLoop(app());
  ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, kPassword));
  settleRunLoop(app(), 10);
  openDiscarded();
  EXPECT_EQ(listed(), std::vector<double>{91.5}) << "after signing out and in again";
  EXPECT_EQ(screen_->numberOfDiscardedReadingLabel->text(),
            vantaline::countedText(1, "discarded_readings_count_label_one",
                                   "discarded_readings_count_label"));
  std::vector<double> kept;
  for (const auto& reading :
       vantaline::WeightDataManager::shared().fetchPositiveReadings(false, false, false))
    kept.push_back(reading.measurement());
  EXPECT_EQ(kept, std::vector<double>{93.5});
}

// A phone in Santiago, whose clocks skipped midnight on 3 September 2023: the app as it starts
// lists that day's held-back reading with its whole date.
TEST_F(TwoPhoneDiscardedReadingsRoadTest, ADayWhoseMidnightThePhoneSkippedKeepsItsDate) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Santiago"));
  launch("US", true);
  storeHeldBack(1'693'742'400'000, 88.5);  // 2023-09-03 12:00 UTC
  openDiscarded();
  ASSERT_EQ(listed(), std::vector<double>{88.5});
  auto cell = screen_->discardedReadingsTableView->cellForRow({0, 1});
  ASSERT_TRUE(cell);
  std::vector<std::string> texts;
  for (const auto& view : cell->contentView()->subviews())
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view))
      texts.push_back(label->text());
  platform::TimeZone::setDefault(std::nullopt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("Sep 03, 2023, ", 0), 0u) << texts[0];
  EXPECT_NE(texts[1].find("88.5"), std::string::npos) << texts[1];
}

// The heaviest reading a scale gives, in every weight unit, on a phone and a tablet and in
// English and Arabic: each row shows its whole date, time and weight, none cut short.
TEST_F(DiscardedReadingScreenTest, TheLongestWeightAndDateFitTheirRowInEveryUnit) {
  struct Case {
    const char* device;
    const char* language;
    const char* unit;
  };
  const Case cases[] = {
      {"phone", "en", "kg"},  {"phone", "en", "lbs"},  {"phone", "en", "st"},
      {"phone", "ar", "kg"},  {"phone", "ar", "lbs"},  {"phone", "ar", "st"},
      {"tablet", "ar", "st"}, {"tablet", "en", "lbs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.language + " " + c.unit);
    database_.reset();
    harness_.reset();
    harness_.emplace(c.device);
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    storeWeight(249.99, 1);
    const bool arabic = std::string(c.language) == "ar";
    if (arabic) {
      vantaline::RegionSettingsManager::shared().setAppLanguage(c.language);
      vantaline::RegionSettingsManager::applyLayoutDirection();
    }
    auto screen = open(/*asShipped=*/true);
    const std::string unit = c.unit;
    screen->cellEnvironment.currentWeightUnit = [unit] { return std::optional<std::string>(unit); };
    screen->cellEnvironment.is24HourTime = [] { return std::optional<bool>(false); };
    screen->discardedReadingsTableView->reloadData();
    harness_->settle();
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    ASSERT_TRUE(platform::files::createDirectories(folder));
    auto written =
        platform::ui::snapshot(folder / ("DiscardedReadings-Longest-" + std::string(c.device) +
                                         "-" + c.language + "-" + unit + ".png"));
    ASSERT_TRUE(written) << written.error();
    auto cell = screen->discardedReadingsTableView->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    for (const auto& view : cell->contentView()->subviews()) {
      auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
      if (!label)
        continue;
      const auto frame = label->frame();
      const auto needed = label->sizeThatFits({10000, frame.size.height});
      EXPECT_LE(needed.width, frame.size.width) << "cut short: " << label->text();
      EXPECT_FALSE(label->text().empty());
    }
    if (arabic) {
      vantaline::RegionSettingsManager::shared().resetAppLanguage();
      vantaline::RegionSettingsManager::applyLayoutDirection();
    }
  }
}

}  // namespace
}  // namespace apptest
