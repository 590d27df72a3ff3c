// The weight filtering set-up and selection screens in the started app, on the simulated radio:
// the onboarding flow from the intro to the range step and its finish (5 and true stored, the
// dashboard as root), the retry flow with a stored reading (no transfer), a failed transfer and
// its try again, Bluetooth off with the alert's try again running the transfer again, another
// device's transfer notice ignored, a scale the library did not know, a transfer already running;
// the selection's pending switch and range, save and help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/weightfilter/FilterSelectionViewController.h"
#include "devices/weightfilter/WeightFilteringViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "vitals/weight/WeightImageView.h"

namespace apptest {
namespace {

using namespace vantaline;
using Step = WeightFilteringViewController::Step;

// The local name is also the key by which postResult reports a transfer, so a result posted under
// this constant counts as the scale's own.
constexpr const char* kScaleName = "Nodarvix_00010212AB";  // group 1, included 530

// The tests share one pattern: start() brings up the app with a profile, open() pushes the set-up,
// and the test then taps buttons or calls run() with a step. Results come in through the
// notification centre or by calling the screen's transfer callbacks directly, so no reading has to
// travel over the simulated radio.
class WeightFilteringSetupTest : public AnalyticsAppTest {
 protected:
  // The radio is installed here, before start() launches the app, so the app finds the simulated
  // radio in place from its first use of Bluetooth.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  // The message presenter and the application are shared by the whole process, so an open alert or
  // the delegate of this test would reach the next one. Both are cleared before the base class
  // takes its own set-up down.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }
  // A signed-in kilogram user in the started app; the profile's filter as given.
  void start(int64_t range = -1, bool active = false, bool knownToTheLibrary = true) {
    // The tweak is kept in a variable because both sign-ins below use it. The set-up tests keep
    // the defaults, -1 and false, for a filter not yet set; the selection tests pass 5 and true, a
    // stored range with the filter on.
    auto tweak = [range, active](UserProfile& profile) {
      profile.setWeightUnit("kg");
      profile.setWeightRange(range);
      profile.setIsWeightFilteringActive(active);
      profile.setIsSynced(true);
    };
    signIn("filter@example.com", "0a1b-2c3d-4e5f", tweak);
    // An ASSERT in a helper leaves the helper and not the test. If the database does not open,
    // start() returns before the app is launched and the test body still runs on, with the failure
    // recorded.
    ASSERT_TRUE(DataManager::shared().openDatabaseSynchronously());
    signIn("filter@example.com", "0a1b-2c3d-4e5f", tweak);
    launchApplication();
    // The scale is registered with the communication library as a paired one is, so that a
    // transfer from it scans for it: one the library does not know is refused at once, and the
    // screen would wait on a transfer that has ended.
    const ConnectedDevice paired = scale();
    // The arrays run in parallel, one entry per device, so they must stay equally long; here each
    // holds the one scale. Passing false for knownToTheLibrary skips this step and gives a scale
    // whose scan is refused.
    if (knownToTheLibrary)
      velmo::MBRTMigration::exec(std::make_shared<velmo::From7>(
          platform::Array{platform::Value(paired.serialId())},
          platform::Array{platform::Value(paired.uuid())}, platform::Array{platform::Value(0)},
          platform::Array{platform::Value(paired.deviceLocalName())},
          platform::Array{platform::Value("")}));
    settleRunLoop(app());
  }
  // Builds an equal device on every call. The registration in start(), the screen's view model and
  // the check in transferRuns() therefore agree on the serial id without sharing an object.
  static ConnectedDevice scale() {
    ConnectedDevice device;
    device.setDeviceLocalName(kScaleName);
    device.setDisplayName("Scale 530");
    device.setSerialId("530-serial");
    device.setUuid("5E0A0530-0000-4000-8000-0000000530AB");
    return device;
  }
  // Writes a weight straight to the database, as if a transfer had delivered it. The default start
  // is 3 November 2023, 08:26:40 UTC, and the value is in kilograms whatever unit the profile has.
  static void storeReading(double kg, int64_t startMs = 1'699'000'000'000) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      Weight w;
      w.setStartDate(startMs);
      w.setTimeZone("0");
      // The local date is worked out from the start date and the time zone, so both have to be set
      // before this call.
      w.updateMeasurementLocalDate();
      w.setMeasurement(kg);
      (*database)->add(w, platform::db::UpdatePolicy::all);
    }));
  }
  // The set-up pushed on the app's navigation in that flow, with the scale.
  std::shared_ptr<WeightFilteringViewController> open(FilteringFlow flow,
                                                      PairingViewType type = PairingViewType::add) {
    // The flow, the view type and the device are set between creating the screen and pushing it,
    // because the push shows the screen and its first drawing already depends on them. The result
    // is null when the storyboard or the navigation is missing, so callers assert on it before
    // use.
    auto screen =
        platform::ui::Storyboard::named("Weight")->instantiate<WeightFilteringViewController>(
            "WeightFilteringViewController");
    auto navigation = appNavigation();
    EXPECT_TRUE(screen && navigation);
    if (!screen || !navigation)
      return nullptr;
    screen->filteringFlow = flow;
    screen->viewType = type;
    screen->viewModel->connectedDevice = scale();
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // A transfer from the scale runs (it scans for the scale) rather than having ended at once.
  static ::testing::AssertionResult transferRuns() {
    // The connectivity manager is shared, so a running state alone could belong to some other
    // device. The serial id is compared as well, and the failure text tells which of the two
    // conditions was not met.
    const ConnectivityManager& connectivity = ConnectivityManager::shared();
    if (connectivity.connectivityProgressState != ConnectivityProgressState::running)
      return ::testing::AssertionFailure() << "no transfer runs";
    if (connectivity.currentConnectedDevice.serialId() != scale().serialId())
      return ::testing::AssertionFailure() << "the transfer is not the scale's";
    return ::testing::AssertionSuccess();
  }
  // Null when the top screen is of another class. Comparing the result with the screen held before
  // a tap tells whether the tap pushed a new step or redrew the same one.
  static std::shared_ptr<WeightFilteringViewController> topStep() {
    return std::dynamic_pointer_cast<WeightFilteringViewController>(appTopScreen());
  }
  // Calls the button's action directly instead of sending a touch, so the visibility check has to
  // come first: a hidden button's action would otherwise run although no finger could reach it.
  void tap(platform::ui::Button& button) {
    ASSERT_FALSE(button.isHidden());
    button.tapped();
    app().settle();
  }
  static std::string text(const char* key) { return localized(key); }
  // Builds the payload of a transfer notice. The data part names the device with true in both
  // cases; what marks a failure is an entry under the same name in the error dictionary, which
  // stays empty for a success.
  static void postResult(const std::string& localName, bool withError) {
    platform::Dictionary errors;
    if (withError)
      errors.set(localName, platform::Value(std::make_shared<velmo::ErrorInfo>(1)));
    platform::Dictionary result{
        {"data", platform::Value(platform::Dictionary{{localName, platform::Value(true)}})},
        {"autoSync", platform::Value(true)},
        {"error", platform::Value(errors)}};
    platform::NotificationCenter::defaultCenter().post("dataTransferSyncStatusNotifyAction",
                                                       platform::Value(result));
  }
  // Kept as a member so that a test can switch Bluetooth off and on after the app has started.
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// Walks through the whole first set-up. The first tap pushes a second screen, the next redraws
// that screen for measuring, and after the reading another tap pushes the range step, so the test
// compares screen pointers as well as texts.
TEST_F(WeightFilteringSetupTest, OnboardingMeasuresShowsTheRangeAndFinishes) {
  start();
  auto intro = open(FilteringFlow::onboardingFlow);
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->title(), text("def_weight_filtering"));
  EXPECT_EQ(intro->instructionLabel->text(), text("weight_filtering_set_up_instruction"));
  tap(*intro->nextStepButton);
  auto transfer = topStep();
  ASSERT_TRUE(transfer && transfer != intro);
  EXPECT_EQ(transfer->viewModel, intro->viewModel) << "one view model per flow";
  EXPECT_EQ(transfer->messageLabel->text(), text("weight_filtering_begin_transfer_message"));
  // No skip item is offered before the measurement; it is expected further down, once the weight
  // has arrived.
  EXPECT_FALSE(transfer->navigationItem().rightBarButtonItem());
  tap(*transfer->nextStepButton);
  ASSERT_EQ(topStep(), transfer) << "measuring redraws the same screen";
  ASSERT_TRUE(transferRuns());
  ASSERT_TRUE(transfer->isMeasuring()) << transfer->messageLabel->text();
  // The connection state is handed to the screen directly, so the label can be checked without
  // waiting for the radio to connect.
  transfer->onConnectionStateChange(velmo::MBRTConnectionState::CONNECTING);
  EXPECT_EQ(transfer->messageLabel->text(), text("def_connecting_label"));
  // The reading must be in the database before success is reported, because the success notice
  // carries no weight and the screen takes the 72.0 it shows from the store.
  storeReading(72);
  transfer->onTransferSuccess();
  app().settle();
  EXPECT_EQ(transfer->messageLabel->text(), text("weight_filtering_your_weight_label"));
  EXPECT_NE(transfer->measurementLabel->attributedText().string().find("72.0"), std::string::npos);
  ASSERT_TRUE(transfer->navigationItem().rightBarButtonItem()) << "skip";
  tap(*transfer->nextStepButton);
  auto range = topStep();
  ASSERT_TRUE(range && range != transfer);
  // The profile started with -1, so the 5 is the range the set-up itself proposes. The same number
  // has to appear in the message, in the instruction and, after the finish, in the stored profile.
  const std::string five = "5 " + text("def_kg");
  EXPECT_NE(range->messageLabel->text().find(five), std::string::npos)
      << range->messageLabel->text();
  EXPECT_NE(range->instructionLabel->text().find(five), std::string::npos);
  EXPECT_NE(range->instructionLabel->text().find("72.0 " + text("def_kg")), std::string::npos);
  // The picture's caption names the weight the range is counted from.
  EXPECT_FALSE(range->mainImageView->latestWeightLabel->isHidden());
  EXPECT_EQ(range->mainImageView->latestWeightLabel->text(),
            text("weight_filtering_scale_view_your_last_weight") + "\n72.0 " + text("def_kg"));
  EXPECT_FALSE(range->nextStepButton->isHidden());
  // The frames compared below are only settled after a layout pass. They are then converted to the
  // coordinates of the screen's view, since the caption sits inside the picture and its own frame
  // could not be compared with the button's.
  range->view()->layoutIfNeeded();
  // Everything reads on the screen: the caption on the scale picture above the message, and the
  // whole message, its range line included, above the finish button.
  auto* screen = range->view().get();
  const auto caption = range->mainImageView->latestWeightLabel->convertRectTo(
      range->mainImageView->latestWeightLabel->bounds(), screen);
  const auto message = range->messageLabel->convertRectTo(range->messageLabel->bounds(), screen);
  const auto finish = range->nextStepButton->convertRectTo(range->nextStepButton->bounds(), screen);
  // For example, a caption ending at y = 300 needs the message to start at 316 or lower on the
  // screen.
  EXPECT_GE(message.minY() - caption.maxY(), 16) << "the caption stands apart from the message";
  EXPECT_LE(message.maxY(), finish.minY()) << "the range line shows above the button";
  EXPECT_TRUE(drawToGallery(*range->view(), "filtering-range-step"));
  tap(*range->nextStepButton);
  // The condition is never true, so the loop runs for the full two seconds and gives the finish
  // time to save and to replace the root screen before both are checked.
  platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(2));
  app().settle();
  // The profile is fetched anew, so the checks see what was stored and not what a screen still
  // holds in memory.
  auto profile = UserProfile::fetch("filter@example.com");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->weightRange(), 5);
  EXPECT_TRUE(profile->isWeightFilteringActive());
  auto root = AppDelegate::current()->window()->rootViewController();
  EXPECT_TRUE(std::dynamic_pointer_cast<DashboardTabBarViewController>(root))
      << "the dashboard as root after a first set-up";
}

