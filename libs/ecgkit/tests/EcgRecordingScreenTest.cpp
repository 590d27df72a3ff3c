// The kit's recording screen on the app harness with the simulated microphone playing a
// synthesised recorder tone: the checking initialiser, a whole single-lead recording with its
// published states and the one completion, the storage, permission and audio-error reactions,
// the evaluation-error card, the navigation bar and the monitor view's cards.
#include <gtest/gtest.h>

#include <filesystem>

#include "EcgSingleLeadSupport.h"
#include "analysis-interface/AlgorithmRunner.h"
#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQWebLinks.h"
#include "platform/foundation/ByteCountFormatter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screens/KVQEcgMonitorViewController.h"
#include "screens/ZQEcgMonitorHUDCustomView.h"
#include "screens/ZQPulsorViewModel.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/radio/SixLeadRecorder.h"
#include "ui/ZQAlertController.h"
#include "ui/ZQAlertView.h"

namespace ritmova::testing::singlelead {
namespace {

using platform::audio::AudioSessionCall;
using platform::audio::AudioSimulator;
using platform::graphics::Rect;

// Notes every delegate call; each optional part can be switched off.
class Listener : public KVQEcgMonitorDelegate {
 public:
  bool completes = true, errors = true, audioErrors = false, cancels = true;
  std::optional<bool> showCancel = true, showSettings = true;
  bool deviceInfo = true;
  std::optional<std::string> confirmMessage;
  std::vector<std::string> calls;
  std::shared_ptr<const KVQEcgRecord> completed;
  std::vector<int64_t> errorCodes;
  // Whether the screen's monitor view was marked dismissed when the completion came.
  bool dismissedAtCompletion = false;
  std::weak_ptr<KVQEcgMonitorViewController> screen;

  bool respondsToDidCompleteRecording() const override { return completes; }
  void ecgMonitorViewControllerDidCompleteRecording(
      KVQEcgMonitorViewController& c,
      const std::shared_ptr<const KVQEcgRecord>& r) override {
    calls.push_back("complete");
    completed = r;
    dismissedAtCompletion = c.monitorView->isBeingDismissed;
  }
  bool respondsToDidEncounterError() const override { return errors; }
  void ecgMonitorViewControllerDidEncounterError(KVQEcgMonitorViewController&,
                                                 const std::optional<platform::Error>& e) override {
    calls.push_back("error " + std::to_string(e ? e->code() : -1));
    errorCodes.push_back(e ? e->code() : -1);
  }
  bool respondsToDidEncounterAudioError() const override { return audioErrors; }
  void ecgMonitorViewControllerDidEncounterAudioError(
      KVQEcgMonitorViewController&,
      const std::optional<platform::Error>& e) override {
    calls.push_back("audio " + std::to_string(e ? e->code() : -1));
  }
  bool respondsToDidCancelWithError() const override { return cancels; }
  void ecgMonitorViewControllerDidCancelWithError(KVQEcgMonitorViewController&,
                                                  const std::optional<platform::Error>&) override {
    calls.push_back("cancel");
  }
  std::optional<bool> showCancelButtonInEcgMonitorViewController(
      KVQEcgMonitorViewController&) override {
    return showCancel;
  }
  std::optional<bool> showSettingsButtonInEcgMonitorViewController(
      KVQEcgMonitorViewController&) override {
    return showSettings;
  }
  bool showDeviceInfoInConfirmRecordingForEcgMonitorViewController(
      KVQEcgMonitorViewController&) override {
    return deviceInfo;
  }
  std::optional<std::string> confirmRecordingMessageForEcgMonitorViewController(
      KVQEcgMonitorViewController&) override {
    return confirmMessage;
  }
  void ecgMonitorViewControllerDidChangeLeadsConfig(KVQEcgMonitorViewController&,
                                                    int64_t leads) override {
    calls.push_back("leads " + std::to_string(leads));
  }
};

class EcgRecordingScreen : public SingleLeadTest {
 protected:
  EcgRecordingScreen() { newHarness(); }
  // The harness installs its own clock and fresh stand-ins.
  void newHarness() {
    harness.reset();
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    prepare();
  }
  // Runs the harness's clock until the predicate holds or the seconds pass.
  void runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += 0.05)
      harness->advance(0.05);
  }
  ~EcgRecordingScreen() override {
    screen.reset();
    harness.reset();
  }

