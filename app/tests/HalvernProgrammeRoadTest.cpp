// The remote patient monitoring programme in the app as `vantaline` starts it (composition root,
// web-service stand-in on loopback, simulated radio, virtual clock): a member the web service
// knows is asked at sign-in, once, and goes through the kit code to the kit's devices and their
// pairing, or says no and goes on to pairing; the enrolment screen keeps
// the kit code and leads to the kit's devices, or marks the user past the step in the uploaded
// profile; the kit list offers the devices still to pair from a position in the programme's
// order, and a telehealth device of the kit walks its steps in the programme's flow. Screens are
// drawn to build/app/gallery/Halvern-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/HalvernDeviceCell.h"
#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "devices/telehealth/HalvernEnrollmentViewController.h"
#include "devices/telehealth/LearnMoreViewController.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingCompleteViewController.h"
#include "devices/telehealth/TeleHealthPairingIntroViewController.h"
#include "devices/telehealth/TeleHealthPairingViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest::halvernprogrammeroadtest {
namespace {

namespace fs = std::filesystem;
using vantaline::ConnectedDeviceManager;
using vantaline::HalvernDevicesListViewController;
using vantaline::HalvernEnrollmentViewController;
using vantaline::localized;
using vantaline::PairingFromView;
using vantaline::PairingViewType;

constexpr const char* kEmail = "kit.member@example.org";
// The programme's order in the shipped list: VBP-200, VSC-400, VPO-62, TH-BP1.
const std::vector<std::string> kKitNames{"Blood Pressure Monitor", "Body Composition Scale",
                                         "Pulse Oximeter", "Care Program Blood Pressure Monitor"};

class HalvernProgrammeRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  void run(double seconds) {
    platform::RunLoop::main().runUntil([] { return false; },
                                       std::chrono::milliseconds(int(seconds * 1000)));
    app().settle();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("Halvern-" + name + ".png");
  }
  // The colour the user sees filling a button, a little in from its top left corner.
  static std::optional<platform::graphics::Pixel> fillOf(const platform::ui::Button& button) {
    auto image = platform::ui::snapshotImage();
    if (!image)
      return std::nullopt;
    const auto at = button.convertRectTo(button.bounds(), nullptr);
    const double scale = image->scale();
    return image->pixel(int((at.minX() + 6) * scale), int((at.minY() + 6) * scale));
  }
  // "Yes" taken: it keeps the answers' green fill while "no" shows the page through its outline,
  // so the answer given is the one that stands out.
  static void expectYesShownTaken(const vantaline::HalvernEnrollmentViewController& screen) {
    const auto yes = fillOf(*screen.physicianEnrolledYesButton);
    const auto no = fillOf(*screen.physicianEnrolledNoButton);
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(*yes, (platform::graphics::Pixel{0x00, 0x9E, 0x6A, 0xFF})) << "yes is filled green";
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const auto& button = *screen.physicianEnrolledNoButton;
    const auto at = button.convertRectTo(button.bounds(), nullptr);
    const auto page =
        image->pixel(int((at.minX() - 8) * image->scale()), int(at.midY() * image->scale()));
    ASSERT_TRUE(page);
    EXPECT_EQ(*no, *page) << "no is an outline on the page";
  }
  template <class T>
  static std::shared_ptr<T> top() {
    return std::dynamic_pointer_cast<T>(appTopScreen());
  }
  static bool dashboardIsRoot() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate && delegate->window() &&
           std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
               delegate->window()->rootViewController());
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }

  // member: the phone's stored profile; cloudMember: the web service's, which the start fetches.
  void launchSignedIn(bool member, bool cloudMember = false) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-13");
    if (cloudMember)
      standIn_->updateProfile(kEmail,
                              platform::Dictionary{{"country", platform::Value("US")},
                                                   {"rpmUser", platform::Value(int64_t{1})}});
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setRpmUser(member);
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The app ends and starts again on the same phone.
  void relaunch() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    app().settle();
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }
  static std::optional<vantaline::UserProfile> storedProfile() {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return std::nullopt;
    (*database)->refresh();
    return vantaline::UserProfile::fetch(kEmail);
  }
  // The kit's telehealth monitor (TH-BP1, included group 768) advertising with one reading.
  void addKitMonitor() {
    sim::BloodPressureMonitor::DeviceInformation information;
    information.modelNumber = "TH-BP1";
    auto monitor = sim::BloodPressureMonitor::create(
        "THBP1_00000300C7", platform::UUID::fromString("6C7F3D2B-8E45-4A1C-9B9F-2D3E4F5A6B7C"),
        information);
    sim::BloodPressureMonitor::Behaviour behaviour;
    behaviour.notifyCurrentTimeWithReadings = true;
    monitor->setBehaviour(behaviour);
    sim::BloodPressureReading reading;
    reading.systolic = 128;
    reading.diastolic = 82;
    reading.pulseRate = 66;
    reading.timeStamp = std::array<uint16_t, 6>{2026, 12, 29, 7, 30, 0};
    monitor->setReadings({reading});
    radio_->addDevice(monitor);
  }
  // A registered device of the catalogue model with that identifier, named by its groups.
  static void storeKitDevice(const std::string& identifier) {
    for (const auto& model : ConnectedDeviceManager::shared().deviceConfigList()) {
      if (!model || model->identifier != identifier)
        continue;
      char groups[16];
      std::snprintf(groups, sizeof groups, "%04x%04x",
                    static_cast<unsigned>(std::stoul(model->deviceGroupIDKey)),
                    static_cast<unsigned>(std::stoul(model->deviceGroupIncludedGroupIDKey)));
      vantaline::ConnectedDevice device;
      device.setDeviceLocalName(std::string("kit_") + groups + "a1");
      device.setUuid("0C1D2E3F-4A5B-4C6D-8E7F-90A1B2C3D4E" +
                     identifier.substr(identifier.size() - 1));
      device.setApp("TDM");
      device.setName(model->name);
      device.setIsActive(1);
      device.setAutoSync(1);
      storeRecord(device);
      return;
    }
    ADD_FAILURE() << "no catalogue model " << identifier;
  }
  // The enrolment screen, as the sign-in flow shows it, on the navigation the user sees.
  std::shared_ptr<HalvernEnrollmentViewController> openEnrolment() {
    auto screen =
        platform::ui::Storyboard::named("Halvern")->instantiate<HalvernEnrollmentViewController>(
            "HalvernEnrollmentViewController");
    auto navigation = appNavigation();
    EXPECT_TRUE(screen && navigation);
    if (!screen || !navigation)
      return nullptr;
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

TEST_F(HalvernProgrammeRoadTest, AStoredKitCodeOpensTheEntryAndConfirmLeadsToTheKitList) {
  launchSignedIn(true);
  auto defaults = platform::UserDefaults::standard();

  // Only blanks: the question, an empty field; learn more opens the programme's page.
  defaults->setObject(platform::Value(" \n "), "halvernKitCode");
  auto asking = openEnrolment();
  ASSERT_TRUE(asking);
  EXPECT_TRUE(asking->halvernKitCodeContainer->isHidden());
  EXPECT_FALSE(asking->enrolmentOptionsContainer->isHidden());
  EXPECT_FALSE(asking->learnMoreContainerView->isHidden());
  EXPECT_EQ(asking->kitCodeTextField->text(), "");
  EXPECT_TRUE(asking->navigationController()->isNavigationBarHidden());
  // Drawn as Halvern-EnrollmentQuestion shows the question with no code kept.
  ASSERT_TRUE(platform::ui::snapshotImage());
  // Learn more looks tappable: a white line runs under its words.
  {
    const auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const auto& title = *asking->learnMoreButton->titleLabel();
    const auto words = title.convertRectTo(title.drawnTextRect(), nullptr);
    ASSERT_GT(words.width(), 0);
    const double s = image->scale();
    int longest = 0;
    for (int y = int(words.minY() * s); y <= int((words.maxY() + 4) * s); ++y)
      for (int x = int(words.minX() * s), run = 0; x < int(words.maxX() * s); ++x) {
        const auto p = image->pixel(x, y);
        run = p && p->red > 200 && p->green > 200 && p->blue > 200 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    EXPECT_GE(longest, 0.8 * words.width() * s) << "an underline under \"" << title.text() << "\"";
  }
  ASSERT_TRUE(fillOf(*asking->physicianEnrolledYesButton));
  EXPECT_EQ(fillOf(*asking->physicianEnrolledYesButton), fillOf(*asking->physicianEnrolledNoButton))
      << "both answers are open alike";
  ASSERT_TRUE(app().tap(asking->learnMoreButton));
  auto learnMore = appTopScreen();
  ASSERT_NE(learnMore, asking);
  EXPECT_EQ(learnMore->className(), "LearnMoreViewController");
  appNavigation()->popViewController(false);
  app().settle();

  // Blanks around the code: the entry, the code without them, "yes" disabled.
  defaults->setObject(platform::Value("  HV-2041 "), "halvernKitCode");
  auto screen = openEnrolment();
  ASSERT_TRUE(screen);
  run(1);
  EXPECT_FALSE(screen->halvernKitCodeContainer->isHidden());
  EXPECT_EQ(screen->halvernKitCodeContainer->alpha(), 1);
  EXPECT_TRUE(screen->learnMoreContainerView->isHidden());
  EXPECT_FALSE(screen->physicianEnrolledYesButton->isEnabled());
  EXPECT_EQ(screen->kitCodeTextField->text(), "HV-2041");
  ASSERT_TRUE(platform::ui::snapshot(gallery("EnrollmentKitCode")));
  expectYesShownTaken(*screen);
  ASSERT_TRUE(fillOf(*screen->physicianEnrolledYesButton));
  EXPECT_NE(fillOf(*screen->physicianEnrolledYesButton), fillOf(*screen->physicianEnrolledNoButton))
      << "the disabled yes looks unlike the open no";

  // The code as typed is kept when editing ends; it is never checked.
  ASSERT_TRUE(app().tap(screen->kitCodeTextField));
  ASSERT_TRUE(app().type("7"));
  screen->closeKeyboard();
  EXPECT_EQ(vantaline::HalvernEnrollmentViewModel::savedKitCode(), "HV-20417");

  // No kit devices waiting: the dashboard.
  ConnectedDeviceManager::shared().rpmKitEligibleDevicesList.reset();
  ASSERT_TRUE(app().tap(screen->kitCodeConfirmButton));
  run(1);
  EXPECT_TRUE(dashboardIsRoot());

  // With a kit: its list, opened from the sign-in flow in the programme's flow.
  ConnectedDeviceManager::shared().rpmKitEligibleDevicesList = kKitNames;
  auto again = openEnrolment();
  ASSERT_TRUE(again);
  ASSERT_TRUE(app().tap(again->kitCodeConfirmButton));
  auto list = top<HalvernDevicesListViewController>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->viewType, PairingFromView::SignIn);
  EXPECT_EQ(list->pairingType, PairingViewType::halvernAdd);
  EXPECT_EQ(list->viewModel.devicesIDsList.size(), 4u);
}

TEST_F(HalvernProgrammeRoadTest, NotEnrolledForgetsTheCodeAndUploadsTheOnboardingMark) {
  launchSignedIn(true);
  platform::UserDefaults::standard()->setObject(platform::Value("K2"), "halvernKitCode");
  auto screen = openEnrolment();
  ASSERT_TRUE(screen);
  const size_t uploads = sent("/user").size();
  ASSERT_TRUE(app().tap(screen->physicianEnrolledNoButton));
  run(5);
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("halvernKitCode").isPresent());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  (*database)->refresh();
  auto profile = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->hvOnboarding());
  EXPECT_TRUE(profile->rpmUser()) << "a member stays a member";
  ASSERT_GT(sent("/user").size(), uploads);
  auto body = platform::Json::parse(sent("/user").back().body);
  ASSERT_TRUE(body && body->asDictionary());
  EXPECT_NE(sent("/user").back().body.find("hvOnboarding"), std::string::npos);
  // No device yet and several catalogue models: the device selection.
  EXPECT_TRUE(top<vantaline::PairingDeviceSelectionViewController>());
}