// The reading is stored before the screen opens, which lets the second step offer it in place of a
// transfer. Measuring again is the user's choice through the alternative button.
TEST_F(WeightFilteringSetupTest, TheRetryFlowUsesTheStoredReadingWithoutATransfer) {
  start(-1, false);
  storeReading(80);
  auto intro = open(FilteringFlow::onboardingRetryFlow, PairingViewType::edit);
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->instructionLabel->text(), text("weight_filter_not_set_up_label"));
  ASSERT_TRUE(intro->navigationItem().rightBarButtonItem());
  tap(*intro->nextStepButton);
  auto stored = topStep();
  ASSERT_TRUE(stored && stored != intro);
  // A reading exists, so reaching this step must not start a transfer by itself.
  EXPECT_FALSE(stored->isMeasuring());
  EXPECT_EQ(stored->instructionLabel->text(), text("weight_filtering_use_last_recorded_weight"));
  EXPECT_EQ(stored->messageLabel->text(), text("weight_filtering_edit_measurement_message"));
  tap(*stored->alternativeButton);
  // The choice is kept as a flag in the view model, and the same screen then shows the text that
  // precedes a transfer, as in the first set-up.
  EXPECT_TRUE(stored->viewModel->measureAgainFlag);
  EXPECT_EQ(stored->messageLabel->text(), text("weight_filtering_begin_transfer_message"));
}

