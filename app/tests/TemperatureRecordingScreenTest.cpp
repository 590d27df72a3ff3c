// Recording the sound thermometer in the started app: the instructions open from the base
// screen, Start pushes the recording screen, a synthesised 36.6 °C on the simulated microphone
// is stored, uploaded and closes the flow; the failure codes' messages and the permission alert,
// the 60-second silence that leads back to the instructions, and the bars. Pictures go to
// build/app/gallery/Temperature-*.png.
#include <gtest/gtest.h>

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/thermometer/TemperatureRecordingViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "sonolink.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace apptest::temperature {
namespace {

using vantaline::HowToTakeReadingInstructionsViewController;
using vantaline::localized;
using vantaline::TemperatureRecordingViewController;

// Drives the started app through the sound-thermometer flow on a clock the tests move forward
// themselves. A test opens the instructions in a navigation stack presented over nav_, taps Start,
// and then works with the recording screen pushed onto that stack. A reading arrives as audio,
// because the simulated microphone takes its input from sound_, while the failure cases call the
// view model directly. root_ and nav_ are filled by openInstructions, and top() looks at whatever
// nav_ presents at that moment, so it gives null once the flow has closed. The thermometer has to
// be in the device catalogue before the recording screen opens, since a screen opened without one
// does not listen.
class TemperatureRecordingScreenTest : public TemperatureAppTest {
 protected:
  void SetUp() override {
    TemperatureAppTest::SetUp();
    // Comes after the base set-up because it selects the US again and reloads the device
    // catalogue. This holds for the Arabic round too, where the base set-up has chosen Germany:
    // the language stays Arabic, but the region with the thermometer is the US.
    offerThermometer();
    platform::audio::AudioSimulator::setInputSource(sound_);
  }
  void TearDown() override {
    // The receiver is a shared object that outlives the test, so listening has to end here. The
    // second that follows lets work still due run while the screens exist; only then are the
    // screens and the app's delegate let go.
    sonolink::SCThermometerReceiver::sharedManager().stop();
    app().advance(1);
    root_.reset();
    nav_.reset();
    TemperatureAppTest::TearDown();
  }
  std::shared_ptr<HowToTakeReadingInstructionsViewController> openInstructions() {
    root_ = std::make_shared<vantaline::BaseViewController>();
    nav_ = std::make_shared<vantaline::BaseNavigationController>();
    nav_->setViewControllers({root_}, false);
    delegate_->window()->setRootViewController(nav_);
    app().settle();
    // The base screen must already stand in the window, hence the settle before this call. The
    // instructions arrive as the first screen of a navigation stack presented by nav_; if nothing
    // is presented, or another screen comes first, the result is null and the caller's assertion
    // reports it.
    root_->showTemperatureReadingInstructions();
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        nav_->presentedViewController());
    return navigation ? std::dynamic_pointer_cast<HowToTakeReadingInstructionsViewController>(
                            navigation->viewControllers().front())
                      : nullptr;
  }
  std::shared_ptr<TemperatureRecordingViewController> openRecording() {
    auto instructions = openInstructions();
    EXPECT_TRUE(instructions);
    if (!instructions)
      return nullptr;
    EXPECT_EQ(apptest::mainButtonLookFault(*instructions->startTransferButton), std::nullopt);
    auto tapped = app().tap(instructions->startTransferButton);
    EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().description());
    if (!tapped)
      return nullptr;
    // The virtual second lets the push finish before the top screen is read. The cast gives null
    // when something other than the recording screen is on top, for instance when the instructions
    // did not move on.
    app().advance(1);
    return std::dynamic_pointer_cast<TemperatureRecordingViewController>(top());
  }
  // The screen on top of the presented flow.
  std::shared_ptr<platform::ui::ViewController> top() const {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        nav_ ? nav_->presentedViewController() : nullptr);
    return navigation ? navigation->topViewController() : nullptr;
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    // Time moves in steps of 0.2 s with the condition checked before each one, so a condition
    // already true costs no time and a limit of 60 s means about 300 steps. The last check after
    // the loop decides the result when the limit is reached.
    for (double t = 0; t < seconds && !done(); t += 0.2)
      app().advance(0.2);
    return done();
  }
  static std::vector<std::string> barColors(const TemperatureRecordingViewController& screen) {
    std::vector<std::string> colors;
    for (int tag : vantaline::TemperatureRecordingViewModel::barTags()) {
      auto bar = screen.signalBarStackView->viewWithTag(tag);
      const auto color = bar ? bar->backgroundColor() : std::nullopt;
      // A missing bar and a bar without a background both read as "none", and an unexpected colour
      // as "other", so a failed comparison shows what is wrong with which bar. The order of the
      // list follows barTags().
      colors.push_back(!color                                                  ? "none"
                       : *color == vantaline::colorFromHexString("#EDEDED", 1) ? "#EDEDED"
                       : *color == vantaline::colorFromHexString("#005EB9", 1) ? "#005EB9"
                                                                               : "other");
    }
    return colors;
  }

  std::shared_ptr<HeldThermometer> sound_ = std::make_shared<HeldThermometer>();
  std::shared_ptr<vantaline::BaseViewController> root_;
  std::shared_ptr<platform::ui::NavigationController> nav_;
};

