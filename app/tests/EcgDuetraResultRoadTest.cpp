// The combined monitor's result screen through the whole app as `vantaline` starts it
// (web-service stand-in on loopback, virtual clock, simulated radio): the blood-pressure panel
// from loading to the reading, "No new reading" or an error (Bluetooth off or not authorised, no
// paired monitor, failed transfer), the 6019 retry window measured from the first attempt, the
// status notification, the rate-the-app counter, the reading linked to the recording, and Done.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "VelmoCommunicationLib.h"
#include "analytics/AnalyticsClient.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "ecg/recording/EKGResultScenes.h"
#include "platform/db/Database.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using vantaline::VelmoDuetraResultViewController;
using State = VelmoDuetraResultViewController::PanelState;

const std::string kMonitor = "Nodarvix_00000151D1";  // the combined monitor: group 0, included 337
constexpr int64_t kRecordedAt = 1'700'000'000'000;   // ms

class EcgDuetraResultRoadTest : public EcgRecordingAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    EcgRecordingAppTest::TearDown();
    radio_.reset();
  }
  // Bluetooth in the given state (none: no radio at all), the monitors stored as paired, then
  // the combined monitor's recording finished and its result screen shown.
  std::shared_ptr<VelmoDuetraResultViewController> showResult(
      std::optional<platform::bluetooth::ManagerState> bluetooth,
      const std::vector<std::string>& monitors = {kMonitor}) {
    if (bluetooth) {
      radio_ = sim::SimulatedRadio::create();
      radio_->install();
      radio_->setState(*bluetooth);
    }
    startSignedIn("KVQDeviceTypeTessaroOne");
    for (const auto& name : monitors)
      storeMonitor(name);
    auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    if (tracking) {
      tracking->isUserLogin = true;
      tracking->optInAnalyticsFromFromProfile = true;
    }
    seen_ = vantaline::AnalyticsClient::shared().events().size();
    auto screen = opener_->open();
    if (!screen)
      return nullptr;
    app().settle();
    screen->stopMonitor();
    auto config =
        ritmova::KVQEcgRecordingConfig::create("KVQDeviceTypeTessaroOne", 1, 2, 30, 60, nullptr);
    auto finished = ritmova::KVQEcgRecord::create(
        "rec-duetra", int64_t{30'000}, config,
        std::make_shared<ritmova::KVQDevice>("KVQDeviceTypeTessaroOne"),
        platform::Date(kRecordedAt / 1000), int64_t{0},
        std::make_shared<ritmova::KVQEcgEvaluation>("1", "normal", syntheticRecordingRate(),
                                                    false));
    finished->setOriginalPath(writeSyntheticRecording(app().sandbox() / "rec-duetra.jkw"));
    screen->finishRecording(finished);
    app().settle();
    return std::dynamic_pointer_cast<VelmoDuetraResultViewController>(app().topViewController());
  }
  static void storeMonitor(const std::string& name) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(name));
    device.setUuid("UUID-" + name);
    device.setApp("TDM");
    device.setSerialId("SN-" + name);
    device.setIsActive(1);
    storeRecord(device);
  }
  // A reading of the monitor taken `offset` ms after the recording's time.
  static void storeReading(int64_t offset, std::optional<std::string> ekgID = std::nullopt) {
    vantaline::BloodPressure reading;
    reading.setStartDate(kRecordedAt + offset);
    reading.setSystolic(142);
    reading.setDiastolic(91);
    reading.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kMonitor));
    reading.setEkgID(ekgID);
    storeRecord(reading);
  }
  std::vector<std::string> actions() {
    std::vector<std::string> names;
    const auto events = vantaline::AnalyticsClient::shared().events();
    for (size_t i = seen_; i < events.size(); ++i)
      names.push_back(events[i].name);
    seen_ = events.size();
    return names;
  }
  static platform::Error error(int64_t code) {
    return platform::Error(platform::Bundle::main().bundleIdentifier(), code);
  }
  // Answers the guest-user dialog through its button, then draws the screen.
  void drawGallery(VelmoDuetraResultViewController& result, const std::string& name) {
    if (runUntil([&] { return result.guestUserAlert() != nullptr; }, 1)) {
      app().settle();
      EXPECT_TRUE(app().tap(result.guestUserAlert()->positiveButton));
      app().advance(1.0);
    }
    // The title names who recorded it.
    EXPECT_EQ(result.ekgTitleLabel->text(), vantaline::localized("lumetric_label") + " Rita");
    drawGallery(name);
  }
  static void drawGallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("EcgDuetraResult-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  // The safety disclaimer shows whole under the analysis text, without scrolling, inside its
  // area, clear of the learn-more link and of the blood-pressure panel.
  static void expectWholeDisclaimer(VelmoDuetraResultViewController& result) {
    auto& root = *result.view();
    root.layoutIfNeeded();
    const auto in = [&](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), &root);
    };
    auto& texts = *result.ekgAlgorithmAnalysisView;
    ASSERT_TRUE(texts.algorithmDisclaimerTextLabel && texts.ekgScrollView);
    const auto& disclaimer = *texts.algorithmDisclaimerTextLabel;
    ASSERT_FALSE(disclaimer.text().empty());
    EXPECT_FALSE(disclaimer.textIsCut()) << disclaimer.text();
    const auto shown = in(*texts.ekgScrollView);
    const auto lines = disclaimer.convertRectTo(disclaimer.drawnTextRect(), &root);
    EXPECT_GE(lines.minY(), shown.minY() - 0.5);
    EXPECT_LE(lines.maxY(), shown.maxY() + 0.5) << "the disclaimer's last line shows whole";
    EXPECT_LE(shown.maxY(), in(texts).maxY() + 0.5) << "inside its area";
    if (texts.learnMoreBtn && !texts.learnMoreBtn->isHidden()) {
      EXPECT_LE(shown.maxY(), in(*texts.learnMoreBtn).minY() + 0.5);
    }
    const auto panel = in(*result.bpTitleLabel->superview());
    const auto area = in(texts);
    EXPECT_TRUE(area.maxY() <= panel.minY() + 0.5 || area.maxX() <= panel.minX() + 0.5)
        << "the analysis area and the blood-pressure panel do not overlap";
  }
  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  std::shared_ptr<sim::SimulatedRadio> radio_;
  size_t seen_ = 0;
};

