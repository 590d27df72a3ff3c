// The reading actions of the extended blood-pressure history screen in the launched app, with a
// user signed in at the web-service stand-in: deletion (marked first, one upload), the notes
// pop-up, the single-reading upload with its prompt and result, the ECG history, the device
// pop-up and the share dates.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/RoutedScreens.h"
#include "shell/DeepLinkScreens.h"
#include "tests/AppTestSupport.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "devices/registry/DeviceModelAlertView.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/history/BloodPressureItem.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpreadingactionstest {
namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBPExtendedViewController;
using RF = vantaline::ReadingFetchType;

class HistoryBPReadingActionsTest : public BloodPressureGraphAppTest {
 protected:
  static constexpr const char* kBpPath = "/v2/sync/bp";

  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, "vitals@example.com", "Vitals#Pass-7");
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = true;
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& name, const std::string&) {
      actions_.push_back(name);
    };
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::CustomMessageOverlay::shared().reset();
    platform::Log::removeSink(log_);
    vantaline::analyticsEvents().action = savedAction_;
    BloodPressureGraphAppTest::TearDown();
    standIn_.reset();
  }

  // The screen in a navigation controller on the window, its view model loaded for `all`.
  void open(const std::string& historyType) {
    useHistoryType(historyType);
    screen_ = std::dynamic_pointer_cast<HistoryBPExtendedViewController>(
        platform::ui::Storyboard::named("History")->instantiateViewController(
            "HistoryBPExtendedViewController"));
    ASSERT_TRUE(screen_);
    if (historyType == "COMPRESSED")
      screen_->viewModel = vantaline::HistoryBloodPressureCompressedViewModel::create();
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({screen_}, false);
    app().show(navigation_);
    app().settle();
    load();
    screen_->graphView->setHidden(true);
    screen_->reloadList();
    screen_->readingsTableView->layoutIfNeeded();
    standIn_->clearJournal();
  }
  void load() {
    const int before = posts_;
    screen_->viewModel->selectFetchType(RF::all);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ > before; },
                                                   std::chrono::seconds(30)));
    app().settle();
  }
  BloodPressure readingAt(platform::ui::IndexPath path) {
    const auto item = screen_->viewModel->reading(path);
    EXPECT_TRUE(item && std::holds_alternative<BloodPressure>(*item));
    return std::get<BloodPressure>(*item);
  }
  int bpPosts() const {
    const auto journal = standIn_->journal();
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const auto& e) {
      return e.method == "POST" && e.path == kBpPath;
    }));
  }
  std::string lastBpBody() const {
    std::string body;
    for (const auto& e : standIn_->journal())
      if (e.method == "POST" && e.path == kBpPath)
        body = e.body;
    return body;
  }
  static std::shared_ptr<vantaline::CustomAlertView> presented() {
    return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  bool indicatorShown() {
    return platform::ui::ActivityIndicatorOverlay::overlayOn(screen_->view()) != nullptr;
  }
  static std::optional<BloodPressure> stored(int64_t startMs) {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    auto reading = (*database)->object<BloodPressure>(platform::Value(startMs));
    return reading ? std::optional<BloodPressure>(*reading) : std::nullopt;
  }
  // The result pop-up of the single upload, shown through the overlay.
  static std::shared_ptr<vantaline::CustomAlertView> resultPopup() {
    auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
    return overlay ? std::dynamic_pointer_cast<vantaline::CustomAlertView>(overlay->childView)
                   : nullptr;
  }
  // Runs `body` while the default database cannot be opened (another key than its file's).
  void withUnopenableDatabase(const std::function<void()>& body) {
    const auto original = platform::db::Configuration::defaultConfiguration();
    auto configuration = original;
    configuration.fileURL = app().sandbox() / "keyed.db";
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    ASSERT_TRUE(platform::db::Database::open());
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    body();
    platform::db::Configuration::setDefaultConfiguration(original);
  }
  // Shows the sync prompt for the row and answers it with yes.
  void promptAndConfirm(platform::ui::IndexPath path, const std::function<void()>& beforeYes = {}) {
    screen_->syncButtonTapped(path);
    app().settle();
    auto prompt = presented();
    ASSERT_TRUE(prompt);
    ASSERT_EQ(prompt->tag(), HistoryBPExtendedViewController::syncPromptTag);
    if (beforeYes)
      beforeYes();
    screen_->positiveButtonActionInView(*prompt);
    platform::ui::MessagePresenter::shared().hideAll();
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::vector<std::string> actions_;
  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::shared_ptr<HistoryBPExtendedViewController> screen_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_F(HistoryBPReadingActionsTest, DeletionIsMarkedFirstThenUploadedOnceAndAveragesFollow) {
  storeReadings({{kNow - kHour, 150, 90}, {kNow - 2 * kHour, 110, 70}, {kNow - 3 * kHour, 130, 80}});
  open("EXTENDED");
  ASSERT_EQ(screen_->viewModel->bpSysAverage, 130);
  const BloodPressure first = readingAt({0, 0});
  EXPECT_TRUE(screen_->deleteButtonTapped({0, 0}, first));
  auto confirmation = presented();
  ASSERT_TRUE(confirmation);
  // "def_no" keeps the request.
  confirmation->delegate->destructiveButtonActionInView(*confirmation);
  ASSERT_TRUE(screen_->selectedBPData);
  EXPECT_EQ(screen_->selectedBPData->startDate(), first.startDate());
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_FALSE(screen_->selectedBPData);
  ASSERT_TRUE(stored(first.startDate()));
  EXPECT_TRUE(stored(first.startDate())->isDeleted());
  EXPECT_EQ(bpPosts(), 1);
  EXPECT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen_->viewModel->bpSysAverage, 120) << "averages without the deleted reading";

  // A mark the database refuses: the reading stays listed and selected and nothing is sent.
  standIn_->clearJournal();
  const BloodPressure kept = readingAt({0, 0});
  screen_->selectedBPData = kept;
  withUnopenableDatabase([&] {
    screen_->deleteSelectedReading();
    settleRunLoop(app());
  });
  ASSERT_TRUE(screen_->selectedBPData);
  EXPECT_EQ(screen_->selectedBPData->startDate(), kept.startDate());
  EXPECT_EQ(readingAt({0, 0}).startDate(), kept.startDate());
  EXPECT_EQ(screen_->readingsTableView->numberOfRowsInSection(0), 2);
  EXPECT_FALSE(stored(kept.startDate())->isDeleted());
  EXPECT_EQ(bpPosts(), 0);
  EXPECT_TRUE(log_->contains("delete: "));
}

TEST_F(HistoryBPReadingActionsTest, TheDeleteNotificationAsksAgainForTheSameReading) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  open("EXTENDED");
  const BloodPressure second = readingAt({0, 1});
  auto post = [](platform::Value userInfo) {
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::deleteReadingAction(), platform::Value(), userInfo);
  };
  post(platform::Value(platform::Dictionary{{"selectedItem", platform::Value("reading")}}));
  app().settle();
  EXPECT_FALSE(presented()) << "no reading under selectedItem: no confirmation";
  post(platform::Value(platform::Dictionary{
      {"selectedItem",
       platform::Value(std::static_pointer_cast<platform::Object>(
           std::make_shared<vantaline::BloodPressureItem>(second)))}}));
  app().settle();
  ASSERT_TRUE(presented());
  platform::ui::MessagePresenter::shared().hideAll();
  post(platform::Value());
  app().settle();
  auto again = presented();
  ASSERT_TRUE(again) << "without user info the earlier reading is asked for again";
  again->delegate->positiveButtonActionInView(*again);
  settleRunLoop(app());
  EXPECT_TRUE(stored(second.startDate())->isDeleted());
}

