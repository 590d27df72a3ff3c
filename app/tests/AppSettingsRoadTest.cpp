// The app and watch settings screen in the app as `vantaline` starts it (the composition root, the
// app delegate and its window, the web-service stand-in on loopback and the virtual clock; no app
// service installed here), reached from the profile tab's option: the first open storing every
// switch on, the general switch greying the rows under it and giving their values back, kept
// across the linked apps; the last tracked vital kept on; weight taking muscle and fat along; the
// one profile upload of leaving; the sections by device, tablet, region and partner service; the
// older app's history in Asia; the help pop-ups. Pictures go to build/app/gallery/AppSettings-*.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/AppAndWatchSettingsViewController.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/WatchSettingsViewController.h"
#include "health/AppTrackingCells.h"
#include "health/LinkedAppsViewController.h"
#include "migration/HistoryDataMigrateViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/RoutedScreens.h"
#include "settings/AppSettingsTableCell.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace apptest::appsettingsroad {
namespace {

using Screen = vantaline::AppAndWatchSettingsViewController;
using platform::ui::IndexPath;
using vantaline::localized;

constexpr const char* kUser = "app.settings@example.org";

struct Launch {
  std::string country = "US";
  std::string device = "phone";
  bool bodyComposition = false;
  bool ppwDevice = false;
  bool bodyCompositionScale = false;
  // A recording of the user's ECG is stored.
  bool ecgRecording = false;
};

class AppSettingsRoadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user of the country, the app started on the dashboard.
  void launch(const Launch& how = {}) {
    harness_.emplace(how.device);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kUser, "Road#Pass-12");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(how.country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry(how.country);
    profile.setLocale("en-US");
    profile.setIsBCMUser(how.bodyComposition);
    profile.setIsSynced(true);
    storeRecord(profile);
    if (how.ppwDevice) {
      vantaline::ConnectedDevice monitor;
      monitor.setDeviceLocalName("bpm-ppw_0001");
      monitor.setUuid("00000000-0000-0000-0000-0000000000a1");
      monitor.setDeviceSeries("ppw");
      monitor.setIsActive(1);
      monitor.setApp("TDM");
      storeRecord(monitor);
    }
    if (how.bodyCompositionScale) {
      vantaline::ConnectedDevice scale;
      scale.setDeviceLocalName(
          vantaline::ConnectedDevice::lowercasedLocalName("Nodarvix_00010110S1"));
      scale.setUuid("00000000-0000-0000-0000-0000000000b2");
      scale.setIsActive(1);
      scale.setApp("TDM");
      storeRecord(scale);
    }
    if (how.ecgRecording) {
      vantaline::EKGRecord recording;
      recording.setUuid("settings-ecg-recording");
      storeRecord(recording);
    }
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }

  static std::shared_ptr<platform::ui::NavigationController> stack() {
    auto delegate = vantaline::AppDelegate::current();
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
        delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr);
    return tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                      tabs->selectedViewController())
                : nullptr;
  }
  template <class T>
  static std::shared_ptr<T> top() {
    auto navigation = stack();
    return navigation ? std::dynamic_pointer_cast<T>(navigation->topViewController()) : nullptr;
  }

  // The profile tab and its app and watch settings option.
  std::shared_ptr<Screen> open() {
    if (!tapProfileOption(app(), "AppAndWatchSettingsViewController"))
      return nullptr;
    settleRunLoop(app(), 0.5);
    return top<Screen>();
  }

  // The row on screen, scrolled into view as a person scrolls to it: no further than it takes.
  template <class Cell>
  std::shared_ptr<Cell> row(Screen& screen, IndexPath ip) {
    screen.settingsTableview->scrollToRow(ip, platform::ui::TableViewScrollPosition::none, false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(screen.settingsTableview->cellForRow(ip));
  }
  std::shared_ptr<vantaline::AppSettingsTableCell> switchRow(Screen& screen, IndexPath ip) {
    return row<vantaline::AppSettingsTableCell>(screen, ip);
  }
  // The tracking row of the item with that key.
  std::shared_ptr<vantaline::AppTrackingTableCell> trackingRow(Screen& screen,
                                                               const std::string& key) {
    const auto& items = screen.viewModel->appTrackingItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].key == key)
        return row<vantaline::AppTrackingTableCell>(
            screen, IndexPath(Screen::tracking, static_cast<int64_t>(i)));
    return nullptr;
  }
  // Taps On or Off of a row's control.
  bool flip(const std::shared_ptr<vantaline::CustomSegmentedControl>& control, bool on) {
    if (!control || control->buttons.size() < 2)
      return false;
    const bool tapped = static_cast<bool>(app().tap(control->buttons[on ? 0 : 1]));
    settleRunLoop(app(), 0.5);
    return tapped;
  }

  static vantaline::UserAppSettings stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (database)
      (*database)->refresh();
    auto record = vantaline::UserAppSettings::find(kUser);
    EXPECT_TRUE(record) << "the user's settings record";
    return record ? vantaline::UserAppSettings(record->detachedCopy())
                  : vantaline::UserAppSettings();
  }
  static std::map<std::string, bool> storedTracking() {
    std::map<std::string, bool> tracking;
    for (const auto& entry : stored().tracking())
      tracking[entry.key()] = entry.value();
    return tracking;
  }
  std::vector<platform::Dictionary> userPosts() const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == "/user" && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }

  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("AppSettings-" + name)));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(AppSettingsRoadTest, TheGeneralSwitchGreysItsRowsIsKeptAcrossLinkedAppsAndBackUploadsOnce) {
  launch();
  {
    // No record yet: the first open stores one with everything on.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { (*database)->remove((*database)->objects<vantaline::UserAppSettings>()); }));
  }
  auto screen = open();
  ASSERT_TRUE(screen);
  // The title reads once, as the page's heading: the bar above it shows no second one.
  EXPECT_EQ(screen->appSettingsLabel->text(), localized("app_settings_title"));
  EXPECT_FALSE(screen->appSettingsLabel->isHidden());
  EXPECT_EQ(screen->navigationController()->navigationBar()->titleLabel()->text(), "");
  auto first = stored();
  EXPECT_TRUE(first.notification() && first.insightsNotification() &&
              first.syncCompleteNotification() && first.dailyReport() &&
              first.afibDetectionNotification());
  const std::map<std::string, bool> allOn{
      {"activity", true},    {"bp", true},       {"cardiogram", true}, {"ekg", true},
      {"musclefat", true},   {"overview", true}, {"oxygen", true},     {"sleep", true},
      {"temperature", true}, {"weight", true}};
  EXPECT_EQ(storedTracking(), allOn);
  picture("Phone.png");
  {
    // The general switch's title starts level with the page's heading; the rows it governs are
    // indented under it.
    auto leftOf = [&](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), app().window().get()).minX();
    };
    const double heading = leftOf(screen->appSettingsLabel);
    const double general = leftOf(switchRow(*screen, {0, 0})->settingsTitleLabel);
    EXPECT_DOUBLE_EQ(general, heading);
    for (IndexPath ip : {IndexPath(0, 1), IndexPath(0, 2), IndexPath(1, 0)})
      EXPECT_DOUBLE_EQ(leftOf(switchRow(*screen, ip)->settingsTitleLabel), general + 9)
          << ip.section << ip.row;
  }

  // Insights off, then the general switch off: the four rows under it show off, greyed.
  ASSERT_TRUE(flip(switchRow(*screen, {0, 2})->notificationSegmentControl, false));
  ASSERT_TRUE(flip(switchRow(*screen, {0, 0})->notificationSegmentControl, false));
  for (IndexPath ip : {IndexPath(0, 1), IndexPath(0, 2), IndexPath(1, 0)}) {
    auto cell = switchRow(*screen, ip);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->notificationSegmentControl->selectedIndex(), 2) << ip.section << ip.row;
    EXPECT_FALSE(cell->notificationSegmentControl->isEnabled());
    EXPECT_DOUBLE_EQ(cell->notificationSegmentControl->alpha(), 0.5);
  }
  EXPECT_FALSE(stored().notification()) << "stored when switched";
  picture("GeneralOff.png");

  // On again: the rows take their values back (insights stays off).
  ASSERT_TRUE(flip(switchRow(*screen, {0, 0})->notificationSegmentControl, true));
  EXPECT_EQ(switchRow(*screen, {0, 1})->notificationSegmentControl->selectedIndex(), 1);
  EXPECT_EQ(switchRow(*screen, {0, 2})->notificationSegmentControl->selectedIndex(), 2);
  EXPECT_EQ(switchRow(*screen, {1, 0})->notificationSegmentControl->selectedIndex(), 1);
  EXPECT_TRUE(switchRow(*screen, {1, 0})->notificationSegmentControl->isEnabled());
  auto restored = stored();
  EXPECT_TRUE(restored.notification() && restored.syncCompleteNotification() &&
              restored.dailyReport());
  EXPECT_FALSE(restored.insightsNotification());

  // Off, a visit to the linked apps and back: still off.
  ASSERT_TRUE(flip(switchRow(*screen, {0, 0})->notificationSegmentControl, false));
  auto linked = row<vantaline::AppHealthTrackingTableCell>(*screen, {Screen::linkedApps, 0});
  ASSERT_TRUE(linked && app().tap(linked->appleHealthButton));
  settleRunLoop(app(), 0.5);
  auto linkedApps = top<vantaline::LinkedAppsViewController>();
  ASSERT_TRUE(linkedApps);
  linkedApps->backAction();
  settleRunLoop(app(), 1);
  ASSERT_EQ(top<Screen>(), screen);
  EXPECT_EQ(switchRow(*screen, {0, 0})->notificationSegmentControl->selectedIndex(), 2);
  EXPECT_FALSE(screen->viewModel->notificationStatus);

  // Back: one profile upload, its settings with the ten tracking keys.
  settleRunLoop(app(), 5);
  const size_t before = userPosts().size();
  screen->backAction();
  settleRunLoop(app(), 5);
  const auto posts = userPosts();
  ASSERT_EQ(posts.size(), before + 1);
  const auto* settings = posts.back().get("appSettings").asDictionary();
  ASSERT_TRUE(settings)
      << platform::Json::serialize(platform::Value(posts.back())).value_or(std::string());
  EXPECT_EQ(settings->get("notification"), platform::Value(int64_t{0}));
  const auto* tracking = settings->get("tracking").asDictionary();
  ASSERT_TRUE(tracking);
  EXPECT_EQ(tracking->keys().size(), 10u);
}

