// Adding a telehealth device in the app as `vantaline` starts it (composition root, web-service
// stand-in on loopback, simulated radio, virtual clock): My devices asks for the programme code
// in its pop-up (an empty code is refused in the pop-up, an accepted one is stored in the profile
// and uploaded, one the profile cannot keep stays in the pop-up), then lists the region's
// telehealth models; a chosen row leads to the model's first instruction step, and the checks
// before it refuse while a transfer runs, while a device of the same group is registered and while
// an ordinary device is paired. Screens are drawn to build/app/gallery/Telehealth-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/pairing/EnableDeviceCodeView.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"
#include "devices/telehealth/TeleHealthPairingDeviceSelectionViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest::telehealthpairingroadtest {
namespace {

namespace fs = std::filesystem;
using vantaline::ConnectedDeviceViewController;
using vantaline::EnableDeviceCodeView;
using vantaline::localized;
using vantaline::TeleHealthPairingDeviceSelectionViewController;

// Ties together the account at the web service, the signed-in user and the stored profile; they
// have to match for the app to find its user.
constexpr const char* kEmail = "tele.pairing@example.org";

// Each test gets its own app harness, web service and radio. A test first calls launchSignedIn,
// then opens a screen and drives it by taps and typing, and checks the outcome on the screen, in
// the journal of requests and in the database.
class TelehealthPairingRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness comes first: the web service and the radio are set up inside the environment it
    // provides, and TearDown removes it last.
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    // The condition never holds, so the full 200 seconds of virtual time pass. Delayed work left
    // by the test runs out here, while the harness and the web service still exist, and does not
    // reach into the next test.
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // Lets exactly this much virtual time pass, as the condition never holds, and then settles the
  // screen. Parts of a millisecond are cut off.
  void run(double seconds) {
    platform::RunLoop::main().runUntil([] { return false; },
                                       std::chrono::milliseconds(int(seconds * 1000)));
    app().settle();
  }
  // Returns false if the time runs out first. The screen is settled either way, so a test may
  // inspect it straight after.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  // Creates the folder beside the fixtures on first use, so "CodeError" is written as
  // gallery/Telehealth-CodeError.png.
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("Telehealth-" + name + ".png");
  }

  // Brings the app to the state after a sign-in. The order matters: the account, user and region
  // are set first, the record classes are registered before the database opens, and the profile is
  // stored before the launch so that the app finds it when it starts. A failed assertion here
  // leaves only this helper.
  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    // The profile starts as synced, so that it does not wait for an upload before a test changes
    // it.
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    // With this on, the telehealth button asks for the code first. A test that wants the list at
    // once turns it off again after this call.
    platform::UserDefaults::standard()->setBool(true, "telehealthCodeValidationEnabled");
  }
  std::shared_ptr<ConnectedDeviceViewController> openMyDevices() {
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<ConnectedDeviceViewController>(
            "ConnectedDeviceViewController");
    auto navigation = appNavigation();
    // A function that returns a value cannot use the asserting form, so the failure is recorded
    // here and callers check the returned screen. If only the navigation is absent, the screen
    // comes back without having been pushed.
    EXPECT_TRUE(screen && navigation);
    if (screen && navigation) {
      navigation->pushViewController(screen, false);
      app().settle();
    }
    return screen;
  }
  // Gives null while any other screen is on top, so it serves as the condition to wait for as well
  // as proof that the list did not open.
  static std::shared_ptr<TeleHealthPairingDeviceSelectionViewController> selection() {
    return std::dynamic_pointer_cast<TeleHealthPairingDeviceSelectionViewController>(
        appTopScreen());
  }
  // Matches the path exactly but takes every method, in the order of the journal. The entries are
  // copies, so a later request shows up only in a new call.
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  // Refreshes the database before reading, so that what the app has written meanwhile is seen.
  // Empty when no profile is stored for the test user.
  static std::optional<vantaline::UserProfile> profile() {
    auto database = platform::db::Database::open();
    if (database && *database)
      (*database)->refresh();
    return vantaline::UserProfile::fetch(kEmail);
  }
  // Stores an active device of this app.
  static void storeDevice(const std::string& localName, bool teleHealth) {
    // The name is stored in lower case, so a lookup must use "thbp1_00000300c1" for
    // "THBP1_00000300C1".
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    // The last digit is the length of the name modulo 10. The two names in use have 16 and 19
    // characters and so end in 6 and 9; names of equal length would share an identifier.
    device.setUuid("8C1F7F4A-5E31-4B7E-9F3D-2A6C1B0E9D1" + std::to_string(localName.size() % 10));
    device.setApp("TDM");
    device.setName(localName);
    device.setIsActive(1);
    device.setAutoSync(1);
    device.setIsTeleHealth(teleHealth);
    storeRecord(device);
  }

  // Optional, so that each test builds it in SetUp and TearDown decides when it goes, after the
  // web service.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(TelehealthPairingRoadTest, TheCodeIsAskedForThenAChosenModelLeadsToItsInstructions) {
  launchSignedIn();
  auto devices = openMyDevices();
  ASSERT_TRUE(devices);
  // No device has been stored, so the button of the empty list is the one on screen.
  ASSERT_TRUE(app().tap(devices->teleHealthButtonWhenNoDeviceAvailable));
  auto code = std::dynamic_pointer_cast<EnableDeviceCodeView>(shownAlert());
  ASSERT_TRUE(code) << "the code is asked for first";
  EXPECT_EQ(code->titleMessageLabel->text(), localized("device_tele_health_code"));
  // Set up once: no second, empty code field is left at the card's corner.
  std::function<int(const platform::ui::View&)> fields = [&](const platform::ui::View& view) {
    // Counts the view itself and everything below it. The function calls itself by name, which is
    // why it is a std::function and not a plain lambda.
    int count = dynamic_cast<const platform::ui::TextField*>(&view) ? 1 : 0;
    for (const auto& child : view.subviews())
      count += fields(*child);
    return count;
  };
  EXPECT_EQ(fields(*code), 1);
  code->layoutIfNeeded();
  std::vector<std::shared_ptr<platform::ui::View>> read;
  // The elements are held weakly; one whose view is gone would come out as null and fail the
  // comparison below.
  for (const auto& element : code->accessibilityElements)
    read.push_back(element.lock());
  EXPECT_EQ(read,
            (std::vector<std::shared_ptr<platform::ui::View>>{
                code->closeButton, code->titleMessageLabel, code->messageLabel, code->codeTextField,
                code->deviceCodeErrorView, code->destructiveButton, code->positiveButton}))
      << "read from the close button down to the submit button";
  EXPECT_TRUE(code->holderView->accessibilityViewIsModal) << "the card alone is read";

  // An empty code: the panel shows the error 0.3 s later, and nothing is sent.
  ASSERT_TRUE(app().tap(code->positiveButton));
  // The two waits bracket the delay: at 0.2 s the panel is still hidden, at 0.4 s it is shown.
  run(0.2);
  EXPECT_TRUE(code->deviceCodeErrorView->isHidden());
  run(0.2);
  EXPECT_FALSE(code->deviceCodeErrorView->isHidden());
  EXPECT_EQ(code->deviceCodeErrorView->errorLabel->text(),
            localized("device_empty_device_code_error"));
  // Being visible is not enough: the panel also needs height in the layout to be seen.
  EXPECT_GT(code->constDeviceCodeErrorViewHeight, 0);
  // The empty check comes before the request, so the service never hears of it.
  EXPECT_TRUE(sent("/validateCode").empty());
  EXPECT_TRUE(platform::ui::snapshot(gallery("CodeError")));

  // Editing hides the error; an accepted code is stored and uploaded, and the list opens.
  ASSERT_TRUE(app().tap(code->codeTextField));
  // Checked before anything is typed: starting to edit is enough to hide the error.
  EXPECT_TRUE(code->deviceCodeErrorView->isHidden());
  ASSERT_TRUE(app().type("TH-4242"));
  ASSERT_TRUE(app().tap(code->positiveButton));
  ASSERT_TRUE(runUntil([&] { return selection() != nullptr; }, 30));
  // Exactly one request, so the empty attempt before sent nothing and the accepted one was not
  // repeated.
  ASSERT_EQ(sent("/validateCode").size(), 1u);
  // The body is parsed and not compared as text, so the order of its keys does not matter.
  auto body = platform::Json::parse(sent("/validateCode").front().body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("code"), platform::Value("TH-4242"));
  EXPECT_EQ(body->asDictionary()->get("deviceType"), platform::Value("TELEHEALTH"));
  ASSERT_TRUE(profile());
  EXPECT_EQ(profile()->telehealthCode(), "TH-4242");
  // The other programme's code must stay untouched.
  EXPECT_EQ(profile()->briselCode(), "");
  // Waited for separately, as the upload may finish after the list has opened.
  EXPECT_TRUE(runUntil([&] { return !sent("/user").empty(); }, 30)) << "the profile is uploaded";

  auto screen = selection();
  ASSERT_EQ(screen->deviceModels.size(), 2u) << "TH-BP1 and TH-WS1 in this region";
  EXPECT_TRUE(screen->startPairingButton->isHidden()) << "no row chosen yet";
  ASSERT_TRUE(screen->navigationController());
  EXPECT_FALSE(screen->navigationController()->isNavigationBarHidden());
  EXPECT_EQ(screen->title(), localized("device_selection_device_pairing"));
  // The second row is chosen, so a screen that simply took the first model would fail further
  // down.
  ASSERT_TRUE(app().selectRow(screen->deviceListTableView, {0, 1}));
  auto cell = std::dynamic_pointer_cast<vantaline::TeleHealthDeviceModelTableViewCell>(
      screen->deviceListTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->backView->backgroundColor(), platform::graphics::Color::fromHex("#CCE1F0"));
  // The button appears only with a choice, so the next step cannot be reached without a model.
  EXPECT_FALSE(screen->startPairingButton->isHidden());
  EXPECT_EQ(screen->startPairingButton->currentTitle(), localized("def_next_instructions"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("SelectionChosen")));

  ASSERT_TRUE(app().tap(screen->startPairingButton));
  auto step1 = std::dynamic_pointer_cast<vantaline::TeleHealthInstructionsStep1ViewController>(
      appTopScreen());
  ASSERT_TRUE(step1);
  // Row 1 of the table stands for entry 1 of the models, and that entry is handed on to the step.
  EXPECT_EQ(step1->selectedTelehealthDeviceModel, screen->deviceModels[1]);
  EXPECT_EQ(step1->viewType, vantaline::PairingViewType::edit);
}