TEST_F(HistoryBPReadingActionsTest, TheNotesPopUpStoresUploadsAndAFailedWriteSendsNothing) {
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}});
  open("EXTENDED");
  const BloodPressure first = readingAt({0, 0});
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::addNoteAction(), platform::Value(),
      platform::Value(platform::Dictionary{
          {"selectedItem", platform::Value(std::static_pointer_cast<platform::Object>(
                               std::make_shared<vantaline::BloodPressureItem>(first)))}}));
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->noteCharactersLimit, 200);
  EXPECT_EQ(popup->positiveButton->currentTitle(), vantaline::localized("def_add"));
  EXPECT_EQ(popup->destructiveButton->currentTitle(), vantaline::localized("def_cancel"));
  const int before = posts_;
  popup->didAddNotes("after the walk");
  platform::ui::MessagePresenter::shared().hideAll();
  settleRunLoop(app());
  EXPECT_GT(posts_, before) << "the list is loaded again";
  EXPECT_EQ(stored(first.startDate())->notes(), "after the walk");
  EXPECT_EQ(bpPosts(), 1);
  EXPECT_EQ(readingAt({0, 0}).notes(), "after the walk");
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_BP_EDIT_ACTION",
                                                "HISTORY_BP_EDIT_ADD_POPUP_ACTION"}));

  // A failed write: nothing is sent, the list shows the stored note, one log line.
  standIn_->clearJournal();
  screen_->showNotesPopup(readingAt({0, 0}));
  auto second = std::dynamic_pointer_cast<vantaline::DashboardAddNotesView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->noteText, "after the walk");
  withUnopenableDatabase([&] {
    second->didAddNotes("lost?");
    platform::ui::MessagePresenter::shared().hideAll();
    settleRunLoop(app());
  });
  EXPECT_EQ(bpPosts(), 0);
  EXPECT_EQ(stored(first.startDate())->notes(), "after the walk");
  EXPECT_TRUE(log_->contains("notes: the note could not be stored"));
}