// Failure is brought about in two ways, by a posted notice with an error and by a direct call of
// the failure callback. Both must end in the same message.
TEST_F(WeightFilteringSetupTest, AFailedTransferOffersTryAgainAndOtherNoticesAreIgnored) {
  start();
  auto screen = open(FilteringFlow::onboardingFlow);
  ASSERT_TRUE(screen);
  // Goes straight to the measuring step, past the intro and the tap that starts the transfer,
  // since these tests are about what happens once it runs.
  screen->run(Step::setupWeightMeasuringView);
  app().settle();
  ASSERT_TRUE(transferRuns());
  ASSERT_TRUE(screen->isMeasuring()) << screen->messageLabel->text();
  // This notice reports a success, so a screen that did not compare the device name would leave
  // the measuring step here and the next check would fail.
  postResult("Velmo_BP_OTHER", false);
  app().settle();
  EXPECT_TRUE(screen->isMeasuring()) << "another device's result is not the scale's";
  postResult(kScaleName, true);
  app().settle();
  EXPECT_FALSE(screen->isMeasuring());
  EXPECT_EQ(screen->messageLabel->text(), text("weight_filtering_transfer_error_message"));
  EXPECT_FALSE(screen->nextStepButton->isHidden());
  // Trying again returns to the measuring step. That matters for the next call, because a transfer
  // result is taken up in that step alone.
  tap(*screen->nextStepButton);
  EXPECT_EQ(screen->instructionLabel->text(), text("weight_filtering_measure_instruction"));
  screen->onTransferFailureWithError(platform::Error("test", 6021, platform::Value()));
  app().settle();
  EXPECT_EQ(screen->messageLabel->text(), text("weight_filtering_transfer_error_message"));
  // The failure above has already ended the measuring step. This success comes too late and must
  // not replace the error message with a weight.
  screen->onTransferSuccess();
  app().settle();
  EXPECT_EQ(screen->messageLabel->text(), text("weight_filtering_transfer_error_message"))
      << "a late result outside the measuring step changes nothing";
}