TEST_F(TemperatureRecordingScreenTest, AReadingIsStoredUploadedAndClosesTheFlow) {
  auto model = vantaline::ConnectedDeviceManager::shared().thermometerDeviceModel();
  ASSERT_TRUE(model) << "the catalogue has the sound thermometer";
  auto screen = openRecording();
  ASSERT_TRUE(screen);
  // The tile joins the base screen before the reading is sent, so that it is in place when the
  // success notification is posted and can show its pop-up after the flow has closed.
  auto tile = vantaline::TemperatureDashboardView::create();
  root_->view()->addSubview(tile);
  EXPECT_EQ(screen->descriptionLabel->text(),
            localized("temperature_recording_place_your_thermometer_message"));
  auto& manager = vantaline::ConnectivityManager::shared();
  EXPECT_EQ(manager.temperatureTransferDelegate.lock(), screen->viewModel);
  EXPECT_TRUE(manager.audioStrengthTimer) << "listening";

  // Emptied so that the upload looked for further down can come only from the reading sent next,
  // not from the start of the app or the sign-in.
  standIn_->clearJournal();
  // The value 36600 is the temperature in thousandths of a degree: 36600 / 1000 = 36.6, which the
  // stored record has to match to within 0.001.
  sound_->send(sim::SonicThermometerFrame{0, 1, 2, 7, 0, 36600, {}});
  ASSERT_TRUE(runUntil([&] { return posts("temperatureRecordingSuccess") > 0; }, 60));
  EXPECT_EQ(posts("temperatureRecordingSuccess"), 1);
  EXPECT_FALSE(nav_->presentedViewController()) << "the flow is closed";
  EXPECT_FALSE(manager.audioStrengthTimer);
  app().settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::CustomBottomImageAlert>(shownAlert()))
      << "the tile's pop-up";

  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NEAR(records[0].temperatureInCelsius(), 36.6, 0.001);
  EXPECT_EQ(records[0].deviceLocalName(), "model_tq_415d_k");
  EXPECT_EQ(records[0].deviceModel(), model->displayName);

  settleRunLoop(app(), 10);
  EXPECT_TRUE(requestedPath("POST /v2/sync/temp")) << ::testing::PrintToString(requested());
  const auto all = events();
  auto success = std::find_if(all.begin(), all.end(), [](const auto& event) {
    return event.name == "TEMPERATURE_STOP_RECORDING_SUCCESS";
  });
  ASSERT_NE(success, all.end());
  EXPECT_TRUE(success->properties.contains("DeviceIdentifier"));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& event) {
    return event.name == "TEMPERATURE_MONITORING_SUCCESS";
  }));
}

TEST_F(TemperatureRecordingScreenTest, FailureCodesShowTheirTextsAndOkGoesBackToTheInstructions) {
  struct Case {
    int64_t code;
    const char* codeText;
    const char* key;
  };
  // The shown text is the end of the hexadecimal code: 0x200000110D gives "110D", while
  // 0x2000000005 gives "05", two digits and not four. Two different codes share the audio message,
  // so the text of the code is compared apart from the message.
  const std::vector<Case> cases{
      {0x2000002001, "2001", "pairing_device_not_found"},
      {0x200000110D, "110D", "temperature_recording_transfer_failed_interruption_error"},
      {0x2000001102, "1102", "temperature_recording_transfer_failed_audio_error"},
      {0x2000000005, "05", "temperature_recording_transfer_failed_audio_error"},
      {vantaline::ConnectivityManager::kTemperatureSaveFailedCode, "1783",
       "temperature_recording_transfer_failed_no_readings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codeText);
    EXPECT_EQ(vantaline::TemperatureRecordingViewModel::codeText(c.code), c.codeText);
    auto screen = openRecording();
    ASSERT_TRUE(screen);
    screen->viewModel->temperatureTransferFailed(c.code);
    app().settle();
    EXPECT_EQ(alertMessage(), localized(c.key));
    EXPECT_EQ(shownAlert()->tag(), TemperatureRecordingViewController::errorAlertTag);
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
    app().advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<HowToTakeReadingInstructionsViewController>(top()));
    // Each round builds its own base screen and navigation, so the flow of this round is closed
    // first; otherwise its instructions would still be presented when the next code is tried.
    nav_->dismiss(false);
    app().advance(1);
  }

  // A refused microphone: the permission alert with the app's name, its Settings button.
  auto screen = openRecording();
  ASSERT_TRUE(screen);
  // This code differs from the interruption code above only in its last digit, E instead of D, yet
  // it has to lead to the permission alert with its own tag and buttons.
  screen->viewModel->temperatureTransferFailed(0x200000110E);
  app().settle();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), TemperatureRecordingViewController::permissionAlertTag);
  const auto message = alertMessage().value_or("");
  EXPECT_NE(message.find("Tandry"), std::string::npos);
  EXPECT_EQ(message.find("{AppName}"), std::string::npos);
  EXPECT_EQ(message.find("VELMO"), std::string::npos);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  EXPECT_EQ(top(), screen) << "the screen stays";
}