// The switches changed in sequences in which a later choice undoes or overrides an earlier one,
// then Back: the stored record and the profile upload hold what the rows showed, and the screen
// opened again shows it. Leaving with the general switch off stores the rows under it as they
// showed, off: turned on again in a later visit, they take those stored values.
TEST_F(AppSettingsRoadTest, BackKeepsWhatTheSwitchesShowAfterEverySequence) {
  launch();
  {
    // The first open stores the record every case starts from.
    auto first = open();
    ASSERT_TRUE(first);
    first->backAction();
    settleRunLoop(app(), 5);
  }
  struct Flip {
    IndexPath ip;
    bool on;
  };
  // The general switch, sync complete, insights, the daily report.
  const IndexPath general(0, 0), sync(0, 1), insights(0, 2), daily(1, 0);
  struct Case {
    const char* name;
    std::vector<std::vector<Flip>> visits;  // each ended by Back
    bool notification, syncComplete, insight, report;
  };
  const std::vector<Case> cases{
      {"insights off and on again",
       {{{insights, false}, {insights, true}}},
       true,
       true,
       true,
       true},
      {"insights off, the general switch off and on again",
       {{{insights, false}, {general, false}, {general, true}}},
       true,
       true,
       false,
       true},
      {"the daily report off, then the general switch off",
       {{{daily, false}, {general, false}}},
       false,
       false,
       false,
       false},
      {"the general switch off; in a later visit on again",
       {{{general, false}}, {{general, true}}},
       true,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto reset = stored();
      reset.setNotification(true);
      reset.setSyncCompleteNotification(true);
      reset.setInsightsNotification(true);
      reset.setDailyReport(true);
      storeRecord(reset);
    }
    for (const auto& visit : c.visits) {
      auto screen = open();
      ASSERT_TRUE(screen);
      for (const Flip& f : visit)
        ASSERT_TRUE(flip(switchRow(*screen, f.ip)->notificationSegmentControl, f.on));
      settleRunLoop(app(), 5);
      screen->backAction();
      settleRunLoop(app(), 5);
    }
    const auto record = stored();
    EXPECT_EQ(record.notification(), c.notification);
    EXPECT_EQ(record.syncCompleteNotification(), c.syncComplete);
    EXPECT_EQ(record.insightsNotification(), c.insight);
    EXPECT_EQ(record.dailyReport(), c.report);
    const auto posts = userPosts();
    ASSERT_FALSE(posts.empty());
    const auto* settings = posts.back().get("appSettings").asDictionary();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->get("notification"), platform::Value(int64_t{c.notification ? 1 : 0}));
    auto screen = open();
    ASSERT_TRUE(screen);
    const std::vector<std::pair<IndexPath, bool>> shown{{general, c.notification},
                                                        {sync, c.syncComplete},
                                                        {insights, c.insight},
                                                        {daily, c.report}};
    for (const auto& [ip, on] : shown)
      EXPECT_EQ(switchRow(*screen, ip)->notificationSegmentControl->selectedIndex(), on ? 1 : 2)
          << ip.section << "." << ip.row;
    screen->backAction();
    settleRunLoop(app(), 5);
  }
}