TEST_F(EcgDuetraResultRoadTest, BluetoothOffShowsTheErrorPanelAtOnce) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOff);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->panelState(), State::error);
  EXPECT_FALSE(result->bpReadingErrorView->isHidden());
  EXPECT_TRUE(result->bpReadingLoadingView->isHidden());
  EXPECT_EQ(result->errorTitleLabel->text(), vantaline::localized("could_not_transfer_message"));
  EXPECT_EQ(result->errorDescriptionLabel->text(),
            vantaline::BaseViewController::bluetoothStatusMessage(false));
  EXPECT_TRUE(contains(actions(), "BLUETOOTH_OFF"));
  expectWholeDisclaimer(*result);
  drawGallery(*result, "BluetoothOff");
}

TEST_F(EcgDuetraResultRoadTest, UnauthorisedBluetoothAsksForTheSettings) {
  auto result = showResult(platform::bluetooth::ManagerState::Unauthorized);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->panelState(), State::error);
  EXPECT_TRUE(contains(actions(), "BLUETOOTH_UNAUTHORIZED"));
  EXPECT_EQ(result->errorDescriptionLabel->text(),
            vantaline::BaseViewController::bluetoothStatusMessage(true));
  auto alert = vantaline::CustomAlertView::create();
  alert->setTag(VelmoDuetraResultViewController::kBluetoothAlertTag);
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  result->positiveButtonActionInView(*alert);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), opened + 1)
      << "the app's settings open";
  EXPECT_FALSE(contains(actions(), "RESULT_VELMO_DUETRA_CONFIRM_USER_ME_YES_ACTION"));
}

TEST_F(EcgDuetraResultRoadTest, WithoutAPairedMonitorTheTransferFails) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn, {});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->panelState(), State::error);
  EXPECT_EQ(result->errorTitleLabel->text(), vantaline::localized("ekg_bp_transfer_failed_title"));
  EXPECT_FALSE(result->viewModel->scanStartTimeStamp) << "no attempt started";
}