  // Opens the screen for the configuration in a navigation controller, as the app does.
  void open(const std::shared_ptr<KVQEcgRecordingConfig>& c) {
    screen = KVQEcgMonitorViewController::initWithConfig(c);
    ASSERT_TRUE(screen);
    screen->delegate = listener;
    states = std::make_unique<std::vector<int64_t>>();
    auto journal = states.get();
    screen->monitorState->subscribe(journal,
                                    [journal](const platform::Value&, const platform::Value& v) {
                                      if (auto s = v.objectAs<KVQEcgMonitorState>())
                                        journal->push_back(s->state());
                                    });
    harness->show(platform::ui::NavigationController::create(screen));
    harness->settle();
  }
  std::vector<int64_t> publishedChanges() const {
    std::vector<int64_t> out;
    for (int64_t s : *states)
      if (out.empty() || out.back() != s)
        out.push_back(s);
    return out;
  }
  // The kit alert on the window, if any.
  std::shared_ptr<ZQAlertView> shownKitAlert() const {
    for (const auto& v : harness->window()->subviews())
      if (auto c = std::dynamic_pointer_cast<ZQAlertContainerView>(v))
        return std::dynamic_pointer_cast<ZQAlertView>(c->view);
    return nullptr;
  }
  // Writes the window's picture into the gallery folder.
  void picture(const std::string& name) {
    harness->settle();
    const auto folder = std::filesystem::current_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto shot = platform::ui::snapshot(folder / name);
    EXPECT_TRUE(shot) << shot.error().description();
  }
  std::shared_ptr<ZQPulsorViewModel> model() const {
    return std::dynamic_pointer_cast<ZQPulsorViewModel>(screen->viewModel);
  }

  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<KVQEcgMonitorViewController> screen;
  std::unique_ptr<std::vector<int64_t>> states;
};

TEST_F(EcgRecordingScreen, CheckingInitialiserRefusesMissingOrUnpairedConfigurations) {
  struct Case {
    std::shared_ptr<KVQEcgRecordingConfig> config;
    std::optional<int64_t> code;
    std::string title;
  };
  const auto with = [](const char* type, int64_t leads) {
    auto c = KVQEcgRecordingConfig::create(type, 1, 1, 30, 60, 300, 10, nullptr);
    c->leadsConfig = leads;
    return c;
  };
  for (const Case& c : {Case{nullptr, 3, "Invalid recording configuration"},
                        Case{with(KVQDeviceTypeQuillon, 3), 2, "Invalid leads configuration"},
                        Case{with(KVQDeviceTypeMobile, 2), 2, "Invalid leads configuration"},
                        Case{with(KVQDeviceTypeQuillon, 2), std::nullopt, ""},
                        Case{with(KVQDeviceTypeMobile, 1), std::nullopt, ""}}) {
    std::optional<platform::Error> error;
    auto made = KVQEcgMonitorViewController::initWithConfig(c.config, &error);
    EXPECT_EQ(made == nullptr, c.code.has_value());
    EXPECT_EQ(error ? std::optional<int64_t>(error->code()) : std::nullopt, c.code);
    if (error) {
      EXPECT_EQ(KVQError::localizedTitle(*error), std::optional<std::string>(c.title));
    }
  }
}

TEST_F(EcgRecordingScreen, SingleLeadRecordingPublishesEachStateAndCompletesOnce) {
  playTone(40);
  open(config(30));
  auto& app = platform::ui::Application::shared();
  EXPECT_FALSE(app.isIdleTimerDisabled);
  runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 20);
  EXPECT_TRUE(app.isIdleTimerDisabled) << "the phone stays awake while recording";
  runUntil([&] { return !listener->calls.empty(); }, 60);

  EXPECT_EQ(publishedChanges(), (std::vector<int64_t>{0, 1, 3, 2, 4, 5, 6, 7}));
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"complete"}));
  EXPECT_TRUE(listener->dismissedAtCompletion) << "stopMonitor comes before the completion";
  ASSERT_TRUE(listener->completed);
  EXPECT_EQ(listener->completed, screen->record);
  EXPECT_TRUE(listener->completed->evaluationResult());
  EXPECT_TRUE(std::filesystem::exists(listener->completed->originalPath()));
  EXPECT_TRUE(std::filesystem::exists(listener->completed->enhancedPath()));
  harness->advance(5);
  EXPECT_EQ(listener->calls.size(), 1u);
  EXPECT_TRUE(app.isIdleTimerDisabled) << "the finished screen stays until the app leaves it";

  // The app leaves for its result screen: the phone may lock again.
  screen->navigationController()->pushViewController(
      std::make_shared<platform::ui::ViewController>(), false);
  harness->settle();
  EXPECT_FALSE(app.isIdleTimerDisabled);
}