TEST_F(HistoryBPReadingActionsTest, OfflineConfirmationShowsTheOfflineAlertATenthLater) {
  storeReadings({{kNow - kHour}});
  open("EXTENDED");
  setOnline(false);
  promptAndConfirm({0, 0});
  app().settle();
  EXPECT_FALSE(presented()) << "not before 0.1 s";
  app().advance(0.15);
  auto alert = presented();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_FALSE(indicatorShown());
  settleRunLoop(app());
  EXPECT_EQ(bpPosts(), 0);
  setOnline(true);
}

TEST_F(HistoryBPReadingActionsTest, TheConfirmedPromptUploadsThePromptedReadingAndReportsIt) {
  storeReadings({{kNow - 2 * kHour}, {kNow - 3 * kHour}});
  open("EXTENDED");
  const BloodPressure prompted = readingAt({0, 1});
  // A newer reading arrives and the list reloads between prompt and yes: row 1 now names
  // another reading, the prompted one is still the one uploaded.
  promptAndConfirm({0, 1}, [&] {
    storeReadings({{kNow - kHour}});
    load();
    ASSERT_NE(readingAt({0, 1}).startDate(), prompted.startDate());
  });
  EXPECT_TRUE(indicatorShown()) << "the indicator starts with the request";
  settleRunLoop(app());
  ASSERT_EQ(bpPosts(), 1);
  EXPECT_NE(lastBpBody().find(std::to_string(prompted.startDate())), std::string::npos);
  EXPECT_FALSE(indicatorShown());
  auto result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_successful_message"));
  EXPECT_EQ(result->titleMessageLabel->text(), vantaline::localized("home_menu_sync"));
  EXPECT_TRUE(result->destructiveButton->isHidden()) << "one button";
  EXPECT_FALSE(result->delegate);
  vantaline::CustomMessageOverlay::shared().reset();

  // A refused upload: the failure text, the error code in the log, no indicator left.
  standIn_->addFault(kBpPath, sim::WebServiceStandIn::Fault::withErrorCode("E42"));
  promptAndConfirm({0, 0});
  settleRunLoop(app());
  result = resultPopup();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->messageLabel->text(), vantaline::localized("sync_unsuccessful"));
  EXPECT_TRUE(log_->contains("\"errorCode\": \"E42\"")) << ::testing::PrintToString(log_->lines());
  EXPECT_FALSE(indicatorShown());
}