TEST_F(HalvernProgrammeRoadTest, TheKitListOffersTheUnpairedDevicesFromItsPosition) {
  launchSignedIn(true);
  auto& registry = ConnectedDeviceManager::shared();
  registry.rpmKitEligibleDevicesList = kKitNames;
  storeKitDevice("VBP-200");
  storeKitDevice("VSC-400");
  ASSERT_EQ(registry.unpairedRPMDeviceIdentifiers(),
            (std::vector<std::string>{"VPO-62", "TH-BP1"}));

  struct Case {
    int64_t from;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases{
      {0, {"VPO-62", "TH-BP1"}},
      {1, {"VPO-62", "TH-BP1"}},
      {2, {"VPO-62", "TH-BP1"}},
      {3, {"TH-BP1"}},
      {4, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    vantaline::HalvernDevicesListViewModel model;
    model.devicesIDsList = {"stale"};
    model.loadDevices(c.from);
    EXPECT_EQ(model.devicesIDsList, c.listed) << "from " << c.from;
  }

  // The list opened from the previous screen at position 3 in the programme's flow.
  auto base = appTopScreen();
  auto opener = std::dynamic_pointer_cast<vantaline::BaseViewController>(base);
  ASSERT_TRUE(opener);
  opener->showHalvernDevicesList(PairingFromView::SignIn, PairingViewType::halvernAdd, 3);
  app().settle();
  auto list = top<HalvernDevicesListViewController>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title(), localized("halvern_pairing_title"));
  EXPECT_EQ(list->subtitleLabel->text(),
            vantaline::Utilities::formatted(localized("halvern_pairing_label"), {" 1"}));
  EXPECT_EQ(list->descriptionLabel->text(), localized("halvern_pairing_details_with_two_device"));
  EXPECT_EQ(list->pairingButton->currentTitle(), localized("def_next_pairing"));
  EXPECT_EQ(apptest::mainButtonLookFault(*list->pairingButton), std::nullopt);
  auto bar = list->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->title, localized("def_skip"));
  auto cell = std::dynamic_pointer_cast<vantaline::HalvernDeviceCell>(
      list->deviceListTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  std::shared_ptr<vantaline::TeleHealthPairDeviceModel> telehealth;
  for (const auto& model : registry.teleHealthDeviceConfigList())
    if (model->identifier == "TH-BP1")
      telehealth = model;
  ASSERT_TRUE(telehealth);
  EXPECT_EQ(cell->deviceNameLabel->text(), telehealth->displayName + " - " + telehealth->name);
  EXPECT_TRUE(cell->deviceImageView->image());
  ASSERT_TRUE(platform::ui::snapshot(gallery("KitList")));

  // A reused row for an identifier no catalogue knows shows nothing of its last device.
  cell->configure("VXX-1");
  EXPECT_FALSE(cell->viewModel);
  EXPECT_EQ(cell->deviceNameLabel->text(), "");
  EXPECT_FALSE(cell->deviceImageView->image());

  // A transfer running blocks the pairing.
  auto& shared = vantaline::ConnectivityManager::shared();
  shared.setIsSyncingStatus(true);
  ASSERT_TRUE(app().tap(list->pairingButton));
  EXPECT_EQ(alertMessage(), localized("def_readings_transfer_wait"));
  EXPECT_EQ(appTopScreen(), list);
  platform::ui::MessagePresenter::shared().hideAll();
  shared.setIsSyncingStatus(false);

  // TH-BP1 is a telehealth device: its steps in the programme's flow; it is the last device, so
  // a skip goes to the dashboard.
  ASSERT_TRUE(app().tap(list->pairingButton));
  auto step1 = top<vantaline::TeleHealthInstructionsStep1ViewController>();
  ASSERT_TRUE(step1);
  EXPECT_EQ(step1->viewType, PairingViewType::halvernAdd);
  EXPECT_EQ(step1->selectedTelehealthDeviceModel, telehealth);
  ASSERT_TRUE(app().tap(step1->nextButton));
  auto step2 = top<vantaline::TeleHealthInstructionsStep2ViewController>();
  ASSERT_TRUE(step2);
  ASSERT_TRUE(app().tap(step2->nextButton));
  auto step3 = top<vantaline::TeleHealthInstructionsStep3ViewController>();
  ASSERT_TRUE(step3);
  ASSERT_TRUE(app().tap(step3->nextButton));
  auto intro = top<vantaline::TeleHealthPairingIntroViewController>();
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->viewType, PairingViewType::halvernAdd) << "the kit's flow reaches the intro";
  auto skip = intro->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(skip);
  EXPECT_EQ(skip->title, localized("def_skip"));
  skip->action(*skip);
  run(1);
  EXPECT_TRUE(dashboardIsRoot());
}