TEST_F(EcgRecordingScreen, TooLittleStorageShowsTheKitAlertAndOkCloses) {
  setFreeBytes(5'519'999);
  open(config(30));
  auto alert = shownKitAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleString(), "Cannot record EKG");
  const std::string space = platform::ByteCountFormatter().stringFromByteCount(5'519'999);
  EXPECT_EQ(space, "5.5 MB");
  EXPECT_NE(alert->descriptionString().value_or("").find("You currently have 5.5 MB available."),
            std::string::npos)
      << alert->descriptionString().value_or("");
  EXPECT_EQ(listener->errorCodes, (std::vector<int64_t>{18}));
  ASSERT_EQ(alert->buttons().size(), 1u);
  ASSERT_TRUE(harness->tap(alert->buttons()[0]));
  harness->settle();
  EXPECT_TRUE(screen->monitorView->isBeingDismissed);
  EXPECT_FALSE(shownKitAlert());
}

TEST_F(EcgRecordingScreen, MissingPermissionShowsThePermissionViewAndGrantingRestarts) {
  AudioSimulator::setRecordPermission(platform::audio::RecordPermission::undetermined);
  playTone(40);
  open(config(30));
  EXPECT_TRUE(screen->monitorView->audioPermissionsViewIsVisible());
  EXPECT_EQ(listener->errorCodes, (std::vector<int64_t>{10}));
  // Back from the background with the permission view shown: nothing restarts.
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::willEnterForegroundNotification);
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);

  AudioSimulator::setRecordPermission(platform::audio::RecordPermission::granted);
  screen->monitorView->noPermissionView->permissionsChangedHandler(2);
  EXPECT_FALSE(screen->monitorView->audioPermissionsViewIsVisible());
  runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 20);
  EXPECT_EQ(states->back(), ZQRecordingStateRecording);
}

TEST_F(EcgRecordingScreen, AudioErrorsFollowTheirTables) {
  struct Case {
    int64_t code;
    bool audioDelegate;
    std::string alertTitle;  // empty: no kit alert
    bool systemAlert;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{561017449, false, "Unable to record", false, {"error 20"}},
        Case{12345, false, "", false, {}}, Case{-50, false, "", true, {"error 19", "error 19"}},
        Case{-50, true, "", false, {"error 19", "audio 19", "error 19"}}}) {
    SCOPED_TRACE(c.code);
    listener = std::make_shared<Listener>();
    listener->audioErrors = c.audioDelegate;
    newHarness();
    AudioSimulator::setSessionError(
        AudioSessionCall::activate,
        platform::Error::withDescription("AudioSessionErrorDomain", c.code, "no"));
    playTone(10);
    open(config(30));
    EXPECT_EQ(listener->calls, c.calls);
    auto kit = shownKitAlert();
    EXPECT_EQ(kit ? kit->titleString().value_or("") : "", c.alertTitle);
    auto system = harness->presentedAlert();
    EXPECT_EQ(system != nullptr, c.systemAlert);
    if (system) {
      EXPECT_EQ(system->title(), "Could not record EKG");
      EXPECT_NE(system->message.find("(error -50)"), std::string::npos) << system->message;
      ASSERT_EQ(system->actions().size(), 1u);
      EXPECT_EQ(system->actions()[0]->title(), "Exit");
    }
    AudioSimulator::setSessionError(AudioSessionCall::activate, std::nullopt);
  }
}