TEST_F(EcgDuetraResultRoadTest, TwoMonitorsSharingAModelCodeTransferThroughAScan) {
  auto result =
      showResult(platform::bluetooth::ManagerState::PoweredOn, {kMonitor, "Nodarvix_00000151D2"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->panelState(), State::loading);
  EXPECT_EQ(vantaline::ConnectivityManager::shared().connectivityMode,
            vantaline::ConnectionMode::transfer);
}

// A transfer this screen started: the monitor's reading of the measurement gets the recording's
// uuid and shows; without one, "No new reading" with try again; then a later success shows it.
TEST_F(EcgDuetraResultRoadTest, ATransferBringingTheLinkedReadingShowsIt) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->panelState(), State::loading);
  EXPECT_EQ(result->transferBpReadingLabel->text(),
            vantaline::localized("ekg_transferring_in_progress_message"));
  EXPECT_TRUE(result->loadingViewTryAgainBtn->isHidden());

  result->onTransferSuccess();
  EXPECT_EQ(result->panelState(), State::noNewReading);
  EXPECT_EQ(result->transferBpReadingLabel->text(),
            vantaline::localized("def_refresh_success_popup_description"));
  EXPECT_FALSE(result->loadingViewTryAgainBtn->isHidden());
  EXPECT_FALSE(result->menuOptionView->hasBpData);

  storeReading(-120'000);  // before the recording: not this measurement
  storeReading(20'000);
  result->onTransferSuccess();
  ASSERT_EQ(result->panelState(), State::reading);
  EXPECT_EQ(result->sysValueLabel->text(), "142");
  EXPECT_EQ(result->diaValueLabel->text(), "91");
  EXPECT_FALSE(result->bpStageLevelLabel->text().empty());
  EXPECT_EQ(result->bpCategoryTipLabel->text(), vantaline::localized("aha_categories_tip_message"));
  EXPECT_TRUE(result->menuOptionView->hasBpData);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  int linked = 0;
  for (const auto& reading : (*database)->objects<vantaline::BloodPressure>().toVector())
    if (reading.ekgID() == std::optional<std::string>("rec-duetra")) {
      ++linked;
      EXPECT_EQ(reading.startDate(), kRecordedAt + 20'000);
    }
  EXPECT_EQ(linked, 1);
  EXPECT_TRUE(contains(actions(), "RESULT_VELMO_DUETRA_TRANSFER_SUCCESS"));
  // The summary under the strip starts on the screen's text margin, with the blood-pressure title
  // and the guideline line under it.
  const auto left = [&](const std::shared_ptr<platform::ui::Label>& label) {
    result->view()->layoutIfNeeded();
    return label->convertRectTo(label->bounds(), result->view().get()).minX();
  };
  const auto& summary = result->ekgAlgorithmAnalysisView->algorithmAnalysisLabel;
  ASSERT_TRUE(summary);
  EXPECT_FALSE(summary->text().empty());
  EXPECT_DOUBLE_EQ(left(summary), left(result->bpTitleLabel));
  EXPECT_DOUBLE_EQ(left(result->bpCategoryTipLabel), left(result->bpTitleLabel));
  expectWholeDisclaimer(*result);
  // The strip is drawn at half the gain of the other result screen, and its scale says so.
  ASSERT_TRUE(result->ekgGraphView->analysisMainView);
  const auto& strip = *result->ekgGraphView->analysisMainView;
  ASSERT_TRUE(strip.ecgScrollView->fileView());
  EXPECT_EQ(strip.ecgScrollView->fileView()->yScale(), 50);
  EXPECT_EQ(strip.scaleLabel->text(), "25mm/s  5mm/mV");
  // The short strip shows the recording from its first sample, and no beat along the whole
  // recording reaches the rows of the scale or of the invert button, nor leaves the strip.
  auto& fileView = *strip.ecgScrollView->fileView();
  EXPECT_EQ(strip.ecgScrollView->leadIn(), 0) << "the trace starts at the strip's left edge";
  const auto stripFrame = strip.ecgScrollView->frame();
  const double labelsBottom =
      std::max(strip.scaleLabel->frame().maxY(), strip.invertButton()->frame().maxY()) -
      stripFrame.minY();
  EXPECT_FALSE(fileView.firstRiseAbove(labelsBottom, 0, double(fileView.pixelLength())));
  const auto span = fileView.traceSpan();
  ASSERT_TRUE(span);
  EXPECT_LE(span->second, stripFrame.size.height) << "the lowest point inside the strip";
  // The rate over the strip is the one its beats are drawn at: every interval reads within a few
  // percent of it.
  ASSERT_TRUE(strip.resultView);
  const double stated = std::stod(strip.resultView->bpmLabel->text());
  const auto rates = drawnBeatRates(fileView);
  ASSERT_GE(rates.size(), 8u);
  const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
  EXPECT_GE(*slowest, 0.96 * stated);
  EXPECT_LE(*fastest, 1.04 * stated);
  drawGallery(*result, "Reading");
}

// The combined monitor's result is held in landscape: turned, the screen is filled, the strip and
// its analysis on the left half, the blood-pressure panel over the menu on the right, the spinner
// over the transfer text and the menu's buttons across the whole menu.
TEST_F(EcgDuetraResultRoadTest, InLandscapeTheResultFillsTheScreen) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn);
  ASSERT_TRUE(result);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  auto& root = *result->view();
  root.layoutIfNeeded();
  const auto size = root.bounds().size;
  ASSERT_GT(size.width, size.height) << "turned";
  const auto in = [&](const std::shared_ptr<platform::ui::View>& view) {
    return view->convertRectTo(view->bounds(), &root);
  };
  const auto trace = in(result->ekgGraphView);
  const auto analysis = in(result->ekgAlgorithmAnalysisView);
  const auto panel = in(result->bpReadingLoadingView);
  const auto menu = in(result->menuOptionView);
  EXPECT_GT(trace.height(), 100) << "the strip keeps a readable height";
  EXPECT_DOUBLE_EQ(analysis.minY(), trace.maxY());
  EXPECT_DOUBLE_EQ(analysis.maxY(), size.height);
  EXPECT_LE(trace.maxX(), panel.minX()) << "side by side, not on top of each other";
  EXPECT_DOUBLE_EQ(panel.maxX(), size.width);
  EXPECT_DOUBLE_EQ(menu.maxX(), size.width);
  EXPECT_DOUBLE_EQ(menu.maxY(), size.height);
  EXPECT_LE(panel.maxY(), menu.minY());
  EXPECT_NEAR(in(result->loadingIndication).midX(), in(result->transferBpReadingLabel).midX(), 1)
      << "the spinner over the text";
  EXPECT_NEAR(in(result->menuOptionView->dietButton).maxX(), size.width, 1)
      << "the menu's last column at the right edge";
  EXPECT_NEAR(in(result->menuOptionView->sharePdfButton).minX(), menu.minX(), 1);
  expectWholeDisclaimer(*result);
  drawGallery(*result, "Landscape");
}