TEST_F(WeightFilteringSetupTest, BluetoothOffAlertsAndTryAgainRunsTheTransferAgain) {
  start();
  // Bluetooth goes off before the screen opens, so the transfer fails as soon as the measuring
  // step is run and not in the middle of a scan.
  radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
  app().settle();
  auto screen = open(FilteringFlow::onboardingFlow);
  ASSERT_TRUE(screen);
  screen->run(Step::setupWeightMeasuringView);
  app().settle();
  EXPECT_FALSE(screen->nextStepButton->isHidden()) << "try again under the alert";
  EXPECT_EQ(screen->messageLabel->text(), text("weight_filtering_transfer_error_message"));
  ASSERT_TRUE(screen->navigationItem().rightBarButtonItem()) << "skip";
  // The screen's handler gets an alert made here and not the one on display. The tag tells the
  // handler which alert was answered, so it has to be set before the call.
  auto alert = CustomAlertView::create();
  alert->setTag(WeightFilteringViewController::bluetoothAlertTag);
  // The radio is on again before the answer is given; with it off, the repeated transfer would
  // meet the same obstacle.
  radio_->setState(platform::bluetooth::ManagerState::PoweredOn);
  app().settle();
  screen->positiveButtonActionInView(*alert);
  platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(1));
  app().settle();
  EXPECT_EQ(screen->instructionLabel->text(), text("weight_filtering_measure_instruction"));
  // Within the second the new transfer may still be running or may have ended with an error, and
  // either outcome is accepted. The measuring instruction checked just before shows that the step
  // was drawn again.
  EXPECT_TRUE(screen->isMeasuring() ||
              screen->messageLabel->text() == text("weight_filtering_transfer_error_message"))
      << "the transfer ran again";
}