TEST_F(EcgRecordingScreen, AnEvaluationErrorAsksBeforeTheRecordIsHandedOver) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "record again");
    listener = std::make_shared<Listener>();
    newHarness();
    playTone(40);
    open(config(30));
    listener->completes = false;  // hold the completion back until the card is answered
    runUntil([&] { return states->back() == ZQRecordingStateEvaluated; }, 60);
    listener->completes = true;
    ASSERT_TRUE(screen->viewModel->ecgRecord());
    screen->handleEvaluationError(KVQError::errorWithCode(
        15, std::string("Too short"), std::string("Record longer."), std::string("https://help")));
    auto card = screen->monitorView->tooShortHud;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title(), "Too short");
    auto custom = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(card->customView());
    ASSERT_TRUE(custom);
    listener->calls.clear();
    if (save) {
      custom->topButtonTapped();
      EXPECT_EQ(listener->calls, (std::vector<std::string>{"complete"}));
      EXPECT_EQ(listener->completed, screen->record);
    } else {
      custom->bottomButtonTapped();
      EXPECT_TRUE(listener->calls.empty());
    }
    EXPECT_FALSE(screen->monitorView->tooShortHud);
  }
}

TEST_F(EcgRecordingScreen, ARepublishedFinishedStateWithoutARecordIsNoCompletion) {
  playTone(40);
  open(config(30));
  runUntil([&] { return !listener->calls.empty(); }, 60);
  ASSERT_EQ(listener->calls, (std::vector<std::string>{"complete"}));
  screen->handleError(KVQError::errorWithCode(1));
  EXPECT_EQ(states->back(), ZQRecordingStateEvaluated);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"complete"}));
}

TEST_F(EcgRecordingScreen, BarItemsFollowTheDelegate) {
  struct Case {
    std::optional<bool> cancel, settings;
    bool left, right;
  };
  for (const Case& c : {Case{true, true, true, true}, Case{false, true, false, true},
                        Case{std::nullopt, std::nullopt, false, false}}) {
    listener = std::make_shared<Listener>();
    listener->showCancel = c.cancel;
    listener->showSettings = c.settings;
    newHarness();
    open(config(30));
    auto& item = screen->navigationItem();
    // An item is an image button; without one the bar keeps an empty placeholder.
    const auto imageButton = [](const std::shared_ptr<platform::ui::BarButtonItem>& i) {
      auto button = i ? std::dynamic_pointer_cast<platform::ui::Button>(i->customView) : nullptr;
      return button && button->currentImage().has_value();
    };
    EXPECT_EQ(imageButton(item.leftBarButtonItem()), c.left);
    EXPECT_EQ(
        imageButton(item.rightBarButtonItems.empty() ? nullptr : item.rightBarButtonItems.front()),
        c.right);
    EXPECT_EQ(screen->titleLabel->text(), "Record EKG");
  }
}

TEST_F(EcgRecordingScreen, BackgroundStopsTheMonitorAndResetsTheView) {
  playTone(40);
  open(config(30));
  runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 20);
  ASSERT_TRUE(platform::ui::Application::shared().isIdleTimerDisabled);
  platform::NotificationCenter::defaultCenter().post(
      platform::ui::Application::didEnterBackgroundNotification);
  EXPECT_FALSE(platform::ui::Application::shared().isIdleTimerDisabled);
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
  EXPECT_EQ(screen->monitorView->elapsedDuration(), 0);
}

TEST_F(EcgRecordingScreen, OnlyTheCombinedMonitorIsHeldInLandscape) {
  using platform::ui::InterfaceOrientation;
  using platform::ui::InterfaceOrientationMask;
  struct Case {
    const char* type;
    InterfaceOrientation preferred;
    InterfaceOrientationMask supported;
    bool rotates;
  };
  for (const Case& c : {Case{KVQDeviceTypeTessaroOne, InterfaceOrientation::landscapeLeft,
                             InterfaceOrientationMask::landscape, false},
                        Case{KVQDeviceTypeMobile, InterfaceOrientation::portrait,
                             InterfaceOrientationMask::all, true},
                        Case{KVQDeviceTypeQuillon, InterfaceOrientation::portrait,
                             InterfaceOrientationMask::all, true}}) {
    SCOPED_TRACE(c.type);
    auto made = KVQEcgMonitorViewController::initWithConfig(
        KVQEcgRecordingConfig::create(c.type, 1, 1, 30, 60, 300, 10, nullptr));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->preferredInterfaceOrientationForPresentation(), c.preferred);
    EXPECT_EQ(made->supportedInterfaceOrientations(), c.supported);
    EXPECT_EQ(made->shouldAutorotate(), c.rotates);
    EXPECT_EQ(made->monitorView->headerView->forceLandscapeLayout,
              c.type == std::string(KVQDeviceTypeTessaroOne));
  }
}