// Skipping one device at the pairing intro of the programme's flow opens the kit list in that
// flow, from the next device on: its Skip still leads on to the dashboard.
TEST_F(HalvernProgrammeRoadTest, ASkipAtThePairingIntroStaysInTheProgrammesFlow) {
  launchSignedIn(true);
  auto& registry = ConnectedDeviceManager::shared();
  registry.rpmKitEligibleDevicesList = kKitNames;
  storeKitDevice("VBP-200");
  storeKitDevice("VSC-400");
  std::shared_ptr<vantaline::PairDeviceModel> monitor;
  for (const auto& model : registry.deviceConfigList())
    if (model && model->identifier == "VBP-200")
      monitor = model;
  ASSERT_TRUE(monitor);
  ASSERT_TRUE(registry.nextRPMDeviceIndex("VBP-200"));
  auto intro =
      platform::ui::Storyboard::named("Pairing")
          ->instantiate<vantaline::PairingIntroViewController>("PairingIntroViewController");
  ASSERT_TRUE(intro);
  intro->selectedDeviceModel = monitor;
  intro->viewType = PairingViewType::halvernAdd;
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  navigation->pushViewController(intro, false);
  app().settle();
  auto skip = intro->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(skip);
  skip->action(*skip);
  app().settle();
  auto list = top<HalvernDevicesListViewController>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->viewType, PairingFromView::SignIn);
  EXPECT_EQ(list->pairingType, PairingViewType::halvernAdd);
  auto bar = list->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->title, localized("def_skip"));
}