// A scale the communication library does not know refuses the scan at once; the library registers
// it again, and the screen offers to try again, which now transfers from it.
TEST_F(WeightFilteringSetupTest, AScaleTheLibraryDidNotKnowOffersTryAgainWhichThenTransfers) {
  start(-1, false, /*knownToTheLibrary=*/false);
  // The scan failure is counted through the recorded analytics events, so the user has to agree to
  // analytics before the transfer starts.
  optIn();
  auto screen = open(FilteringFlow::onboardingFlow);
  ASSERT_TRUE(screen);
  screen->run(Step::setupWeightMeasuringView);
  app().settle();
  EXPECT_FALSE(screen->isMeasuring()) << screen->messageLabel->text();
  EXPECT_EQ(screen->messageLabel->text(), text("weight_filtering_transfer_error_message"));
  EXPECT_TRUE(screen->navigationItem().rightBarButtonItem()) << "skip";
  // The comparison adds 1 for a match and 0 otherwise. A count of 2 would mean that one refused
  // scan was handled as two ended transfers.
  size_t scanFailures = 0;
  for (const auto& name : eventNames())
    scanFailures += name == "DEVICE_SCAN_FAILED";
  EXPECT_EQ(scanFailures, 1u) << "the refused scan ends the transfer once";
  app().advance(5);  // the library's registration and the restart of automatic transfers
  app().settle();
  tap(*screen->nextStepButton);
  EXPECT_TRUE(transferRuns());
  EXPECT_TRUE(screen->isMeasuring()) << screen->messageLabel->text();
}

// A transfer already running: the screen asks the user to wait and keeps searching, and once that
// transfer has ended it starts its own.
TEST_F(WeightFilteringSetupTest, WhileATransferRunsTheScreenWaitsThenStartsItsOwn) {
  start();
  auto screen = open(FilteringFlow::onboardingFlow);
  ASSERT_TRUE(screen);
  // The shared syncing flag stands in for another transfer. It is set before the measuring step
  // runs, because that step decides at its start whether to wait or to transfer.
  ConnectivityManager::shared().setIsSyncingStatus(true);
  screen->run(Step::setupWeightMeasuringView);
  app().settle();
  EXPECT_EQ(alertMessage(), text("def_readings_transfer_wait"));
  EXPECT_EQ(screen->messageLabel->text(), text("def_scan_title"));
  EXPECT_TRUE(screen->nextStepButton->isHidden()) << "nothing to try again while it waits";
  EXPECT_TRUE(screen->isMeasuring());
  // The wait alert is taken away before the flag is cleared, so the screen is no longer covered
  // when its own transfer begins.
  platform::ui::MessagePresenter::shared().hideAll();
  // Clearing the flag is what sets the waiting screen going; no button is tapped between here and
  // the check that a transfer runs.
  ConnectivityManager::shared().setIsSyncingStatus(false);
  app().settle();
  EXPECT_TRUE(transferRuns());
  EXPECT_TRUE(screen->isMeasuring()) << screen->messageLabel->text();
}