TEST_F(TelehealthPairingRoadTest, ARefusedCodeKeepsThePopUpAndReturnSendsWhateverIsTyped) {
  launchSignedIn();
  auto devices = openMyDevices();
  ASSERT_TRUE(devices);
  ASSERT_TRUE(app().tap(devices->teleHealthButtonWhenNoDeviceAvailable));
  auto code = std::dynamic_pointer_cast<EnableDeviceCodeView>(shownAlert());
  ASSERT_TRUE(code);
  ASSERT_TRUE(app().tap(code->codeTextField));
  // Typed once and kept through all the cases below, because a refusal does not clear the field.
  // Its four characters are deleted again near the end of the test.
  ASSERT_TRUE(app().type("BAD1"));

  struct Case {
    const char* what;
    sim::WebServiceStandIn::Fault fault;
    // Not every refusal has something to show: an answer that carries no error code leaves the
    // panel hidden.
    bool panelShown;
    std::string text;
  };
  // An error code with a text in the table shows that text. One without still opens the panel, but
  // empty, and "{}" is neither a success nor an error, so the pop-up merely stays.
  const std::vector<Case> cases{
      {"a code the table names", sim::WebServiceStandIn::Fault::withErrorCode("invalid_grant"),
       true, localized("def_error_invalid_grant")},
      {"a code the table lacks",
       sim::WebServiceStandIn::Fault::withErrorCode("INVALID_DEVICE_CODE"), true, ""},
      {"an answer without success", sim::WebServiceStandIn::Fault::withBody("{}"), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(app().tap(code->codeTextField));  // editing hides an earlier error
    EXPECT_TRUE(code->deviceCodeErrorView->isHidden());
    // The fault is in place before the tap, so the request that the tap sends meets it.
    standIn_->addFault("/validateCode", c.fault);
    ASSERT_TRUE(app().tap(code->positiveButton));
    // Time for the request, its answer and the delayed panel to happen.
    run(2);
    EXPECT_EQ(shownAlert(), code) << "the pop-up stays for another try";
    EXPECT_EQ(!code->deviceCodeErrorView->isHidden(), c.panelShown);
    if (c.panelShown) {
      EXPECT_EQ(code->deviceCodeErrorView->errorLabel->text(), c.text);
    }
    // A refused code must not reach the profile, whatever form the refusal took.
    EXPECT_EQ(profile()->telehealthCode(), "");
    // A screen reader is taken to the field the error is about.
    if (c.panelShown) {
      // The cast gives both sides the same pointer type for the comparison.
      EXPECT_EQ(platform::ui::Accessibility::layoutChangedFocus(),
                std::static_pointer_cast<platform::ui::View>(code->codeTextField));
    }
  }

  // A tap on the pop-up away from its controls closes the keyboard.
  ASSERT_TRUE(app().tap(code->codeTextField));
  ASSERT_TRUE(code->codeTextField->isFirstResponder());
  // A point just inside the pop-up's corner, clear of the card and its controls.
  ASSERT_TRUE(app().tapAt(code, {4, 4}));
  EXPECT_FALSE(code->codeTextField->isFirstResponder());

  // Return sends what the field holds, an empty code too, without the empty check.
  ASSERT_TRUE(app().tap(code->codeTextField));
  // One deletion for each character of "BAD1", so the field is empty when Return is pressed.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(app().deleteBackward());
  // Counted now because the cases above have already sent requests.
  const size_t before = sent("/validateCode").size();
  ASSERT_TRUE(app().pressReturn());
  // No fault is left, so the service accepts even the empty code and the list opens.
  ASSERT_TRUE(runUntil([&] { return selection() != nullptr; }, 30));
  ASSERT_EQ(sent("/validateCode").size(), before + 1);
  auto body = platform::Json::parse(sent("/validateCode").back().body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_EQ(body->asDictionary()->get("code"), platform::Value(""));
}

// A code the service accepts but the phone cannot keep (no profile, or a database that does not
// open) is not a success: the pop-up stays with the code typed and the failure in its panel,
// nothing is uploaded, the list does not open, and the failure is logged without the code.
TEST_F(TelehealthPairingRoadTest, AnAcceptedCodeTheProfileCannotKeepStaysInThePopUp) {
  launchSignedIn();
  // Collects the log lines, so that the test can look for the failure's message and for the code.
  // The sink is taken out again at the end.
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  auto devices = openMyDevices();
  ASSERT_TRUE(devices);
  ASSERT_TRUE(app().tap(devices->teleHealthButtonWhenNoDeviceAvailable));
  auto code = std::dynamic_pointer_cast<EnableDeviceCodeView>(shownAlert());
  ASSERT_TRUE(code);
  ASSERT_TRUE(app().tap(code->codeTextField));
  ASSERT_TRUE(app().type("TH-4242"));
  {
    // The handle lives only in this block and is gone before the second case makes the database
    // unopenable.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // Removed only now, after the launch and with the pop-up already open, so that the app starts
    // normally and the loss shows first when the code is to be stored.
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserProfile"); }));
  }
  struct Case {
    const char* what;
    bool unopenable;
  };
  // Drops the requests of the launch, so the counts after the loop cover just the two attempts.
  standIn_->clearJournal();
  for (const Case& c : {Case{"no profile", false}, Case{"a database that does not open", true}}) {
    SCOPED_TRACE(c.what);
    // Cleared for each case; otherwise the second could pass on the message logged by the first.
    log->clear();
    ASSERT_TRUE(app().tap(code->codeTextField));  // editing hides an earlier error
    // The wait belongs inside: the code is stored only after the answer arrives, and in the second
    // case that has to happen while the database cannot be opened.
    auto submit = [&] {
      ASSERT_TRUE(app().tap(code->positiveButton));
      run(2);
    };
    if (c.unopenable)
      withUnopenableDatabase(app().sandbox(), submit);
    else
      submit();
    EXPECT_EQ(shownAlert(), code) << "the pop-up stays for another try";
    EXPECT_FALSE(code->deviceCodeErrorView->isHidden());
    EXPECT_EQ(code->deviceCodeErrorView->errorLabel->text(), localized("def_something_went_wrong"));
    EXPECT_EQ(code->codeTextField->text(), "TH-4242") << "the code is kept";
    EXPECT_EQ(selection(), nullptr);
    // Both halves matter: the failure can be traced, and the log does not give away the code.
    EXPECT_TRUE(log->contains("device code was not stored"));
    EXPECT_FALSE(log->contains("TH-4242"));
  }
  // The service was asked both times, so the failure arose after its answer and not before the
  // request.
  EXPECT_EQ(sent("/validateCode").size(), 2u);
  // Other methods on this path, such as reading the profile, are allowed.
  for (const auto& entry : sent("/user"))
    EXPECT_NE(entry.method, "POST") << "nothing to upload";
  EXPECT_TRUE(platform::ui::snapshot(gallery("CodeNotStored")));
  platform::Log::removeSink(log);
}

TEST_F(TelehealthPairingRoadTest, TheChecksBeforeTheInstructionsRefuseInTheirOrder) {
  launchSignedIn();
  // Has to follow launchSignedIn, which turns the setting on.
  platform::UserDefaults::standard()->setBool(false, "telehealthCodeValidationEnabled");
  auto devices = openMyDevices();
  ASSERT_TRUE(devices);
  ASSERT_TRUE(app().tap(devices->teleHealthButtonWhenNoDeviceAvailable));
  ASSERT_TRUE(runUntil([&] { return selection() != nullptr; }, 10)) << "no code needed";
  auto screen = selection();
  ASSERT_TRUE(app().selectRow(screen->deviceListTableView, {0, 0}));
  const auto model = screen->deviceModels[0];

  struct Case {
    const char* what;
    // The steps build on each other: each takes away the obstacle of the case before and leaves
    // the next, so the cases cannot be reordered or run alone.
    std::function<void()> arrange;
    std::string message;
  };
  // Shared by the whole process, so the second case has to switch the transfer off before the
  // later checks can be reached.
  auto& shared = vantaline::ConnectivityManager::shared();
  const std::vector<Case> cases{
      {"a transfer runs", [&] { shared.setIsSyncingStatus(true); },
       localized("def_readings_transfer_wait")},
      {"a same-group device before an ordinary one",
       [&] {
         // Both devices are stored at once. The message of the chosen model shows that the check
         // for a device of the same group comes before the one for an ordinary device.
         shared.setIsSyncingStatus(false);
         storeDevice("THBP1_00000300C1", true);
         storeDevice("Nodarvix_00000200B2", false);
       },
       model->repairMessage},
      {"an ordinary device of this app",
       [&] {
         auto database = platform::db::Database::open();
         ASSERT_TRUE(database && *database);
         // Looked up by the lower-case name under which it was stored. Making it inactive is
         // enough for it to stop counting, which leaves the ordinary device as the only obstacle.
         auto same = vantaline::ConnectedDevice::device("thbp1_00000300c1", false, **database);
         ASSERT_TRUE(same);
         ASSERT_TRUE((*database)->write([&] { same->setIsActive(0); }));
       },
       localized("telehealth_pairing_failure_message")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    ASSERT_TRUE(app().tap(screen->startPairingButton));
    run(0.5);
    EXPECT_EQ(alertMessage(), c.message);
    EXPECT_EQ(appTopScreen(), screen) << "the selection stays";
    // The message is taken down and given time to go, so that the next case reads its own text and
    // can reach the button again.
    platform::ui::MessagePresenter::shared().hideAll();
    run(0.5);
  }
}

}  // namespace
}  // namespace apptest::telehealthpairingroadtest

namespace apptest::telehealthpairingroadtest {
namespace {

using vantaline::PairingViewType;
using vantaline::TeleHealthPairingCompleteViewController;

// Reuses the set-up and the helpers above but skips the pairing itself: the result screen is built
// directly with the outcome a test wants.
class TelehealthPairingResultTest : public TelehealthPairingRoadTest {
 protected:
  // The result screen for the model of that identifier, pushed in a flow presented full screen,
  // as the pairing screen leaves it.
  std::shared_ptr<TeleHealthPairingCompleteViewController> showResult(PairingViewType type,
                                                                      bool success,
                                                                      bool withData,
                                                                      const std::string& model) {
    auto screen = platform::ui::Storyboard::named("TeleHealthPairing")
                      ->instantiate<TeleHealthPairingCompleteViewController>(
                          "TeleHealthPairingCompleteViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    // The screen takes the very entry from the shared list. An unknown identifier leaves the model
    // empty, which is reported with the name asked for.
    for (const auto& entry :
         vantaline::ConnectedDeviceManager::shared().teleHealthDeviceConfigList())
      if (entry->identifier == model)
        screen->selectedDeviceModel = entry;
    EXPECT_TRUE(screen->selectedDeviceModel) << model;
    // The outcome is set before the screen is presented, since its texts and buttons are chosen
    // from these values when it loads.
    screen->viewType = type;
    screen->isSuccessfulPairing = success;
    screen->isDataTransferred = withData;
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!navigation)
      return nullptr;
    // The result screen is the root of its flow, with no pairing screen beneath it; the restart
    // button therefore has nothing to return to.
    auto flow = vantaline::BaseNavigationController::make(screen);
    flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    navigation->present(flow, false);
    app().settle();
    return screen;
  }
  // No button and a button without a title both read as "", which is what the table below uses for
  // none.
  static std::string barTitle(TeleHealthPairingCompleteViewController& screen) {
    auto item = screen.navigationItem().rightBarButtonItem();
    return item ? item->title : "";
  }
};

TEST_F(TelehealthPairingResultTest, EachFlowGetsItsTitleAndBarButton) {
  launchSignedIn();
  struct Case {
    PairingViewType type;
    bool success;
    std::string button;
    std::string bar;
  };
  // After a success the main button depends on the flow and the bar stays empty. After a failure
  // the main button is the same for each flow listed, and it is the bar button that differs: skip,
  // cancel or none.
  const std::vector<Case> cases{
      {PairingViewType::add, true, localized("def_goto_dashboard"), ""},
      {PairingViewType::edit, true, localized("def_got_it_label"), ""},
      {PairingViewType::migrate, true, localized("def_continue"), ""},
      {PairingViewType::migrateTDUser, true, localized("def_goto_dashboard"), ""},
      // TH-BP1 is the programme's last device: nothing follows it.
      {PairingViewType::halvernAdd, true, localized("def_goto_dashboard"), ""},
      {PairingViewType::halvernEdit, true, localized("def_got_it_label"), ""},
      {PairingViewType::add, false, localized("pairing_restart_pairing"), localized("def_skip")},
      {PairingViewType::edit, false, localized("pairing_restart_pairing"), localized("def_cancel")},
      {PairingViewType::migrate, false, localized("pairing_restart_pairing"), ""},
      {PairingViewType::migrateTDUser, false, localized("pairing_restart_pairing"),
       localized("def_skip")},
      {PairingViewType::halvernEdit, false, localized("pairing_restart_pairing"),
       localized("def_skip")},
  };
  for (const Case& c : cases) {
    // The type is shown by its number, so a failing case can be found in the table.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.success ? " paired" : " failed"));
    auto screen = showResult(c.type, c.success, false, "TH-BP1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->nextButton->currentTitle(), c.button);
    EXPECT_EQ(barTitle(*screen), c.bar);
    // No data is transferred in these cases, so the plain success message is expected and not the
    // one for pairing with data.
    EXPECT_EQ(screen->titleLabel->text(), c.success
                                              ? screen->selectedDeviceModel->pairingSuccessMessage
                                              : localized("def_pairing_unsuccessful"));
    // Closed before the next round, because each result is presented from the app's own
    // navigation.
    screen->navigationController()->dismiss(false);
    app().settle();
  }
}

TEST_F(TelehealthPairingResultTest, SuccessGoesToTheDashboardAndFailureRestartsOrCloses) {
  launchSignedIn();
  // This flow offers skip after a failure, so both ways out, restarting and skipping, can be tried
  // on one screen.
  auto failed = showResult(PairingViewType::halvernEdit, false, false, "TH-BP1");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->descriptionLabel->text(), failed->selectedDeviceModel->pairingErrorMessage);
  EXPECT_TRUE(platform::ui::snapshot(gallery("ResultFailure")));
  ASSERT_TRUE(app().tap(failed->nextButton));
  // The tap is accepted but has no effect, and the user keeps the result and its other button.
  EXPECT_EQ(appTopScreen(), failed) << "no pairing intro to go back to";
  ASSERT_TRUE(failed->navigationController());
  auto buttons = failed->navigationController()->navigationBar()->rightButtons();
  // Taken from the bar as drawn, not from the navigation item, so that the tap goes to the real
  // button.
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons.front()->currentTitle(), localized("def_skip"));
  auto skipped = app().tap(buttons.front());
  // The error is read only when the assertion fails, so a successful tap never asks for one.
  ASSERT_TRUE(skipped) << skipped.error().description();
  run(1);
  EXPECT_NE(appTopScreen(), failed) << "no next device: the flow closes";

  // Data was transferred this time, which selects the other success message and the tip below it.
  auto paired = showResult(PairingViewType::add, true, true, "TH-BP1");
  ASSERT_TRUE(paired);
  EXPECT_EQ(paired->titleLabel->text(), paired->selectedDeviceModel->pairingSuccessMessageWithData);
  EXPECT_EQ(paired->descriptionLabel->text(),
            localized("def_device_model_pairing_success_tip_message"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("ResultSuccess")));
  // The new dashboard takes the pairing flow's mark as it loads.
  ASSERT_TRUE(app().tap(paired->nextButton));
  // Time for the new dashboard to be built and put in place.
  run(1);
  auto delegate = vantaline::AppDelegate::current();
  ASSERT_TRUE(delegate && delegate->window());
  // The dashboard has to be the root of the window itself, so the pairing flow is replaced and not
  // merely covered.
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
      delegate->window()->rootViewController()));
}

}  // namespace
}  // namespace apptest::telehealthpairingroadtest