TEST_F(HalvernProgrammeRoadTest, LearnMoreShowsTheProgrammeMessagesOnceEachWithTheirIcons) {
  launchSignedIn(false);
  auto enrolment = openEnrolment();
  ASSERT_TRUE(enrolment);
  auto message = [](platform::Value key, platform::Value text) {
    return platform::Dictionary{{"key", std::move(key)}, {"msg", std::move(text)}};
  };
  // The programme's steps in the order it sends them; their icon keys (1, 5, 3) are not sorted,
  // so the rows follow the messages rather than the keys.
  enrolment->halvernData = {
      message(platform::Value(int64_t{1}), platform::Value("A physician enrols you.")),
      message(platform::Value(int64_t{0}), platform::Value("no icon 0")),
      message(platform::Value(int64_t{6}), platform::Value("no icon 6")),
      message(platform::Value("2"), platform::Value("a text key")),
      message(platform::Value(int64_t{1}), platform::Value(int64_t{7})),
      message(platform::Value(int64_t{5}), platform::Value("Measure every morning.")),
      message(platform::Value(int64_t{3}), platform::Value("Your readings reach your care team.")),
  };
  ASSERT_TRUE(app().tap(enrolment->learnMoreButton));
  app().settle();
  auto learnMore = top<vantaline::LearnMoreViewController>();
  ASSERT_TRUE(learnMore);
  EXPECT_FALSE(learnMore->navigationController()->isNavigationBarHidden());
  struct Row {
    std::string icon;
    std::string text;
  };
  const std::vector<Row> expected{{"HalvernPhysician", "A physician enrols you."},
                                  {"HalvernMeasurements", "Measure every morning."},
                                  {"HalvernCorvanta", "Your readings reach your care team."}};
  auto expectRows = [&] {
    auto& table = *learnMore->attributesTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), static_cast<int>(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row) {
      EXPECT_EQ(learnMore->viewModel.learnMoreOnboardingAttributes[row].imageName,
                expected[row].icon);
      auto cell = std::dynamic_pointer_cast<vantaline::HalvernCell>(
          table.cellForRow(platform::ui::IndexPath(0, static_cast<int>(row))));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->optionLabel->text(), expected[row].text);
    }
  };
  expectRows();
  ASSERT_TRUE(platform::ui::snapshot(gallery("LearnMore")));

  // Shown again (a swipe back given up): each row once.
  learnMore->viewWillAppear(false);
  app().settle();
  expectRows();
  learnMore->backAction();
  run(1);
  EXPECT_EQ(appTopScreen(), enrolment);
}