TEST_F(AppSettingsRoadTest, TheLastTrackedVitalStaysOnWithTheAlert) {
  launch();
  auto screen = open();
  ASSERT_TRUE(screen);
  std::vector<std::string> vitals;
  for (const auto& item : screen->viewModel->appTrackingItems())
    if (item.key != "overview")
      vitals.push_back(item.key);
  ASSERT_GE(vitals.size(), 2u);
  for (size_t i = 0; i + 1 < vitals.size(); ++i) {
    auto cell = trackingRow(*screen, vitals[i]);
    ASSERT_TRUE(cell) << vitals[i];
    ASSERT_TRUE(flip(cell->trackingControlSegment, false));
  }
  EXPECT_FALSE(shownAlert());
  auto last = trackingRow(*screen, vitals.back());
  ASSERT_TRUE(last && flip(last->trackingControlSegment, false));
  auto alert = shownAlert();
  ASSERT_TRUE(alert) << "the last vital's alert";
  EXPECT_EQ(alertMessage(),
            vantaline::replacingAppNamePlaceholder(localized(Screen::lastVitalMessage)));
  EXPECT_NE(alertMessage().value_or("").find("Tandry"), std::string::npos);
  picture("LastVital.png");
  auto tracking = storedTracking();
  EXPECT_TRUE(tracking[vitals.back()]) << "switched back on";
  EXPECT_FALSE(tracking[vitals.front()]);
  EXPECT_EQ(trackingRow(*screen, vitals.back())->trackingControlSegment->selectedIndex(), 1);
}

TEST_F(AppSettingsRoadTest, WeightOffTakesMuscleAndFatAlongForABodyCompositionUser) {
  launch({.bodyComposition = true, .bodyCompositionScale = true});
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(trackingRow(*screen, "musclefat")) << "muscle and fat offered";
  ASSERT_TRUE(flip(trackingRow(*screen, "weight")->trackingControlSegment, false));
  auto tracking = storedTracking();
  EXPECT_FALSE(tracking["weight"]);
  EXPECT_FALSE(tracking["musclefat"]);
  auto muscleFat = trackingRow(*screen, "musclefat");
  EXPECT_EQ(muscleFat->trackingControlSegment->selectedIndex(), 2);
  // Muscle and fat on while weight is off: it stays off.
  ASSERT_TRUE(flip(muscleFat->trackingControlSegment, true));
  EXPECT_FALSE(storedTracking()["musclefat"]);
  EXPECT_EQ(trackingRow(*screen, "musclefat")->trackingControlSegment->selectedIndex(), 2);
}

// Each tracked vital's row shows a picture of its own: no two vitals share one (the ECG row's is
// not the blood pressure row's).
TEST_F(AppSettingsRoadTest, EachTrackedVitalShowsAnIconOfItsOwn) {
  launch({.ecgRecording = true});
  auto screen = open();
  ASSERT_TRUE(screen);
  std::set<std::string> keys;
  for (const auto& item : screen->viewModel->appTrackingItems())
    keys.insert(item.key);
  ASSERT_TRUE(keys.count("bp") && keys.count("ekg"))
      << "both rows are listed: " << ::testing::PrintToString(keys);
  std::map<std::string, std::string> vitalOfPicture;
  for (const auto& key : keys) {
    auto cell = trackingRow(*screen, key);
    ASSERT_TRUE(cell && cell->trackingImageView) << key;
    const auto& image = cell->trackingImageView->image();
    ASSERT_TRUE(image && !image->isEmpty()) << key << " shows a picture";
    auto png = image->pngData();
    ASSERT_TRUE(png) << key;
    const auto [at, own] = vitalOfPicture.emplace(png->toString(), key);
    EXPECT_TRUE(own) << key << " shows the picture of " << at->second;
  }
}