TEST_F(EcgRecordingScreen, AHiddenTraceShowsTheOverreadViewsWhileRecording) {
  playTone(40);
  auto hidden = config(30);
  hidden->hideTrace = true;
  open(hidden);
  auto& view = *screen->monitorView;
  EXPECT_FALSE(view.recordingView);
  EXPECT_FALSE(view.ecgInstructionsView);
  EXPECT_FALSE(view.sweepLabel);
  ASSERT_TRUE(view.unlockOverreadRecordingView);
  ASSERT_TRUE(view.unlockOverreadInstructionsView);
  EXPECT_EQ(view.unlockOverreadRecordingView->alpha(), 0);
  EXPECT_EQ(view.unlockOverreadInstructionsView->alpha(), 1);
  EXPECT_EQ(view.unlockOverreadInstructionsView->frame(),
            view.unlockOverreadRecordingView->frame());
  EXPECT_GT(view.unlockOverreadInstructionsView->frame().size.height, 0);

  runUntil([&] { return screen->monitorView->elapsedDuration() >= 5; }, 30);
  EXPECT_EQ(view.unlockOverreadRecordingView->alpha(), 1);
  EXPECT_EQ(view.unlockOverreadInstructionsView->alpha(), 0);
  EXPECT_TRUE(platform::ui::Application::shared().isIdleTimerDisabled);
  picture("ecg-recording-trace-hidden.png");
  // The progress strip runs above "Recording in progress…", not through it.
  const auto& recording = *view.unlockOverreadRecordingView;
  EXPECT_LE(recording.horizontalSpinnerImageView->frame().maxY(),
            recording.recordingInProgressLabel->frame().minY());

  // Leaving the recording hides it again, its progress strip after the fade.
  screen->monitorView->showRecordingView(false, true);
  EXPECT_EQ(view.unlockOverreadRecordingView->alpha(), 0);
  EXPECT_EQ(view.unlockOverreadInstructionsView->alpha(), 1);
  EXPECT_FALSE(view.unlockOverreadRecordingView->recordingInProgressLabel->isHidden());
  harness->advance(0.35);
  EXPECT_TRUE(view.unlockOverreadRecordingView->recordingInProgressLabel->isHidden());

  // The instructions' help button reaches the screen, which opens the kit's help page.
  ASSERT_TRUE(view.unlockOverreadInstructionsView->needHelpButton);
  view.unlockOverreadInstructionsView->needHelpButton->sendActions(
      platform::ui::ControlEvent::touchUpInside);
  harness->settle();
  auto browser = std::dynamic_pointer_cast<platform::ui::BrowserViewController>(
      screen->navigationController()->presentedViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->url(), VXQURLHelp());
  screen->stopMonitor();

  // The six-lead recorder keeps its trace whatever the configuration says.
  auto sixLeads =
      KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, 1, 1, 30, 60, 300, 10, nullptr);
  sixLeads->hideTrace = true;
  auto six = ECGMonitorView::create(sixLeads);
  EXPECT_TRUE(six->recordingView);
  EXPECT_TRUE(six->pillControl);
  EXPECT_FALSE(six->unlockOverreadRecordingView);
  EXPECT_FALSE(six->unlockOverreadInstructionsView);
}

// The six-lead recorder on the simulated radio.
class EcgSixLeadScreen : public EcgRecordingScreen {
 protected:
  EcgSixLeadScreen() {
    setenv("VANTALINE_QUILLON_ACCESS_WORD", "DUMMYKEY", 1);
    radio = sim::SimulatedRadio::create();
    radio->install();
  }
  ~EcgSixLeadScreen() override { unsetenv("VANTALINE_QUILLON_ACCESS_WORD"); }
  static std::shared_ptr<KVQEcgRecordingConfig> sixLeads() {
    return KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, 2, 1, 30, 50, 300, 10, nullptr);
  }
  std::string confirmationText() const {
    auto card = screen->monitorView->recordingConfirmationHud;
    if (!card)
      return "<none>";
    return card->messageLabel->alpha() > 0 ? card->messageLabel->text()
                                           : card->messageTwoLabel->text();
  }
  std::shared_ptr<sim::SimulatedRadio> radio;
};