TEST_F(HalvernProgrammeRoadTest, AMemberIsAskedAtSignInAndPairsTheKitFromItsCode) {
  addKitMonitor();
  launchSignedIn(false, true);
  // The enrolment is the start's first screen, before the dashboard or the pairing.
  auto enrolment = top<HalvernEnrollmentViewController>();
  ASSERT_TRUE(enrolment) << "at " << (appTopScreen() ? appTopScreen()->className() : "nothing");
  EXPECT_TRUE(enrolment->navigationController()->isNavigationBarHidden());
  EXPECT_FALSE(dashboardIsRoot());
  for (const auto& finding : platform::ui::auditScreen())
    EXPECT_NE(finding.kind, platform::ui::AuditKind::emptyImage)
        << finding.view << ": " << finding.detail;

  // Learn more: the programme's five points, each with its icon.
  ASSERT_TRUE(app().tap(enrolment->learnMoreButton));
  app().settle();
  auto learnMore = top<vantaline::LearnMoreViewController>();
  ASSERT_TRUE(learnMore);
  EXPECT_EQ(learnMore->title(), localized("halvern_enrollment_title"));
  const std::vector<std::pair<std::string, std::string>> points{
      {"HalvernPhysician", "halvern_learn_more_physician"},
      {"HalvernHealthKit", "halvern_learn_more_kit"},
      {"HalvernCorvanta", "halvern_learn_more_care_team"},
      {"HalvernBluetooth", "halvern_learn_more_bluetooth"},
      {"HalvernMeasurements", "halvern_learn_more_measurements"}};
  auto& rows = learnMore->viewModel.learnMoreOnboardingAttributes;
  ASSERT_EQ(rows.size(), points.size());
  for (size_t row = 0; row < points.size(); ++row) {
    EXPECT_EQ(rows[row].imageName, points[row].first);
    EXPECT_NE(localized(points[row].second), points[row].second) << "a text of the table";
    auto cell = std::dynamic_pointer_cast<vantaline::HalvernCell>(
        learnMore->attributesTableView->cellForRow({0, static_cast<int>(row)}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->optionLabel->text(), localized(points[row].second));
    EXPECT_TRUE(cell->optionImageView->image());
  }
  ASSERT_TRUE(platform::ui::snapshot(gallery("ProgrammeLearnMore")));
  learnMore->backAction();
  run(1);
  ASSERT_EQ(appTopScreen(), enrolment);

  // The phone already holds the kit's monitor and scale (its oximeter is no model of the region's
  // catalogue): only the telehealth monitor waits.
  EXPECT_EQ(vantaline::HalvernEnrollmentViewModel::kitDeviceNames(),
            (std::vector<std::string>{kKitNames[0], kKitNames[1], kKitNames[3]}));
  storeKitDevice("VBP-200");
  storeKitDevice("VSC-400");

  // Yes, the kit code, confirm: the kit's devices; the step is marked done and uploaded.
  const size_t uploads = sent("/user").size();
  ASSERT_TRUE(app().tap(enrolment->physicianEnrolledYesButton));
  run(1);
  EXPECT_FALSE(enrolment->halvernKitCodeContainer->isHidden());
  ASSERT_TRUE(app().tap(enrolment->kitCodeTextField));
  ASSERT_TRUE(app().type("HV-2041"));
  enrolment->closeKeyboard();
  EXPECT_EQ(vantaline::HalvernEnrollmentViewModel::savedKitCode(), "HV-2041");
  // Drawn as Halvern-EnrollmentKitCode shows a kept code.
  ASSERT_TRUE(platform::ui::snapshotImage());
  EXPECT_NE(fillOf(*enrolment->physicianEnrolledYesButton),
            fillOf(*enrolment->physicianEnrolledNoButton))
      << "the yes just tapped shows as taken";
  expectYesShownTaken(*enrolment);
  ASSERT_TRUE(app().tap(enrolment->kitCodeConfirmButton));
  run(5);
  auto list = top<HalvernDevicesListViewController>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->viewType, PairingFromView::SignIn);
  EXPECT_EQ(list->pairingType, PairingViewType::halvernAdd);
  EXPECT_EQ(list->viewModel.devicesIDsList, std::vector<std::string>{"TH-BP1"});
  auto profile = storedProfile();
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->hvOnboarding());
  EXPECT_TRUE(profile->rpmUser());
  ASSERT_GT(sent("/user").size(), uploads);
  EXPECT_NE(sent("/user").back().body.find("hvOnboarding"), std::string::npos);

  // The monitor's steps in the programme's flow, its pairing and the programme's result.
  ASSERT_TRUE(app().tap(list->pairingButton));
  auto step1 = top<vantaline::TeleHealthInstructionsStep1ViewController>();
  ASSERT_TRUE(step1);
  EXPECT_EQ(step1->viewType, PairingViewType::halvernAdd);
  ASSERT_TRUE(app().tap(step1->nextButton));
  auto step2 = top<vantaline::TeleHealthInstructionsStep2ViewController>();
  ASSERT_TRUE(step2);
  ASSERT_TRUE(app().tap(step2->nextButton));
  auto step3 = top<vantaline::TeleHealthInstructionsStep3ViewController>();
  ASSERT_TRUE(step3);
  ASSERT_TRUE(app().tap(step3->nextButton));
  auto intro = top<vantaline::TeleHealthPairingIntroViewController>();
  ASSERT_TRUE(intro);
  ASSERT_TRUE(app().tap(intro->nextButton));
  auto pairing = top<vantaline::TeleHealthPairingViewController>();
  ASSERT_TRUE(pairing);
  EXPECT_EQ(pairing->viewType, PairingViewType::halvernAdd);
  ASSERT_TRUE(runUntil(
      [] { return top<vantaline::TeleHealthPairingCompleteViewController>() != nullptr; }, 120));
  auto result = top<vantaline::TeleHealthPairingCompleteViewController>();
  EXPECT_EQ(result->viewType, PairingViewType::halvernAdd);
  EXPECT_TRUE(result->isSuccessfulPairing);
  EXPECT_EQ(sent("/user-device").size(), 1u);
  // The kit's last device: the programme's flow ends on the dashboard.
  ASSERT_TRUE(app().tap(result->nextButton));
  run(2);
  EXPECT_TRUE(dashboardIsRoot());
  EXPECT_TRUE(ConnectedDeviceManager::shared().unpairedRPMDeviceIdentifiers().empty());

  // The next start does not ask again.
  relaunch();
  EXPECT_FALSE(top<HalvernEnrollmentViewController>());
  EXPECT_TRUE(dashboardIsRoot());
}