// The numbered steps: a step's wrapped lines start under its text, not under its number, and the
// texts of all steps start at the same place; right to left, the same from the right edge.
TEST_F(TemperatureRecordingScreenTest, EachStepsWrappedLinesLineUpWithItsText) {
  for (bool inArabic : {false, true}) {
    SCOPED_TRACE(inArabic ? "ar" : "en");
    // The framework has already run SetUp with arabic still false, and SetUp is where the flag is
    // read. So the fixture is taken down, the flag changed and the fixture set up again; the
    // framework's own TearDown closes the last round.
    TearDown();
    arabic = inArabic;
    SetUp();
    auto screen = openInstructions();
    ASSERT_TRUE(screen);
    screen->view()->layoutIfNeeded();
    std::optional<double> textEdge;
    bool wrapped = false;
    int step = 0;
    for (auto* label : {screen->topInstructionLabel.get(), screen->middleInstructionLabel.get(),
                        screen->bottomInstructionLabel.get()}) {
      ++step;
      const std::string words =
          localized("thermometer_instruction_message_" + std::to_string(step));
      // The search skips the number in front, so the rectangles measured below cover the step's
      // words only. Measured from the start of the label, the first line would begin at the number
      // and never match the wrapped lines.
      const auto at = label->text().find(words);
      ASSERT_NE(at, std::string::npos) << label->text();
      EXPECT_EQ(label->text().find(std::to_string(step)), 0u) << "the step's number first";
      const auto lines = label->textRangeRects(at, words.size());
      ASSERT_FALSE(lines.empty()) << label->text();
      EXPECT_FALSE(label->textIsCut()) << label->text();
      // Guards against an empty proof: if every step fitted on one line, the comparison of edges
      // would say nothing about wrapped lines.
      wrapped = wrapped || lines.size() > 1;
      for (const auto& line : lines) {
        const double edge = inArabic ? line.maxX() : line.minX();
        // The first line of the first step sets the edge, and every later line of all three steps
        // is held to it within half a point. In Arabic the edge is the right end of the line.
        if (!textEdge)
          textEdge = edge;
        EXPECT_NEAR(edge, *textEdge, 0.5) << label->text();
      }
    }
    EXPECT_TRUE(wrapped) << "a step long enough to wrap";
    EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(),
                                       gallery(inArabic ? "instructions-ar" : "instructions-en")));
  }
}

TEST_F(TemperatureRecordingScreenTest, WithoutAThermometerInTheCatalogueTheScreenStaysIdle) {
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  registry.setDeviceConfigList({});
  ASSERT_FALSE(registry.thermometerDeviceModel());
  auto screen = openRecording();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(vantaline::ConnectivityManager::shared().audioStrengthTimer) << "no listening";
  // Seventy seconds go past the minute of silence after which a listening screen reports that no
  // thermometer was found, so a missing alert shows that the time-out was not started.
  app().advance(70);
  EXPECT_FALSE(shownAlert()) << "no time-out either";
  EXPECT_EQ(barColors(*screen), std::vector<std::string>(5, "#EDEDED"));
}

TEST_F(TemperatureRecordingScreenTest, SilenceForAMinuteEndsInNotFoundAndBarsFollowTheCount) {
  auto screen = openRecording();
  ASSERT_TRUE(screen);
  const std::string grey = "#EDEDED", blue = "#005EB9";
  // Five and then two shows that a falling count turns bars back to grey: after the second call
  // the first two are blue and the other three grey again.
  screen->updateSignalBars(5);
  screen->updateSignalBars(2);
  EXPECT_EQ(barColors(*screen), (std::vector<std::string>{blue, blue, grey, grey, grey}));
  screen->updateSignalBars(3);
  app().settle();
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("recording-3-bars")));
  screen->updateSignalBars(0);
  EXPECT_EQ(barColors(*screen), std::vector<std::string>(5, grey));

  // The limit of 90 virtual seconds leaves room beyond the minute of silence. No sound was sent,
  // so the alert comes from the time-out alone and nothing may have been stored.
  ASSERT_TRUE(runUntil([&] { return shownAlert() != nullptr; }, 90));
  EXPECT_EQ(alertMessage(), localized("pairing_device_not_found"));
  EXPECT_FALSE(vantaline::ConnectivityManager::shared().audioStrengthTimer);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  app().advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<HowToTakeReadingInstructionsViewController>(top()));
  EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace apptest::temperature