TEST_F(AppSettingsRoadTest, SectionsFollowTheDeviceTheTabletTheRegionAndThePartnerService) {
  struct Case {
    const char* name;
    Launch how;
    int sections;
    bool afibRow;
    // What section 4 holds: the linked apps, the watch row, or nothing.
    const char* lastRow;
  };
  const Case cases[] = {
      {"phone", {}, 5, false, "linked apps"},
      {"phone with a ppw monitor", {.ppwDevice = true}, 6, true, "linked apps"},
      {"tablet outside North America without the partner service",
       {.country = "DE", .device = "tablet"},
       4,
       false,
       "none"},
      {"the same with a ppw monitor",
       {.country = "DE", .device = "tablet", .ppwDevice = true},
       5,
       true,
       "linked apps"},
      {"tablet in North America", {.device = "tablet"}, 5, false, "watch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch(c.how);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto& table = *screen->settingsTableview;
    EXPECT_EQ(table.numberOfSections(), c.sections);
    EXPECT_EQ(table.numberOfRowsInSection(Screen::afibDetection), c.afibRow ? 1 : 0);
    const std::string last = c.lastRow;
    if (last == "linked apps") {
      auto cell = row<vantaline::AppHealthTrackingTableCell>(*screen, {Screen::linkedApps, 0});
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->appleHealthView->isHidden(), c.how.device == "tablet");
      EXPECT_TRUE(cell->tandryAppView->isHidden()) << "the older app only in Asia";
      if (c.how.device != "tablet") {
        // The entries keep their own width from the heading's start, each picture over its
        // name: in line with the list above, not spread over the row (a lone one in its middle).
        cell->layoutIfNeeded();
        auto in = [&](const platform::ui::View& view) {
          return view.convertRectTo(view.bounds(), cell.get());
        };
        const auto heading = in(*cell->shareTitleLabel);
        const auto icon = in(*cell->appleHealthImageView);
        EXPECT_NEAR(in(*cell->appleHealthView).minX(), heading.minX(), 0.5);
        EXPECT_LE(icon.midX() - heading.minX(), 55.5);
        EXPECT_NEAR(icon.midX(), in(*cell->appleHealthButton).midX(), 0.5);
      }
    } else if (last == "watch") {
      auto cell = row<vantaline::WatchSettingsTableCell>(*screen, {Screen::linkedApps, 0});
      ASSERT_TRUE(cell);
      ASSERT_TRUE(cell->watchSettingLabel);
      EXPECT_EQ(cell->watchSettingLabel->text(), localized("watch_settings_title"));
      EXPECT_EQ(cell->watchSettingLabel->textColor(), vantaline::colorFromHexString("#0A1F44", 1));
      const auto box = cell->watchSettingLabel->superview();
      ASSERT_TRUE(box);
      EXPECT_EQ(box->layer()->borderWidth, 1);
      EXPECT_DOUBLE_EQ(table.rectForRow({Screen::linkedApps, 0}).size.height, 31);
      {
        // The heading starts where the rows' titles do, in the tablet's narrower column, and the
        // watch row's frame spans that column: from the titles to the switches' ends.
        auto first = row<vantaline::AppSettingsTableCell>(*screen, {Screen::notifications, 0});
        ASSERT_TRUE(first && first->settingsTitleLabel && first->notificationSegmentControl);
        screen->view()->layoutIfNeeded();
        const auto& heading = *screen->appSettingsLabel;
        const auto& rowTitle = *first->settingsTitleLabel;
        const double column = rowTitle.convertRectTo(rowTitle.bounds(), nullptr).minX();
        EXPECT_NEAR(heading.convertRectTo(heading.bounds(), nullptr).minX(), column, 1);
        const auto& control = *first->notificationSegmentControl;
        const auto frame = box->convertRectTo(box->bounds(), nullptr);
        EXPECT_NEAR(frame.minX(), column, 1);
        EXPECT_NEAR(frame.maxX(), control.convertRectTo(control.bounds(), nullptr).maxX(), 1);
        EXPECT_GT(cell->watchSettingLabel
                      ->convertRectTo(cell->watchSettingLabel->drawnTextRect(), nullptr)
                      .minX(),
                  frame.minX() + 4)
            << "the title inside its frame";
        // The row leads on to the watch settings: a chevron at the frame's trailing end, clear of
        // the title, centred in the row.
        std::shared_ptr<platform::ui::ImageView> chevron;
        for (const auto& sub : box->subviews())
          if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(sub))
            chevron = image;
        ASSERT_TRUE(chevron) << "no chevron in the watch settings row";
        ASSERT_TRUE(chevron->image());
        EXPECT_FALSE(chevron->isHidden());
        const auto mark = chevron->convertRectTo(chevron->bounds(), nullptr);
        EXPECT_GT(mark.width(), 10);
        EXPECT_NEAR(mark.maxX(), frame.maxX() - 8, 2);
        EXPECT_NEAR(mark.midY(), frame.midY(), 1);
        const auto& title = *cell->watchSettingLabel;
        EXPECT_LE(title.convertRectTo(title.bounds(), nullptr).maxX(), mark.minX());
      }
      picture("Tablet.png");
      screen->didSelectRowAt(table, {Screen::linkedApps, 0});
      settleRunLoop(app(), 0.5);
      auto watch = stack()->topViewController();
      ASSERT_TRUE(watch);
      EXPECT_EQ(watch->className(), "WatchSettingsViewController");
    }
    TearDown();
  }
}