// Adds the selection screen to the set-up fixture and keeps its start(), scale and stored profile.
// The helpers read cells and drawn pixels, so the tests can judge what a user would see as well as
// the pending values.
class FilterSelectionTest : public WeightFilteringSetupTest {
 protected:
  std::shared_ptr<FilterSelectionViewController> openSelection() {
    auto screen =
        platform::ui::Storyboard::named("Weight")->instantiate<FilterSelectionViewController>(
            "FilterSelectionViewController");
    auto navigation = appNavigation();
    EXPECT_TRUE(screen && navigation);
    if (!screen || !navigation)
      return nullptr;
    // The device is given before the push because the screen takes its title from it: "Scale 530"
    // is the display name set in scale().
    screen->viewModel->connectedDevice = scale();
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // Asks the screen for the cell directly, so the row need not be scrolled into view. Row 0 is the
  // 5 kg range and row 1 the 10 kg range; a cell of another class gives null.
  static std::shared_ptr<RandomAnswerListCell> row(FilterSelectionViewController& screen, int i) {
    return std::dynamic_pointer_cast<RandomAnswerListCell>(
        screen.cellForRowAt(*screen.tableView(), platform::ui::IndexPath{0, i}));
  }
  // The contrast of two drawn colours (1 to 21, by their relative luminance).
  static double contrast(const platform::graphics::Pixel& a, const platform::graphics::Pixel& b) {
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1. Near the limit
    // the tests use, a grey of 118 in all channels on white gives about 4.54 and passes, while 119
    // gives about 4.48 and fails.
    const auto luminance = [](const platform::graphics::Pixel& p) {
      const auto channel = [](uint8_t c) {
        const double v = c / 255.0;
        // Channel values up to 10 take the linear branch (10 / 255 is about 0.0392), from 11 on
        // the power curve applies.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(p.red) + 0.7152 * channel(p.green) + 0.0722 * channel(p.blue);
    };
    const double x = luminance(a), y = luminance(b);
    // The larger luminance goes on top, so the order of the two colours does not matter and the
    // ratio is at least 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  }
  // Each answer of the switch, drawn as the screen shows it: the strongest contrast of its
  // segment's pixels with the segment's ground (its most frequent colour). Its title reads when
  // that is 4.5 or more; a title in the ground's colour gives 1.
  static std::vector<double> answerContrasts(FilterSelectionViewController& screen) {
    // Layout comes before the picture so that the button frames measured below match what was
    // drawn. Without a window or a picture the result is empty, which the caller's check for two
    // answers turns into a failure.
    screen.view()->layoutIfNeeded();
    auto& control = *screen.filterTurnSwitch;
    std::vector<double> found;
    auto* window = screen.view()->window();
    if (!window)
      return found;
    auto image = platform::ui::snapshotImage(*window, 2);
    if (!image)
      return found;
    for (const auto& button : control.buttons) {
      // The picture is of the window at two pixels per point, so frames are taken in window
      // coordinates and doubled. A segment from x = 10.5 to 20 covers the pixel columns 21 to 39.
      const auto frame = button->convertRectTo(button->bounds(), window);
      std::map<uint32_t, int> counts;
      std::vector<platform::graphics::Pixel> pixels;
      for (int y = static_cast<int>(frame.minY() * 2); y < static_cast<int>(frame.maxY() * 2); ++y)
        for (int x = static_cast<int>(frame.minX() * 2); x < static_cast<int>(frame.maxX() * 2);
             ++x)
          if (auto pixel = image->pixel(x, y)) {
            pixels.push_back(*pixel);
            // Packs a colour into one number to count it: red 18, green 52 and blue 86 become
            // 0x123456. Alpha is left out.
            ++counts[(uint32_t(pixel->red) << 16) | (uint32_t(pixel->green) << 8) | pixel->blue];
          }
      if (pixels.empty()) {
        // A segment with no pixels in the picture counts as 0, below any real contrast. Pushing it
        // instead of skipping the button keeps the results in step with the buttons.
        found.push_back(0);
        continue;
      }
      // There is at least one pixel here, so the iterator can be dereferenced. Should two colours
      // be equally frequent, the one with the smaller packed value is taken, as the map is ordered
      // by it.
      const auto most = std::max_element(counts.begin(), counts.end(),
                                         [](auto& a, auto& b) { return a.second < b.second; });
      const platform::graphics::Pixel ground{uint8_t(most->first >> 16),
                                             uint8_t((most->first >> 8) & 0xff),
                                             uint8_t(most->first & 0xff), 255};
      // The strongest pixel decides, because the softened edges of letters lie between the title's
      // colour and the ground and would pull an average down.
      double strongest = 1;
      for (const auto& pixel : pixels)
        strongest = std::max(strongest, contrast(pixel, ground));
      found.push_back(strongest);
    }
    return found;
  }
};

// Save compares the pending choice with the stored one and does not merely record that something
// was touched, so going back to the stored range disables it again.
TEST_F(FilterSelectionTest, SaveFollowsThePendingChoiceAndOffGreysTheRows) {
  start(5, true);
  auto screen = openSelection();
  ASSERT_TRUE(screen && screen->tableView());
  EXPECT_EQ(screen->title(), "Scale 530");
  auto save = screen->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled);
  // The switch's index counts from 1: 1 is "Yes", the filter off, and 2 is "No", the filter on.
  // The buttons array counts from 0, so index 2 belongs to buttons[1].
  EXPECT_EQ(screen->filterTurnSwitch->selectedSegmentIndex, 2) << "filter on";
  EXPECT_EQ(row(*screen, 0)->answerLabel->text(), "+/- 5 " + text("def_kg"));
  screen->tableView()->userSelectRow(platform::ui::IndexPath{0, 1});
  EXPECT_TRUE(save->isEnabled);
  screen->tableView()->userSelectRow(platform::ui::IndexPath{0, 0});
  EXPECT_FALSE(save->isEnabled) << "back to the stored range";

  screen->filterTurnSwitch->selectedSegmentIndex = 1;
  // The test sets the index in code and then calls the handler itself, so the screen takes over
  // the new value.
  screen->filterTurnSwitchValueChanged();
  EXPECT_TRUE(save->isEnabled);
  for (int i : {0, 1}) {
    auto cell = row(*screen, i);
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(cell->checkBoxButton->alpha(), 0.5);
  }
  // This calls the selection method directly, past the disabled cells, so the screen itself has to
  // refuse the choice while the filter is off.
  screen->didSelectRowAt(*screen->tableView(), platform::ui::IndexPath{0, 1});
  EXPECT_EQ(screen->newSelectedFilter, WeightFilter::fiveKgFilter) << "rows take no touches";
  // The Help link's word starts at the texts' column and the ranges follow close under it.
  screen->view()->layoutIfNeeded();
  // All frames are converted with the same null target, which puts the link, the note and the
  // first row in one coordinate system and makes their edges comparable.
  auto& help = *screen->helpButton;
  const auto words = help.titleLabel()->convertRectTo(help.titleLabel()->bounds(), nullptr);
  const auto note = screen->filterSelectionNoteLabel->convertRectTo(
      screen->filterSelectionNoteLabel->bounds(), nullptr);
  EXPECT_NEAR(words.minX(), note.minX(), 1);
  auto first = row(*screen, 0);
  const auto firstRow = first->convertRectTo(first->bounds(), nullptr);
  EXPECT_LT(firstRow.minY() - help.convertRectTo(help.bounds(), nullptr).maxY(), 30);
  EXPECT_TRUE(drawToGallery(*screen->view(), "filter-selection-off"));
}

// Both answers of the switch can be read whichever is chosen: as the screen opens with the filter
// on, after a finger on "Yes" (off) and on "No" again, and when the choice is set by the screen.
TEST_F(FilterSelectionTest, BothAnswersOfTheSwitchCanBeReadInEitherState) {
  start(5, true);
  auto screen = openSelection();
  ASSERT_TRUE(screen && screen->filterTurnSwitch);
  auto& control = *screen->filterTurnSwitch;
  ASSERT_EQ(control.buttons.size(), 2u);
  EXPECT_EQ(control.buttons[0]->currentTitle(), " " + text("def_yes") + " ");
  EXPECT_EQ(control.buttons[1]->currentTitle(), " " + text("def_no") + " ");
  // An ASSERT inside the lambda leaves only the lambda, so a failure in one state does not keep
  // the later states from being checked. The trace adds the state's name to each failure.
  const auto expectReadable = [&](const char* state) {
    SCOPED_TRACE(state);
    const auto contrasts = answerContrasts(*screen);
    ASSERT_EQ(contrasts.size(), 2u);
    EXPECT_GE(contrasts[0], 4.5) << "\"Yes\" reads";
    EXPECT_GE(contrasts[1], 4.5) << "\"No\" reads";
  };
  expectReadable("the filter on as the screen opens");
  EXPECT_TRUE(drawToGallery(*screen->view(), "filter-selection-on"));

  // Here a touch goes through the app, so the control handles its own selection. Further down the
  // index is set in code, and the two ways must lead to the same look.
  ASSERT_TRUE(app().tap(control.buttons[0]));
  EXPECT_TRUE(screen->newIsAutoFilteringOff) << "a finger on Yes turns the filter off";
  expectReadable("Yes chosen");
  // What a finger on "Yes" leaves on the screen, to hold against the screen's own setting below.
  const auto drawnNow = [&]() -> std::string {
    screen->view()->layoutIfNeeded();
    auto image = platform::ui::snapshotImage(*screen->view());
    if (!image)
      return {};
    auto png = image->pngData();
    return png ? png->toString() : std::string();
  };
  const std::string tappedOff = drawnNow();
  // An empty string means that no picture could be made. Without this check two failed pictures
  // would compare as equal at the end of the test.
  EXPECT_FALSE(tappedOff.empty());
  ASSERT_TRUE(app().tap(control.buttons[1]));
  EXPECT_FALSE(screen->newIsAutoFilteringOff) << "and No on again";
  expectReadable("No chosen again");

  control.selectedSegmentIndex = 1;
  screen->filterTurnSwitchValueChanged();
  app().settle();
  expectReadable("Yes set by the screen");
  EXPECT_EQ(drawnNow(), tappedOff) << "the finger's \"Yes\" and the screen's look the same";
}

// The 10 kg range is chosen but not saved when help opens. It has to reach help, survive its
// closing, and be stored only by the later save.
TEST_F(FilterSelectionTest, OffWithTenKilogramsIsStoredAndHelpSavesNothing) {
  start(5, true);
  auto screen = openSelection();
  ASSERT_TRUE(screen);
  screen->tableView()->userSelectRow(platform::ui::IndexPath{0, 1});
  screen->actionHelp();
  app().settle();
  // Help is presented in a navigation controller of its own, so the set-up screen is looked up as
  // the top of that one and not on the app's navigation.
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      screen->presentedViewController());
  ASSERT_TRUE(presented);
  auto help =
      std::dynamic_pointer_cast<WeightFilteringViewController>(presented->topViewController());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->filteringFlow, FilteringFlow::editingFlow);
  EXPECT_EQ(help->editedSelectedFilter, WeightFilter::tenKgFilter) << "the range being chosen";
  EXPECT_TRUE(help->nextStepButton->isHidden());
  EXPECT_NE(help->messageLabel->text().find("10 " + text("def_kg")), std::string::npos);
  // No weight stored yet: the picture keeps its range but names no last weight.
  EXPECT_FALSE(help->viewModel->latestWeight);
  EXPECT_FALSE(help->mainImageView->leftWeightLabel->isHidden());
  EXPECT_TRUE(help->mainImageView->latestWeightLabel->isHidden()) << "no caption naming nothing";
  ASSERT_TRUE(help->navigationItem().rightBarButtonItem());
  help->dismissWeightFiltering();
  app().settle();
  EXPECT_EQ(UserProfile::fetch("filter@example.com")->weightRange(), 5) << "help saves nothing";

  // The pending 10 kg is still there after help. Saving with the switch at "Yes" stores the range
  // and the off state together, so turning the filter off does not discard the chosen range.
  screen->filterTurnSwitch->selectedSegmentIndex = 1;
  screen->filterTurnSwitchValueChanged();
  screen->saveUserData();
  app().settle();
  auto profile = UserProfile::fetch("filter@example.com");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->weightRange(), 10);
  EXPECT_FALSE(profile->isWeightFilteringActive());
}

}  // namespace
}  // namespace apptest