// 6019 retries inside 60 s of the first attempt, never longer; other codes end in the error
// panel; the rate-the-app counter is cleared for an older account except for 6029 and 6030.
TEST_F(EcgDuetraResultRoadTest, RetriesEndSixtySecondsAfterTheFirstAttempt) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->viewModel->scanStartTimeStamp);
  const int64_t first = *result->viewModel->scanStartTimeStamp;
  auto elapse = [&](int64_t until) {
    const int64_t now = vantaline::currentTimeMilliseconds();
    if (first + until > now)
      app().advance(static_cast<double>(first + until - now) / 1000.0);
  };
  elapse(30'000);
  result->onTransferFailureWithError(error(6019));
  EXPECT_EQ(result->panelState(), State::loading) << "retried";
  EXPECT_EQ(result->viewModel->scanStartTimeStamp, first) << "the window keeps its start";
  elapse(59'999);
  result->onTransferFailureWithError(error(6019));
  EXPECT_EQ(result->panelState(), State::loading);
  elapse(60'000);
  result->onTransferFailureWithError(error(6019));
  EXPECT_EQ(result->panelState(), State::error);
  EXPECT_TRUE(contains(actions(), "VELMO_DUETRA_TRANSFER_DATA_FAILED"));

  // Try again opens a new window.
  result->tryAgainButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(result->panelState(), State::loading);
  EXPECT_GT(*result->viewModel->scanStartTimeStamp, first);
  EXPECT_TRUE(contains(actions(), "RESULT_VELMO_DUETRA_BP_ERROR_TRY_AGAIN_ACTION"));

  // An account older than 29 days.
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (auto profile : (*database)->objects<vantaline::UserProfile>().toVector()) {
        profile.setCreatedDate(vantaline::currentTimeMilliseconds() - 40LL * 86'400'000);
        (*database)->add(profile, platform::db::UpdatePolicy::modified);
      }
    }));
  }
  struct Case {
    int64_t code;
    bool cleared;
  };
  for (const Case c : {Case{6128, true}, Case{6021, true}, Case{6029, false}, Case{6030, false}}) {
    SCOPED_TRACE(c.code);
    platform::UserDefaults::standard()->setInteger(3, "successfullDataTransferCount");
    result->errorViewTryAgainBtnAction();
    result->onTransferFailureWithError(error(c.code));
    EXPECT_EQ(result->panelState(), State::error);
    EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("successfullDataTransferCount"),
              c.cleared ? 0 : 3);
  }
}