TEST_F(AppSettingsRoadTest, AsiaOffersTheOlderAppsHistoryAndTheBodyCompositionHint) {
  launch({.country = "JP"});
  auto screen = open();
  ASSERT_TRUE(screen);
  // The weight row's help: the body-composition hint, with the app name put in.
  auto weight = trackingRow(*screen, "weight");
  ASSERT_TRUE(weight);
  ASSERT_FALSE(weight->helpButton->isHidden()) << "no body composition outside North America";
  ASSERT_TRUE(app().tap(weight->helpButton));
  app().settle();
  auto help = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->titleTextLabel->text(), localized("def_weight"));
  const std::string message = help->messageLabel->text();
  EXPECT_NE(message.find("body composition data in Tandry ("), std::string::npos) << message;
  EXPECT_EQ(message.find(" )"), std::string::npos) << message;
  EXPECT_EQ(message.find("{AppName}"), std::string::npos) << message;
  // The app's own name stands once: never "Tandry and Tandry".
  EXPECT_EQ(message.find("Tandry", message.find("Tandry") + 1), std::string::npos) << message;
  picture("WeightHelp.png");
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();

  auto linked = row<vantaline::AppHealthTrackingTableCell>(*screen, {Screen::linkedApps, 0});
  ASSERT_TRUE(linked);
  EXPECT_FALSE(linked->tandryAppView->isHidden());
  // Every entry shown under "Share data with other apps" has its icon above its name.
  const std::vector<std::pair<std::string, std::shared_ptr<platform::ui::View>>> entries{
      {"health", linked->appleHealthView},
      {"zlt", linked->zltView},
      {"tandry", linked->tandryAppView}};
  for (const auto& [name, entry] : entries) {
    if (entry->isHidden())
      continue;
    bool icon = false;
    for (const auto& subview : entry->subviews())
      if (auto image = std::dynamic_pointer_cast<platform::ui::ImageView>(subview))
        icon = icon || image->image().has_value();
    EXPECT_TRUE(icon) << name;
  }
  ASSERT_TRUE(app().tap(linked->tandryButton));
  settleRunLoop(app(), 0.5);
  auto choice = top<vantaline::HistoryDataMigrateViewController>();
  ASSERT_TRUE(choice) << "the older app's history choice";
  EXPECT_EQ(choice->viewType, vantaline::ViewType::edit) << "in its settings mode";
}

}  // namespace
}  // namespace apptest::appsettingsroad