TEST_F(HalvernProgrammeRoadTest, NoAtSignInGoesOnToPairingAndIsNotAskedOnTheNextStart) {
  launchSignedIn(false, true);
  auto enrolment = top<HalvernEnrollmentViewController>();
  ASSERT_TRUE(enrolment);
  ASSERT_TRUE(platform::ui::snapshot(gallery("EnrollmentQuestion")));
  ASSERT_TRUE(app().tap(enrolment->physicianEnrolledNoButton));
  run(5);
  // No device yet and several catalogue models: the device selection of the sign-in.
  auto selection = top<vantaline::PairingDeviceSelectionViewController>();
  ASSERT_TRUE(selection);
  EXPECT_EQ(selection->viewType, PairingFromView::SignIn);
  EXPECT_FALSE(ConnectedDeviceManager::shared().rpmKitEligibleDevicesList) << "no kit waits";
  auto profile = storedProfile();
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->hvOnboarding());

  // The next start fetches the profile the web service now keeps: the sign-in goes on to the
  // device selection without the question.
  relaunch();
  EXPECT_FALSE(top<HalvernEnrollmentViewController>());
  EXPECT_TRUE(top<vantaline::PairingDeviceSelectionViewController>());

  // A user the web service does not know as a member is never asked.
  standIn_->updateProfile(kEmail,
                          platform::Dictionary{{"rpmUser", platform::Value(int64_t{0})},
                                               {"hvOnboarding", platform::Value(int64_t{0})}});
  relaunch();
  EXPECT_FALSE(top<HalvernEnrollmentViewController>());
  EXPECT_TRUE(top<vantaline::PairingDeviceSelectionViewController>());
}