// The transfer status notification: an error text maps to its code (6128 is not retried), an
// entry without an error changes nothing, no error at all counts as success.
TEST_F(EcgDuetraResultRoadTest, TheStatusNotificationDecidesSuccessOrFailure) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn);
  ASSERT_TRUE(result);
  auto& center = platform::NotificationCenter::defaultCenter();
  const std::string name = vantaline::ConnectedDevice::lowercasedLocalName(kMonitor);
  center.post(
      "dataTransferSyncStatusNotifyAction",
      platform::Value(platform::Dictionary{
          {"error", platform::Value(platform::Dictionary{{name, platform::Value::null()}})}}));
  EXPECT_EQ(result->panelState(), State::loading) << "an entry without an error";
  center.post("dataTransferSyncStatusNotifyAction",
              platform::Value(platform::Dictionary{
                  {"error", platform::Value(platform::Dictionary{
                                {name, platform::Value(velmo::ErrorInfo::make(
                                           velmo::ErrorInfo::LAYER_BLE_CORE | 0x16))}})}}));
  EXPECT_EQ(result->panelState(), State::error) << "6128 is not retried";
  result->errorViewTryAgainBtnAction();
  center.post(
      "dataTransferSyncStatusNotifyAction",
      platform::Value(platform::Dictionary{{"data", platform::Value(platform::Dictionary{})}}));
  EXPECT_EQ(result->panelState(), State::noNewReading);
}

TEST_F(EcgDuetraResultRoadTest, DoneUploadsBothKindsAndClosesTheFlow) {
  auto result = showResult(platform::bluetooth::ManagerState::PoweredOn);
  ASSERT_TRUE(result);
  storeReading(20'000);
  standIn_->clearJournal();
  const auto postedBefore = app().notificationsPosted().size();
  result->doneButtonAction();
  EXPECT_FALSE(vantaline::ConnectivityManager::shared().transferDelegate.lock());
  auto posted = [&] {
    auto all = app().notificationsPosted();
    return std::find(all.begin() + static_cast<std::ptrdiff_t>(postedBefore), all.end(),
                     "dashboardResetOrientation") != all.end();
  };
  EXPECT_FALSE(posted()) << "half a second later";
  app().advance(0.6);
  EXPECT_TRUE(posted());
  std::vector<std::string> uploads;
  runUntil(
      [&] {
        uploads.clear();
        for (const auto& entry : standIn_->journal())
          if (entry.method == "POST")
            uploads.push_back(entry.path);
        return uploads.size() >= 2;
      },
      30);
  ASSERT_GE(uploads.size(), 2u);
  EXPECT_NE(uploads[0].find("/bp"), std::string::npos) << uploads[0];
  EXPECT_NE(uploads[1].find("ekg"), std::string::npos) << uploads[1];
  EXPECT_TRUE(contains(actions(), "RESULT_EKG_DONE_ACTION"));
}

}  // namespace
}  // namespace apptest