TEST_F(EcgSixLeadScreen, ConfirmationNamesTheDeviceAndContinueOrCancelDecides) {
  struct Case {
    bool info;
    std::optional<std::string> message;
    std::string text;
    bool proceed;
  };
  for (const Case& c :
       {Case{true, std::string("Hold still"), "QL6-0001 (A1)\nHold still", true},
        Case{true, std::nullopt, "QL6-0001 (A1)", true}, Case{false, std::nullopt, "", false}}) {
    SCOPED_TRACE(c.text);
    KVQConfiguration::sharedInstance()->setShowRecordingConfirmation(true);
    radio->addDevice(sim::SixLeadRecorder::create("QL6-0001"));
    listener = std::make_shared<Listener>();
    listener->deviceInfo = c.info;
    listener->confirmMessage = c.message;
    open(sixLeads());
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"leads 2"}));
    runUntil([&] { return screen->monitorView->recordingConfirmationHudIsVisible(); }, 30);
    ASSERT_TRUE(screen->monitorView->recordingConfirmationHudIsVisible());
    EXPECT_EQ(confirmationText(), c.text);
    // No other card comes over the question.
    screen->monitorView->showQuillonNotFoundHUD(nullptr);
    EXPECT_FALSE(screen->monitorView->quillonNotFoundHUDIsVisible());
    auto custom = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(
        screen->monitorView->recordingConfirmationHud->customView());
    ASSERT_TRUE(custom);
    if (c.proceed) {
      custom->topButtonTapped();
      EXPECT_EQ(screen->viewModel->bluetoothState()->value().integerValue(),
                ZQBluetoothStateConfirmed);
      EXPECT_FALSE(screen->monitorView->recordingConfirmationHudIsVisible());
      runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 20);
      EXPECT_EQ(states->back(), ZQRecordingStateRecording);
    } else {
      custom->bottomButtonTapped();
      harness->settle();
      EXPECT_TRUE(screen->monitorView->isBeingDismissed);
      EXPECT_EQ(listener->calls, (std::vector<std::string>{"leads 2"}));
    }
    screen->stopMonitor();
    newHarness();
    radio = sim::SimulatedRadio::create();
    radio->install();
  }
}

TEST_F(EcgSixLeadScreen, BluetoothOffShowsItsCardAndRetryRestarts) {
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  open(sixLeads());
  runUntil([&] { return screen->monitorView->bluetoothErrorHUDIsVisible(); }, 5);
  ASSERT_TRUE(screen->monitorView->bluetoothErrorHUDIsVisible());
  EXPECT_EQ(screen->monitorView->bluetoothOffHud->title(),
            "Turn on Bluetooth to start your recording");
  EXPECT_EQ(listener->errorCodes, std::vector<int64_t>{}) << "connection failures stay on screen";
  radio->setState(platform::bluetooth::ManagerState::PoweredOn);
  radio->addDevice(sim::SixLeadRecorder::create("QL6-0001"));
  auto custom = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(
      screen->monitorView->bluetoothOffHud->customView());
  ASSERT_TRUE(custom);
  custom->bottomButtonTapped();
  EXPECT_FALSE(screen->monitorView->bluetoothErrorHUDIsVisible());
  runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 30);
  EXPECT_EQ(states->back(), ZQRecordingStateRecording);
  screen->stopMonitor();
}

TEST_F(EcgSixLeadScreen, AnEmptyBatteryShowsOneReplaceBatteryCard) {
  open(sixLeads());
  screen->viewModel->batteryLevel()->setIntegerValue(0);
  auto first = screen->monitorView->replaceBatteryHud;
  ASSERT_TRUE(first);
  screen->viewModel->batteryLevel()->setValue(platform::Value());
  EXPECT_EQ(screen->monitorView->replaceBatteryHud, first) << "no second card";
  // A Bluetooth error does not come over it either.
  screen->monitorView->showBluetoothErrorHUDForError(KVQError::errorWithCode(6), nullptr);
  EXPECT_FALSE(screen->monitorView->bluetoothErrorHUDIsVisible());
  screen->stopMonitor();
}