TEST_F(HistoryBPReadingActionsTest, ECGHistoryAndDevicePopUpOfAReading) {
  storeReadings({{kNow - kHour}});
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      auto reading = (*database)->object<BloodPressure>(platform::Value((kNow - kHour) * 1000));
      ASSERT_TRUE(reading);
      std::vector<vantaline::BloodPressureWithQuorel> subs(3);
      for (size_t i = 0; i < subs.size(); ++i) {
        subs[i].setConsecutiveMeasurement(static_cast<int64_t>(i + 1));
        subs[i].setStartDate((kNow - kHour) * 1000 + static_cast<int64_t>(i) * 60'000);
      }
      reading->setQuorel(subs);
      reading->setMeasurementMode(2);
      reading->setDeviceLocalName("bp7450");
    }));
  }
  open("EXTENDED");
  const BloodPressure reading = readingAt({0, 0});
  screen_->showDeviceModel(reading);
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::DeviceModelAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->modelView->accessibilityViewIsModal);
  auto expected = vantaline::DeviceModelAlertView::create();
  expected->configure("bp7450", reading.userNumberInDevice(), vantaline::DeviceReadingKind::quorel,
                      std::nullopt, "bp");
  EXPECT_EQ(popup->readingLabel->text(), expected->readingLabel->text())
      << "a Quorel reading is named as one, whatever its mode";
  platform::ui::MessagePresenter::shared().hideAll();

  screen_->openECGHistory(reading);
  app().settle();
  auto ecg = std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(ecg);
  EXPECT_EQ(ecg->selectedDateSelectionType, vantaline::DateSelectionType::custom);
  ASSERT_TRUE(ecg->selectedBpAndEKGReading);
  EXPECT_EQ(ecg->selectedBpAndEKGReading->startDate(), reading.startDate());
}

TEST_F(HistoryBPReadingActionsTest, ShareDatesFollowTheViewTypeAndTheVisibleRows) {
  auto shared = [&]() -> std::shared_ptr<vantaline::ShareReportOptionsViewController> {
    app().settle();
    auto top = std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(
        navigation_->topViewController());
    if (top)
      navigation_->popViewController(false);
    app().settle();
    return top;
  };
  storeReadings(daily(40));
  open("EXTENDED");
  screen_->shareAction();
  auto options = shared();
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->startDate) << "the all filter passes no start";
  EXPECT_EQ(options->viewType, 0);

  open("COMPRESSED");
  // The list side of 40 loaded readings, kept oldest first.
  auto& readings = screen_->viewModel->readings;
  readings = screen_->viewModel->bpReadingsList;
  ASSERT_EQ(readings.size(), 40u);
  std::sort(readings.begin(), readings.end(), [](const BloodPressure& a, const BloodPressure& b) {
    return a.startDate() < b.startDate();
  });
  auto& table = *screen_->readingsTableView;
  const double row = table.rectForRow({0, 1}).origin.y - table.rectForRow({0, 0}).origin.y;
  ASSERT_GT(row, 0);
  table.setFrame({0, 0, 375, row * 10 - 1});
  table.setContentOffset({0, row * 3});
  table.layoutIfNeeded();
  const auto visible = table.indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  ASSERT_EQ(visible.front().row, 3);
  ASSERT_EQ(visible.back().row, 12);
  screen_->shareAction();
  options = shared();
  ASSERT_TRUE(options && options->startDate && options->endDate);
  EXPECT_EQ(static_cast<int64_t>(options->startDate->timeIntervalSince1970),
            readings[27].startDate() / 1000);
  EXPECT_EQ(static_cast<int64_t>(options->endDate->timeIntervalSince1970),
            readings[36].startDate() / 1000);
}

}  // namespace
}  // namespace apptest::historybpreadingactionstest