TEST_F(HalvernProgrammeRoadTest, OnlyAMemberInARegionOfTheProgrammeIsAskedAndOnlyOnce) {
  launchSignedIn(false);
  struct Case {
    const char* country;
    bool member;
    bool done;
    bool asked;
  };
  const std::vector<Case> cases{
      {"US", true, false, true},    // a member, the step not done
      {"US", true, true, false},    // done already
      {"US", false, false, false},  // not a member
      {"DE", true, false, false},   // the region offers no telehealth programme
  };
  auto& regions = vantaline::RegionSettingsManager::shared();
  for (const Case& c : cases) {
    auto profile = storedProfile();
    ASSERT_TRUE(profile);
    vantaline::UserProfile copy(profile->detachedCopy());
    copy.setCountry(std::string(c.country));
    copy.setRpmUser(c.member);
    copy.setHvOnboarding(c.done);
    storeRecord(copy);
    regions.saveCountrySelection(std::string(c.country));
    regions.setSelectedCountry(std::string(c.country));
    EXPECT_EQ(vantaline::HalvernEnrollmentViewModel::isEnrollmentDue(), c.asked)
        << c.country << " member " << c.member << " done " << c.done;
  }
}

// The question reads in the language's order: Yes on the leading side (the left in English, the
// right in Arabic), No on the trailing one, each as far in from its edge.
TEST_F(HalvernProgrammeRoadTest, YesLeadsTheQuestionInTheLanguagesOrder) {
  launchSignedIn(false);
  double yesInFromLeft = 0;
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    apptest::speakArabic(arabic);
    auto enrolment = openEnrolment();
    ASSERT_TRUE(enrolment);
    enrolment->view()->layoutIfNeeded();
    const auto yes = enrolment->physicianEnrolledYesButton->convertRectTo(
        enrolment->physicianEnrolledYesButton->bounds(), nullptr);
    const auto no = enrolment->physicianEnrolledNoButton->convertRectTo(
        enrolment->physicianEnrolledNoButton->bounds(), nullptr);
    const double width = enrolment->view()->bounds().width();
    EXPECT_DOUBLE_EQ(yes.minY(), no.minY());
    if (arabic) {
      EXPECT_GE(yes.minX(), no.maxX());
      EXPECT_DOUBLE_EQ(width - yes.maxX(), yesInFromLeft);
      ASSERT_TRUE(platform::ui::snapshot(gallery("Question-ar")));
    } else {
      EXPECT_GE(no.minX(), yes.maxX());
      yesInFromLeft = yes.minX();
    }
    appNavigation()->popViewController(false);
    app().settle();
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(HalvernProgrammeRoadTest, TheProgrammePointsReadWholeInEveryLanguage) {
  launchSignedIn(false);
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto enrolment = openEnrolment();
    ASSERT_TRUE(enrolment);
    ASSERT_TRUE(app().tap(enrolment->learnMoreButton));
    app().settle();
    auto learnMore = top<vantaline::LearnMoreViewController>();
    ASSERT_TRUE(learnMore) << language;
    ASSERT_EQ(learnMore->attributesTableView->numberOfRowsInSection(0), 5) << language;
    EXPECT_EQ(learnMore->viewModel.learnMoreOnboardingAttributes.front().attributeDetail,
              localized("halvern_learn_more_physician"));
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
          << language << " " << finding.view << ": " << finding.detail;
    if (std::string(language) == "de-DE") {
      ASSERT_TRUE(platform::ui::snapshot(gallery("LearnMoreGerman")));
    }
    learnMore->backAction();
    run(1);
  }
}

}  // namespace
}  // namespace apptest::halvernprogrammeroadtest