TEST_F(EcgRecordingScreen, PicturesOfTheRecordingAndTheTooShortCard) {
  playTone(40);
  open(config(30));
  runUntil([&] { return screen->monitorView->elapsedDuration() >= 8; }, 30);
  picture("ecg-recording-single-lead.png");
  // The speed and gain read on white: the paper, its grid and the sweep start under their row.
  {
    auto& view = *screen->monitorView;
    for (const auto& label : {view.sweepLabel, view.gainLabel})
      label->setAlpha(0);
    harness->settle();
    auto paperOnly = platform::ui::snapshotImage();
    for (const auto& label : {view.sweepLabel, view.gainLabel})
      label->setAlpha(1);
    harness->settle();
    ASSERT_TRUE(paperOnly);
    const double scale = paperOnly->scale();
    for (const auto& label : {view.sweepLabel, view.gainLabel}) {
      SCOPED_TRACE(label->text());
      const Rect box = label->convertRectTo(label->bounds(), nullptr);
      int marked = 0;
      for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
        for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x) {
          auto p = paperOnly->pixel(x, y);
          marked += p && (p->red < 250 || p->green < 250 || p->blue < 250);
        }
      EXPECT_EQ(marked, 0);
    }
  }
  // The card as a user meets it: the analysis found the recording too short to analyse, and the
  // screen tells so with the analysis's own title and message, offering to save it or record
  // again.
  std::optional<platform::Error> tooShort;
  AlgorithmRunnerResult analysis;
  analysis.algorithmDetermination = "too_short";
  KVQPaiProcessor::handleResultsForEcgRecord(
      KVQEcgRecord::create("short", std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt),
      false, analysis, [&](std::shared_ptr<KVQEcgRecord>, std::optional<platform::Error> error) {
        tooShort = error;
      });
  ASSERT_TRUE(tooShort);
  screen->handleEvaluationError(tooShort);
  ASSERT_TRUE(screen->monitorView->tooShortHudIsVisible());
  EXPECT_EQ(screen->monitorView->tooShortHud->messageLabel->text(),
            KVQLocalizedString::recordingTooShortMessage());
  // The pills' titles are white, and each pill is taller than its title.
  harness->settle();
  auto card = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(
      screen->monitorView->tooShortHud->customView());
  ASSERT_TRUE(card);
  ASSERT_TRUE(card->topButton);
  for (const auto& pill : {card->topButton, card->bottomButton}) {
    SCOPED_TRACE(pill->currentTitle());
    EXPECT_EQ(pill->titleLabel()->textColor(), platform::graphics::Color::whiteColor());
    EXPECT_GT(pill->frame().height(), pill->titleLabel()->intrinsicContentSize().height);
  }
  picture("ecg-recording-too-short.png");
}

TEST_F(EcgRecordingScreen, HidingTheConnectingTextsTwiceRestoresThemOnce) {
  open(config(30));
  auto& view = *screen->monitorView;
  auto card = view.ecgInstructionsView ? view.ecgInstructionsView->hudView : nullptr;
  ASSERT_TRUE(card);
  // The card shows its spinner in place of its title while connecting.
  const auto spinning = [&] { return card->spinnerView->alpha() == 1; };
  view.showConnectingToDeviceHUD();
  EXPECT_TRUE(spinning());
  view.hideConnectingToDeviceHUD();
  harness->advance(0.2);
  view.hideConnectingToDeviceHUD();
  harness->advance(0.2);
  EXPECT_TRUE(spinning()) << "0.3 s after the second call only";
  harness->advance(0.15);
  EXPECT_FALSE(spinning());
  EXPECT_EQ(card->title(), view.leadIndicatorTitle);
}

TEST_F(EcgSixLeadScreen, WaitingCardTitlesAndThePillInLandscape) {
  open(sixLeads());
  EXPECT_EQ(screen->titleLabel->text(), "Recording 6-Lead EKG");
  EXPECT_TRUE(screen->monitorView->dualLeadHUDIsVisible());
  // The pill takes a tenth of a second to show its chosen half; the picture shows it shown.
  harness->advance(0.2);
  EXPECT_TRUE(screen->monitorView->pillControl->unselectedRightButton()->isHidden());
  EXPECT_FALSE(screen->monitorView->pillControl->unselectedLeftButton()->isHidden());
  picture("ecg-recording-six-lead-waiting.png");
  // The card, as drawn, stays in the space between the header and the mode control and covers
  // neither the header nor the control's titles.
  const auto cardStaysInItsSpace = [&] {
    auto& view = *screen->monitorView;
    const auto drawn = [&](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), &view);
    };
    const Rect card = drawn(*view.leadIndicatorHud);
    const Rect space = view.recordingView->frame();
    EXPECT_GE(card.minX(), space.minX() - 0.5);
    EXPECT_LE(card.maxX(), space.maxX() + 0.5);
    EXPECT_GE(card.minY(), space.minY() - 0.5);
    EXPECT_LE(card.maxY(), space.maxY() + 0.5);
    EXPECT_TRUE(card.intersection(drawn(*view.headerView)).isEmpty());
    for (const auto& title : {view.pillControl->unselectedLeftButton()->titleLabel(),
                              view.pillControl->unselectedRightButton()->titleLabel()})
      EXPECT_TRUE(card.intersection(drawn(*title)).isEmpty()) << title->text();
  };
  {
    SCOPED_TRACE("portrait");
    cardStaysInItsSpace();
  }
  harness->rotate(platform::ui::InterfaceOrientation::landscapeRight);
  harness->settle();
  {
    SCOPED_TRACE("landscape");
    cardStaysInItsSpace();
  }
  EXPECT_EQ(screen->monitorView->pillControl->leftTitle(), "1L");
  EXPECT_EQ(screen->monitorView->pillControl->rightTitle(), "6L");
  harness->rotate(platform::ui::InterfaceOrientation::portrait);
  harness->settle();
  EXPECT_EQ(screen->monitorView->pillControl->leftTitle(), "Single-Lead EKG");
  screen->stopMonitor();

  // On a screen 320 points wide every six-lead title is the short one.
  harness.reset();
  harness = std::make_unique<platform::ui::AppHarness>("phone-small");
  prepare();
  radio = sim::SimulatedRadio::create();
  radio->install();
  open(sixLeads());
  EXPECT_EQ(screen->titleLabel->text(), "Record EKG");
  {
    SCOPED_TRACE("small screen");
    harness->settle();
    cardStaysInItsSpace();
  }
  screen->stopMonitor();
}

TEST_F(EcgRecordingScreen, MainsNoiseBeforeTheMinimumAsksAfterItProcesses) {
  playTone(60);
  open(config(40, 30));
  runUntil([&] { return screen->monitorView->elapsedDuration() >= 10; }, 30);
  model()->monitorMainsNoiseStarted();
  EXPECT_TRUE(screen->monitorView->electricInterferenceHUDIsVisible());
  EXPECT_EQ(listener->errorCodes, (std::vector<int64_t>{13}));
  auto custom = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(
      screen->monitorView->electricalInterferenceHud->customView());
  ASSERT_TRUE(custom);
  custom->bottomButtonTapped();  // Got it: a new recording
  EXPECT_FALSE(screen->monitorView->electricInterferenceHUDIsVisible());
  EXPECT_EQ(states->back(), ZQRecordingStateStarting);

  runUntil([&] { return screen->monitorView->elapsedDuration() >= 35; }, 60);
  model()->monitorMainsNoiseStarted();
  EXPECT_FALSE(screen->monitorView->electricInterferenceHUDIsVisible());
  auto nav = screen->navigationController();
  ASSERT_TRUE(nav);
  EXPECT_TRUE(screen->monitorView->processingHUDIsVisible());
  EXPECT_EQ(platform::ui::ProgressHud::hudForView(nav->view()),
            screen->monitorView->processingRecordingHud);
  // The monitor goes on and finishes the recording itself.
  runUntil([&] { return listener->calls.size() >= 3; }, 30);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"error 13", "error 13", "complete"}));
}

TEST_F(EcgSixLeadScreen, NoRecorderFoundOffersConnectWhichSearchesAgain) {
  open(sixLeads());
  runUntil([&] { return screen->monitorView->quillonNotFoundHUDIsVisible(); }, 60);
  ASSERT_TRUE(screen->monitorView->quillonNotFoundHUDIsVisible());
  EXPECT_TRUE(listener->errorCodes.empty());
  radio->addDevice(sim::SixLeadRecorder::create("QL6-0001"));
  auto custom = std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(
      screen->monitorView->quillonNotFoundHud->customView());
  ASSERT_TRUE(custom);
  custom->bottomButtonTapped();
  EXPECT_FALSE(screen->monitorView->quillonNotFoundHUDIsVisible());
  EXPECT_TRUE(screen->monitorView->dualLeadHUDIsVisible());
  runUntil([&] { return states->back() == ZQRecordingStateRecording; }, 30);
  EXPECT_EQ(states->back(), ZQRecordingStateRecording);
  screen->stopMonitor();
}

}  // namespace
}  // namespace ritmova::testing::singlelead
