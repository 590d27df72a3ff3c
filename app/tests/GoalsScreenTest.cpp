// The goals screen in the app as `vantaline` starts it (stand-in on loopback, virtual clock),
// opened from the profile tab and by the other openers' modes: the bar buttons of each mode, the
// stored goals shown in kilograms, pounds and stones, the sleep wheels, Save and what follows it,
// and a stored sleep goal the wheels cannot show.
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <string>

#include "account/GoalsViewController.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/SegmentOutlineSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"

namespace apptest::goalsscreentest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::GoalsViewController;
using vantaline::GoalsViewModel;
using vantaline::UserGoals;
using vantaline::UserProfile;
using vantaline::ViewType;

// The one address ties the sign-in, the profile record, the goals record and the lookup in
// storedGoals() together. Were one of them stored under another address, storedGoals() would find
// nothing and the screen would belong to a user without goals.
constexpr const char* kEmail = "goal.keeper@example.com";

// Fixture for a signed-in user's goals screen. A test calls start() first, then reaches the screen
// through openFromProfile() or open(), works it by taps and keys, and judges the outcome in two
// places: storedGoals() for what was written to the database and userPosts() for what was sent to
// the service. Tests that need a newly started app for each case call TearDown() and SetUp()
// themselves at the end of a round, so both must bear being run several times within one test.
class GoalsScreenTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // Everything the app reads when it starts is in place before launchApplication(): the sign-in,
  // the region, the profile and, if asked for, the goals. The country serves both as the region
  // and as the profile's country. Without a goals function no goals record is stored at all, which
  // is not the same as a record of zeros: storedGoals() is then empty until something writes one.
  void start(const std::string& unit = "kg",
             const std::function<void(UserGoals&)>& goals = nullptr,
             const std::string& country = "US",
             bool fullOffline = false) {
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Goal#Keep-41");
    markUserSignedIn(kEmail);
    selectCountry(country);
    vantaline::registerApplicationClassesAndRecords();
    // An ASSERT in a helper ends the helper and not the test, so a test that calls start() goes on
    // to its own check of the opened screen.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setWeightUnit(unit);
    // Profile and goals are stored as already synced. Tests that expect no POST to /user count on
    // the start having nothing of its own to upload.
    profile.setIsSynced(true);
    profile.setIsFullOffline(fullOffline);
    store(profile);
    // The function fills in goal values only. The address is set before it and the synced mark
    // after it, so the record belongs to the signed-in user and counts as uploaded whatever the
    // function sets.
    if (goals) {
      UserGoals record;
      record.setEmailAddress(kEmail);
      goals(record);
      record.setIsSynced(true);
      store(record);
    }
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // The started app's profile tab, its Goals option tapped.
  std::shared_ptr<GoalsViewController> openFromProfile() {
    // The checks here are EXPECTs because gtest's ASSERT macros cannot be used in a function that
    // returns a value. Where going on is impossible the method returns null, and the caller has to
    // assert the result.
    EXPECT_TRUE(vantaline::dashboardTabBarRoot()) << "the app started on the tab bar";
    vantaline::BaseViewController::showProfileTab();
    app().settle();
    // The tab bar is asked after the profile tab was shown, so its selected controller is that
    // tab's navigation. The profile is the bottom of that stack, whatever may be pushed above it.
    auto tabs = vantaline::dashboardTabBarRoot();
    auto navigation = tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                                 tabs->selectedViewController())
                           : nullptr;
    auto profile = navigation && !navigation->viewControllers().empty()
                       ? std::dynamic_pointer_cast<vantaline::ProfileViewController>(
                             navigation->viewControllers().front())
                       : nullptr;
    EXPECT_TRUE(profile) << "the profile tab";
    if (!profile)
      return nullptr;
    // The Goals option is looked up by its identifier, since its place in the list is up to the
    // view model. A list without it is reported here and not as a tap on a wrong row.
    const auto& options = profile->viewModel->profileOptions;
    std::optional<size_t> row;
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i][vantaline::ProfileViewModel::KEY_PROFILE_IDENTIFIER] ==
          Value("GoalsViewController"))
        row = i;
    EXPECT_TRUE(row) << "the profile offers the goals";
    if (!row)
      return nullptr;
    const platform::ui::IndexPath path(0, static_cast<int64_t>(*row));
    // Scrolled without animation, so that the option has a cell to tap at once; if there is still
    // none, the expectation below fails before a tap is tried.
    profile->profileOptionsCollectionView->scrollToItem(path, false);
    app().settle();
    auto option = profile->profileOptionsCollectionView->cellForItem(path);
    EXPECT_TRUE(option && app().tap(option));
    settleRunLoop(app(), 0.5);
    // The navigation cannot be null at this point, as the profile was found through it.
    auto goals = std::dynamic_pointer_cast<GoalsViewController>(navigation->topViewController());
    EXPECT_TRUE(goals);
    return goals;
  }
  // Puts the screen up directly in a given mode, without the profile tab. It is pushed above a
  // plain controller, so there is something beneath it to go back to. The screen can be left null
  // by a failed instantiation, which the expectation reports.
  std::shared_ptr<GoalsViewController> open(ViewType type) {
    auto goals = platform::ui::Storyboard::named("Profile")->instantiate<GoalsViewController>(
        "GoalsViewController");
    EXPECT_TRUE(goals);
    // The mode is set before the push, because the bar buttons and the visible parts depend on it
    // when the screen appears.
    goals->viewType = type;
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(goals, false);
    app().settle();
    return goals;
  }
  // Reads the goals from the database and not from the screen, so a test sees what was really
  // written. Empty means that the user has no goals record, or that the database did not open,
  // which is also reported as a failure. The detached copy lets the result outlive the local
  // database handle.
  static std::optional<UserGoals> storedGoals() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return std::nullopt;
    (*database)->refresh();
    auto goals = UserGoals::fetch(kEmail, **database);
    return goals ? std::optional<UserGoals>(UserGoals(goals->detachedCopy())) : std::nullopt;
  }
  std::vector<Dictionary> userPosts() const {
    std::vector<Dictionary> posts;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user")
        if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
          posts.push_back(*body->asDictionary());
    return posts;
  }
  // Works as a user would, with a tap, one delete for each character and then the keys, so the
  // screen reacts to each stage in between, the empty field included. The field keeps the focus
  // afterwards, which lets a test go on typing or press Return. A refused tap or key ends this
  // helper and not the test.
  void replaceText(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    ASSERT_TRUE(app().tap(field));
    while (!field->text().empty())
      ASSERT_TRUE(app().deleteBackward());
    ASSERT_TRUE(app().type(text));
  }

  // Null until start() has run; a second start() in the same test replaces it, and with it the
  // journal and the faults.
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// One started app serves all four modes, as only the pushed screen differs. For the right side a
// null title means that there must be no button; the left title is compared where a row names one.
// Titles are keys, looked up when the case runs.
TEST_F(GoalsScreenTest, EachModeHasItsBarButtons) {
  struct Case {
    ViewType type;
    const char* title;
    const char* left;
    const char* right;
    bool descriptionShown;
  };
  const Case cases[] = {
      {ViewType::add, "goals_your_goals_title", nullptr, nullptr, true},
      {ViewType::pair, "goals_your_goals_title", nullptr, "def_cancel", true},
      {ViewType::edit, "goals_title", "def_cancel", "def_save", false},
      {ViewType::profile, "goals_title", nullptr, "def_save", false},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + std::string(" ") + (c.right ? c.right : "-"));
    auto goals = open(c.type);
    ASSERT_TRUE(goals);
    EXPECT_EQ(goals->navigationItem().title, vantaline::localized(c.title));
    auto right = goals->navigationItem().rightBarButtonItem();
    EXPECT_EQ(right != nullptr, c.right != nullptr);
    if (right && c.right) {
      EXPECT_EQ(right->title, vantaline::localized(c.right));
      EXPECT_FALSE(right->isEnabled) << "off until something changes";
    }
    auto left = goals->navigationItem().leftBarButtonItem();
    if (c.left) {
      ASSERT_TRUE(left);
      EXPECT_EQ(left->title, vantaline::localized(c.left));
    }
    EXPECT_EQ(!goals->goalDescriptionOuterView->isHidden(), c.descriptionShown);
    EXPECT_EQ(goals->deviceSetupButton->isHidden(),
              c.type == ViewType::edit || c.type == ViewType::profile);
    EXPECT_EQ(goals->skipButton->isHidden(), c.type != ViewType::add)
        << "only the first set-up, without a bar button to close it, offers Skip";
  }
}

// The stored goal is in kilograms whatever the unit. 70 kg is about 154.32 lb, shown as 154.3. In
// stones that is 11 times 14, or 154 lb, with 0.3 lb left over for the second field, which is
// hidden for the other two units.
TEST_F(GoalsScreenTest, AStoredWeightShowsInTheProfilesUnit) {
  struct Case {
    const char* unit;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{"st", "11", "0.3"}, Case{"lbs", "154.3", ""}, Case{"kg", "70", ""}}) {
    SCOPED_TRACE(c.unit);
    start(
        c.unit, [](UserGoals& g) { g.setWeight(70); }, "GB");
    auto goals = open(ViewType::edit);
    ASSERT_TRUE(goals);
    EXPECT_EQ(goals->weightTextField->text(), c.first);
    EXPECT_EQ(goals->weightSecondaryTextField->text(), c.second);
    EXPECT_EQ(goals->weightSecondaryStack->isHidden(), std::string(c.unit) != "st");
    // The next unit needs a new sign-in, profile and launch, so the fixture is taken down and set
    // up again within the test.
    TearDown();
    SetUp();
  }
}

// A scale's set-up offers the weight units beside the goal; the units not chosen are drawn as
// choices beside the chosen one, not as loose words.
TEST_F(GoalsScreenTest, AScalesSetUpShowsEveryWeightUnitAsAChoice) {
  start("kg", nullptr, "GB");
  auto goals = platform::ui::Storyboard::named("Profile")->instantiate<GoalsViewController>(
      "GoalsViewController");
  ASSERT_TRUE(goals);
  goals->viewType = ViewType::pair;
  // This is why open() is not used here: the device model has to be set between creating the
  // screen and pushing it.
  goals->selectedDeviceModel = std::make_shared<vantaline::PairDeviceModel>();
  auto navigation =
      vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
  app().show(navigation);
  navigation->pushViewController(goals, false);
  app().settle();
  const auto& control = goals->weightSegmentedControl;
  ASSERT_TRUE(control && !control->isHidden());
  EXPECT_EQ(control->buttons.size(), 3u) << "pounds, kilograms and stones in Britain";
  // Segments count from 0, so index 2 is the last of the three.
  EXPECT_EQ(control->selectedSegmentIndex, 2) << "the profile's kilograms";
  // An empty list means that no segment was found without its outline; a failure prints those that
  // were.
  EXPECT_EQ(bareSegments(*control), std::vector<std::string>{});
}

// Without a weight goal the field's hint names the profile's unit, as personal details shows it.
TEST_F(GoalsScreenTest, AnEmptyWeightGoalsHintNamesTheProfilesUnit) {
  struct Case {
    const char* unit;
    std::string first;
  };
  for (const Case& c :
       {Case{"kg", GoalsViewModel::kilogramLabel()}, Case{"lbs", GoalsViewModel::poundLabel()},
        Case{"st", GoalsViewModel::stoneLabel()}}) {
    SCOPED_TRACE(c.unit);
    start(c.unit, nullptr, "DE");
    auto goals = open(ViewType::edit);
    ASSERT_TRUE(goals);
    ASSERT_TRUE(goals->weightTextField->attributedPlaceholder);
    EXPECT_TRUE(goals->weightTextField->text().empty());
    EXPECT_EQ(goals->weightTextField->attributedPlaceholder->string(), c.first);
    // The second field takes the pounds left over from whole stones, so its hint is pounds in each
    // of the three cases, also where the field itself is out of sight.
    EXPECT_EQ(goals->weightSecondaryTextField->attributedPlaceholder->string(),
              GoalsViewModel::poundLabel());
    TearDown();
    SetUp();
  }
}

// Save follows a comparison with the stored goals, not a mark that a field was touched. Typing
// 9000 over 8000 turns it on, and typing 8000 again turns it off.
TEST_F(GoalsScreenTest, SaveIsOnlyForAChangeAndOffAgainWhenItIsUndone) {
  start("kg", [](UserGoals& g) {
    g.setSteps(8000);
    g.setSleepGoal(420);
  });
  auto goals = open(ViewType::edit);
  ASSERT_TRUE(goals);
  auto save = goals->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled);
  EXPECT_EQ(goals->stepsTextField->text(), "8000");
  replaceText(goals->stepsTextField, "9000");
  EXPECT_TRUE(save->isEnabled);
  replaceText(goals->stepsTextField, "8000");
  EXPECT_FALSE(save->isEnabled) << "back to the stored goal";
  // The steps field still has the focus from replaceText(). One delete makes 8000 into 800, and
  // two zeros make it 80000, the five characters the field takes. The key for the sixth can be
  // pressed, so type() succeeds, and the refusal shows in the unchanged text alone.
  ASSERT_TRUE(app().deleteBackward());
  ASSERT_TRUE(app().type("00"));
  EXPECT_EQ(goals->stepsTextField->text(), "80000");
  ASSERT_TRUE(app().type("1"));
  EXPECT_EQ(goals->stepsTextField->text(), "80000") << "a sixth character is refused";
}

TEST_F(GoalsScreenTest, TheProfilesGoalsAreSavedUnsyncedThenUploadedWithTheProfile) {
  // A user past the first start: the app opens on the tab bar.
  markTutorialsSeen();
  // These settings must be stored before start(), which launches the app and with that decides its
  // first screen.
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  start("kg", [](UserGoals& g) {
    g.setSteps(6000);
    g.setSystolic(130);
    g.setDiastolic(85);
  });
  auto goals = openFromProfile();
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->viewType, ViewType::profile);
  replaceText(goals->stepsTextField, "9000");
  ASSERT_TRUE(app().tap(goals->sleepHoursTextField));
  EXPECT_FALSE(goals->sleepPickerOuterView->isHidden()) << "the sleep fields open the wheels";
  // The last argument names the wheel, 0 for hours and 1 for minutes, and the row number equals
  // the value shown. Rows 7 and 30 therefore give 7 * 60 + 30 = 450 minutes, the number expected
  // in the record and in the upload.
  auto picked = app().pickRow(goals->sleepPickerView, 7, 0);
  ASSERT_TRUE(picked) << picked.error().description();
  ASSERT_TRUE(app().pickRow(goals->sleepPickerView, 30, 1));
  EXPECT_EQ(goals->sleepHoursTextField->text(), "7 " + vantaline::localized("def_hrs"));
  EXPECT_EQ(goals->sleepMinutesTextField->text(), "30 " + vantaline::localized("def_min"));
  // Counted just before the save, so that a request made earlier cannot pass for the upload the
  // save has to cause.
  const size_t before = userPosts().size();
  app().settle();
  // The tab's own navigation bar.
  auto* navigation = goals->navigationController();
  ASSERT_TRUE(navigation);
  std::shared_ptr<platform::ui::Button> save;
  for (const auto& button : navigation->navigationBar()->rightButtons())
    if (button->currentTitle() == vantaline::localized("def_save"))
      save = button;
  ASSERT_TRUE(save && app().tap(save));
  // Read straight after the tap, before the run loop gets time for the upload: the write to the
  // database does not wait for the service to answer.
  auto saved = storedGoals();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->steps(), 9000);
  EXPECT_EQ(saved->sleepGoal(), 450);
  settleRunLoop(app(), 10);
  auto posts = userPosts();
  ASSERT_GT(posts.size(), before) << "the save syncs the profile";
  // The goals travel inside the profile's body, with their numbers as strings. The untouched
  // systolic goal is sent along with the changed ones, so the upload carries more than the
  // difference.
  const Value sent = posts.back()["goals"];
  EXPECT_EQ(sent["steps"], Value("9000"));
  EXPECT_EQ(sent["sleep"], Value("450"));
  EXPECT_EQ(sent["sys"], Value("130"));
  EXPECT_TRUE(storedGoals()->isSynced()) << "the accepted upload marks the goals synced";
  EXPECT_FALSE(std::dynamic_pointer_cast<GoalsViewController>(navigation->topViewController()))
      << "the profile's goals screen pops itself";
}

TEST_F(GoalsScreenTest, AStoredSleepGoalTheWheelsCannotShowIsKept) {
  start("kg", [](UserGoals& g) {
    g.setSteps(6000);
    // 1500 minutes are 25 hours, more than the wheels offer. Only the steps are edited below, so
    // the save has to take the sleep goal from the record; a reading of the wheels would replace
    // it.
    g.setSleepGoal(1500);
    g.setSystolic(130);
    g.setDiastolic(85);
  });
  auto goals = open(ViewType::edit);
  ASSERT_TRUE(goals);
  replaceText(goals->stepsTextField, "7000");
  app().settle();
  auto saved0 = app().tapBarButton(vantaline::localized("def_save"));
  ASSERT_TRUE(saved0) << saved0.error().description();
  auto saved = storedGoals();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->steps(), 7000);
  EXPECT_EQ(saved->sleepGoal(), 1500) << "not 0:00";
}

// The device set-up's step: a full-offline user goes straight to the pairing introduction; a
// cloud user's goals are uploaded first, and a refused upload keeps the screen (goals stored).
TEST_F(GoalsScreenTest, TheSetUpStepUploadsFirstUnlessTheUserIsFullOffline) {
  auto withPressure = [](UserGoals& g) {
    g.setSteps(6000);
    g.setSystolic(130);
    g.setDiastolic(85);
  };
  // Both rounds make the same edits and differ in the profile's full-offline mark and the region.
  // The goals must be stored in each, and what differs is whether a request is sent and which
  // screen is on top afterwards.
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "full offline" : "cloud, refused");
    start("kg", withPressure, offline ? "NL" : "US", offline);
    if (!offline)
      standIn_->addFault("/user",
                         sim::WebServiceStandIn::Fault::withErrorCode("E1").onlyFor("POST"));
    auto goals = open(ViewType::add);
    ASSERT_TRUE(goals);
    replaceText(goals->stepsTextField, "9000");
    app().settle();
    // The return key on the weight field is the set-up's next step.
    replaceText(goals->weightTextField, "70");
    // Return goes to the weight field, which has the focus from the line above. 70 kg lies within
    // the weight limits, so the check on the weight does not hold the step back.
    ASSERT_TRUE(app().pressReturn());
    settleRunLoop(app(), 10);
    EXPECT_EQ(storedGoals()->steps(), 9000) << "the goals are stored either way";
    if (offline) {
      EXPECT_EQ(app().topViewController()->storyboardIdentifier(), "PairingIntroViewController");
      EXPECT_TRUE(userPosts().empty()) << "nothing is uploaded";
    } else {
      EXPECT_EQ(app().topViewController(), goals) << "a refused upload keeps the screen";
      // The journal also holds the refused request, which shows that the upload was tried and not
      // left out.
      EXPECT_FALSE(userPosts().empty());
    }
    TearDown();
    SetUp();
  }
}

// A write that fails (a full disk) keeps the screen and says so: neither the profile's Save nor
// the set-up's next step goes on or uploads, and the stored goals stay as they were.
TEST_F(GoalsScreenTest, AFailedWriteKeepsTheScreenAndSaysSomethingWentWrong) {
  // The two modes save through different controls, the bar button and the set-up button, and both
  // must stop at the failed write.
  for (const ViewType type : {ViewType::profile, ViewType::add}) {
    SCOPED_TRACE(type == ViewType::profile ? "profile" : "set-up");
    start("kg", [](UserGoals& g) {
      g.setSteps(6000);
      g.setSystolic(130);
      g.setDiastolic(85);
    });
    auto goals = open(type);
    ASSERT_TRUE(goals);
    replaceText(goals->stepsTextField, "9000");
    app().settle();
    {
      // The disk counts as full within this block only. The settling at its end is inside too, so
      // work the tap has put off still meets the full disk, while the checks and the clearing up
      // afterwards have a working one.
      FullDisk full;
      if (type == ViewType::profile) {
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
      } else {
        // The set-up button can lie below the visible part, and a tap needs it on screen. Its
        // bounds are converted to the scroll view's coordinates, the ones scrollRectToVisible()
        // takes.
        goals->scrollView->scrollRectToVisible(
            goals->deviceSetupButton->convertRectTo(goals->deviceSetupButton->bounds(),
                                                    goals->scrollView.get()),
            false);
        app().settle();
        ASSERT_TRUE(app().tap(goals->deviceSetupButton));
      }
      app().settle();
    }
    settleRunLoop(app());
    EXPECT_TRUE(app().topViewController() == goals) << "the screen stays";
    EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
    EXPECT_EQ(storedGoals()->steps(), 6000);
    EXPECT_TRUE(userPosts().empty()) << "nothing is uploaded";
    // The presenter is shared by the whole process, so the alert is closed here and cannot be met
    // again in the next round.
    platform::ui::MessagePresenter::shared().hideAll();
    TearDown();
    SetUp();
  }
}

// Both units state the same limits: 3 st 8 lb is 3 * 14 + 8 = 50 lb, about 22.7 kg, and 31 st 6 lb
// is 440 lb, a little over 199.5 kg. The typed 10 kg and 2 st (28 lb) are both too low. The
// messages hold non-breaking spaces between number and unit, so an ordinary space would not
// compare equal.
TEST_F(GoalsScreenTest, AnOutOfRangeWeightShowsItsUnitsMessageForALook) {
  struct Case {
    const char* unit;
    const char* typed;
    std::string message;
  };
  const Case cases[] = {
      // Limits rounded to what the fields show: a tenth of a kilogram, whole stones and pounds.
      {"kg", "10", "Enter a weight between 22.7 kg and 199.5 kg."},
      {"st", "2", "Enter a weight between 3\u00a0st 8\u00a0lb and 31\u00a0st 6\u00a0lb."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    start(
        c.unit,
        [](UserGoals& g) {
          // The other goals are present and within their limits, so the weight is the one check
          // that can fail. The weight is left unset, which is why the record is expected to read 0
          // after the refused save.
          g.setSteps(6000);
          g.setSleepGoal(480);
          g.setSystolic(130);
          g.setDiastolic(85);
        },
        "GB");
    auto goals = open(ViewType::edit);
    ASSERT_TRUE(goals);
    // Goals as the app sets them up: the default sleep goal of 8 hours beside the others.
    EXPECT_EQ(goals->sleepHoursTextField->text(), "8 " + vantaline::localized("def_hrs"));
    replaceText(goals->weightTextField, c.typed);
    app().settle();
    ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
    EXPECT_FALSE(goals->weightErrorView->isHidden());
    EXPECT_EQ(goals->weightErrorView->errorLabel->text(), c.message);
    EXPECT_EQ(storedGoals()->weight(), 0) << "nothing is stored while a check fails";
    // The pictures go into a folder beside the fixtures. Creating it succeeds when it already
    // exists, and the unit in the file name keeps the second round from overwriting the first
    // picture.
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written =
        platform::ui::snapshot(folder / ("Goals-weight-error-" + std::string(c.unit) + ".png"));
    EXPECT_TRUE(written) << written.error().description();
    TearDown();
    SetUp();
  }
}

// The first set-up's description takes the height of its text, the inputs follow it. With the
// sleep wheels open the inputs are taller than a phone's screen: the buttons below are reached by
// scrolling. Skip asks first; Cancel stays, Continue goes on without goals.
TEST_F(GoalsScreenTest, TheSetUpsButtonsBelowAPhonesScreenAreReachedAndSkipAsksFirst) {
  // A full-offline user, so the next step goes to the pairing introduction without waiting for an
  // upload.
  start("kg", nullptr, "NL", true);
  auto goals = open(ViewType::add);
  ASSERT_TRUE(goals);
  auto scroll = goals->scrollView;
  ASSERT_TRUE(scroll);
  const auto description = goals->goalDescriptionOuterView->frame();
  EXPECT_LE(description.height(), 40) << "two lines at most";
  EXPECT_EQ(goals->bloodpressureInputView->frame().minY(), description.maxY() + 16)
      << "the inputs follow the description";
  ASSERT_TRUE(app().tap(goals->sleepHoursTextField));
  app().settle();
  ASSERT_FALSE(goals->sleepPickerOuterView->isHidden());
  EXPECT_EQ(goals->sleepPickerOuterView->frame().height(), 180) << "the wheels open at full height";
  // The two checks belong together: the button's lower edge is beyond the visible height, so
  // scrolling is needed, and it is within the content's height, so scrolling can reach it. Both
  // compare in the scroll view's coordinates, while the view is still at its top.
  for (const auto& button : {goals->deviceSetupButton, goals->skipButton}) {
    const auto rect = button->convertRectTo(button->bounds(), scroll.get());
    EXPECT_GT(rect.maxY(), scroll->bounds().height()) << "below the screen";
    EXPECT_GE(scroll->contentSize().height, rect.maxY()) << "within the scrolled height";
  }
  // Bringing the Skip button into view must bring the set-up button with it, as that is the one
  // tapped after the picture.
  scroll->scrollRectToVisible(
      goals->skipButton->convertRectTo(goals->skipButton->bounds(), scroll.get()), false);
  app().settle();
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "Goals-set-up-scrolled-down.png");
  EXPECT_TRUE(written) << written.error().description();
  ASSERT_TRUE(app().tap(goals->deviceSetupButton)) << "reached by scrolling";
  settleRunLoop(app());
  EXPECT_EQ(app().topViewController()->storyboardIdentifier(), "PairingIntroViewController");
  TearDown();
  SetUp();

  // The first half has left the screen for the pairing introduction, so Skip is tried on a newly
  // started app.
  start("kg", nullptr, "NL", true);
  goals = open(ViewType::add);
  ASSERT_TRUE(goals);
  goals->scrollView->scrollRectToVisible(
      goals->skipButton->convertRectTo(goals->skipButton->bounds(), goals->scrollView.get()),
      false);
  // Compared with the state after Continue: first whether there is a record at all, then its
  // content. The check holds whether or not the user had a record at this point.
  const auto before = storedGoals();
  auto& presenter = platform::ui::MessagePresenter::shared();
  // Taps Skip and returns the pop-up with its texts checked, once for the Cancel answer and once
  // for Continue. It returns null when no such pop-up appears, so the caller asserts it.
  auto popup = [&]() -> std::shared_ptr<vantaline::CustomAlertView> {
    auto tapped = app().tap(goals->skipButton);
    EXPECT_TRUE(tapped) << (tapped ? "" : tapped.error().description());
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(presenter.current());
    EXPECT_TRUE(alert) << "Skip asks first";
    if (alert) {
      EXPECT_EQ(alert->messageLabel->text(), vantaline::localized("goal_skip_message"));
      EXPECT_EQ(alert->positiveButton->currentTitle(), vantaline::localized("def_continue"));
      EXPECT_EQ(alert->destructiveButton->currentTitle(), vantaline::localized("def_cancel"));
    }
    return alert;
  };
  auto asked = popup();
  ASSERT_TRUE(asked);
  // Cancel is the destructive button of this pop-up and Continue the positive one, as the titles
  // checked above show.
  ASSERT_TRUE(app().tap(asked->destructiveButton));
  app().settle();
  EXPECT_FALSE(presenter.current());
  EXPECT_EQ(app().topViewController(), goals) << "Cancel stays";
  asked = popup();
  ASSERT_TRUE(asked);
  ASSERT_TRUE(app().tap(asked->positiveButton));
  settleRunLoop(app());
  EXPECT_EQ(app().topViewController()->storyboardIdentifier(), "PairingIntroViewController");
  const auto after = storedGoals();
  EXPECT_EQ(after.has_value(), before.has_value());
  if (before && after) {
    EXPECT_EQ(after->toDictionary(), before->toDictionary()) << "nothing is stored";
  }
  EXPECT_TRUE(userPosts().empty());
}

// A user who has never set a goal: the blood-pressure fields say which is systolic and which
// diastolic, the first value typed can be saved, a value out of range is refused with its limits
// and goals within them are stored.
TEST_F(GoalsScreenTest, AFirstBloodPressureGoalIsCheckedAndSaved) {
  // Started without a goals function, so there is no record, and the checks below can tell a
  // refused save from one that wrote zeros.
  start("kg", nullptr, "US");
  optIn();
  auto goals = open(ViewType::edit);
  ASSERT_TRUE(goals);
  ASSERT_FALSE(goals->bloodpressureInputView->isHidden());
  for (auto [field, hint] : {std::pair{goals->systolicTextField, "Systolic"},
                             std::pair{goals->diastolicTextField, "Diastolic"}}) {
    ASSERT_TRUE(field->attributedPlaceholder);
    EXPECT_EQ(field->attributedPlaceholder->string(), hint);
  }
  auto save = goals->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled) << "nothing typed yet";
  // Far above the limit of 230, yet Save turns on: the button answers to a change, and the limits
  // are checked when it is tapped.
  replaceText(goals->systolicTextField, "99999");
  app().settle();
  EXPECT_TRUE(save->isEnabled) << "a first goal is a change";
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  EXPECT_FALSE(goals->bloodpressureErrorView->isHidden());
  EXPECT_EQ(goals->bloodpressureErrorView->errorLabel->text(),
            "Enter a systolic value between 60 and 230.");
  EXPECT_FALSE(storedGoals()) << "nothing is stored while a check fails";
  EXPECT_TRUE(goals->stepsErrorView->isHidden()) << "the empty, untouched steps field is no error";
  EXPECT_TRUE(goals->weightErrorView->isHidden());
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "Goals-blood-pressure-error.png");
  EXPECT_TRUE(written) << written.error().description();

  // The pressure goals are now within their limits and the steps are below 1000. One failing check
  // holds back the whole record, so the valid pressure goals are not stored either.
  replaceText(goals->systolicTextField, "125");
  replaceText(goals->diastolicTextField, "82");
  replaceText(goals->stepsTextField, "500");
  app().settle();
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  EXPECT_FALSE(goals->stepsErrorView->isHidden()) << "a typed steps goal is still checked";
  EXPECT_EQ(goals->stepsErrorView->errorLabel->text(),
            "Enter a daily steps goal between 1000 and 99999.");
  EXPECT_FALSE(storedGoals());
  // With the last failing value corrected the same screen saves, so an earlier refusal does not
  // block a later attempt.
  replaceText(goals->stepsTextField, "8000");
  app().settle();
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  auto saved = storedGoals();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->systolic(), 125);
  EXPECT_EQ(saved->diastolic(), 82);
}

class GoalsOnTabletTest : public GoalsScreenTest {
 protected:
  // Set in the constructor because gtest constructs the fixture before it calls SetUp(), so the
  // profile is already chosen when the app harness is prepared.
  GoalsOnTabletTest() { deviceProfile = "tablet"; }
};

// On the tablet's centred column the two pressure fields share their row equally, the help button
// closing it at the edge where the other fields end.
TEST_F(GoalsOnTabletTest, ThePressureFieldsShareTheirRowEqually) {
  start("kg", nullptr, "US");
  auto goals = open(ViewType::edit);
  ASSERT_TRUE(goals);
  ASSERT_FALSE(goals->bloodpressureInputView->isHidden());
  auto root = goals->view();
  // A frame is given in the coordinates of the view's own parent, and these controls may have
  // different parents. Converting all of them to the root view makes their edges comparable.
  auto inRoot = [&](const std::shared_ptr<platform::ui::View>& part) {
    return part->convertRectTo(part->bounds(), root.get());
  };
  const auto systolic = inRoot(goals->systolicTextField);
  const auto diastolic = inRoot(goals->diastolicTextField);
  const auto help = inRoot(goals->bloodPressureToolTipButton);
  const auto steps = inRoot(goals->stepsTextField);
  EXPECT_GT(steps.width(), 400) << "the tablet's column";
  // The row adds up to two equal fields, two gaps of 8 and the help button, together as wide as
  // the steps field. In a column of 500 with a button of 40, for example, each field would get
  // (500 - 16 - 40) / 2 = 222. The tolerance of 0.5 allows for rounding in the layout.
  EXPECT_NEAR(systolic.width(), diastolic.width(), 0.5);
  EXPECT_NEAR(systolic.minX(), steps.minX(), 0.5);
  EXPECT_NEAR(diastolic.minX(), systolic.maxX() + 8, 0.5);
  EXPECT_NEAR(help.minX(), diastolic.maxX() + 8, 0.5);
  EXPECT_NEAR(help.maxX(), steps.maxX(), 0.5);
}

// The help button explains the pair, in the words of the user's region.
TEST_F(GoalsScreenTest, TheBloodPressureHelpExplainsThePairForTheRegion) {
  for (auto [country, message] : {std::pair{"US", "goals_target_bp_help_message"},
                                  std::pair{"NL", "goals_target_bp_help_eu_message"}}) {
    SCOPED_TRACE(country);
    start("kg", nullptr, country);
    optIn();
    auto goals = open(ViewType::profile);
    ASSERT_TRUE(goals);
    ASSERT_FALSE(goals->bloodpressureInputView->isHidden());
    EXPECT_EQ(goals->bloodPressureToolTipButton->accessibilityLabel,
              vantaline::localized("help_screen_title"));
    ASSERT_TRUE(app().tap(goals->bloodPressureToolTipButton));
    app().settle();
    auto help = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->titleTextLabel->text(), vantaline::localized("goal_bp_title"));
    EXPECT_EQ(help->messageLabel->text(), vantaline::localized(message));
    // One tap must give one event. The app is set up anew for each country, so the second round
    // does not count the event of the first.
    const auto names = eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "GOAL_TOOL_TIP_ACTION"), 1);
    // The picture has one file name, so it is taken in one of the two rounds.
    if (std::string(country) == "NL") {
      const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      auto written = platform::ui::snapshot(folder / "Goals-blood-pressure-help.png");
      EXPECT_TRUE(written) << written.error().description();
    }
    ASSERT_TRUE(app().tap(help->closeButton));
    app().settle();
    // The presenter must be empty after closing, or the next round could find this pop-up instead
    // of its own.
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
    TearDown();
    SetUp();
  }
}

// The goals of the profile, changed in sequences in which a later choice undoes an earlier one:
// Save is enabled exactly when a goal differs from the stored one, saves what the fields show,
// and Back (the screen asks nothing) keeps the stored goals.
TEST_F(GoalsScreenTest, SaveFollowsWhatTheGoalsShowAfterEverySequence) {
  // All sequences run in one started app. Each is a list of steps applied to a newly opened
  // screen, once ending with Save and once with Back, and the goals record is written afresh
  // before each round.
  markTutorialsSeen();
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  // Used for the start and again before each round, so both begin from the same goals, which are
  // also the default results in Case.
  const auto storedAs = [](UserGoals& g) {
    g.setSteps(8000);
    g.setWeight(70);
    g.setSleepGoal(420);
    g.setSystolic(130);
    g.setDiastolic(85);
  };
  start("kg", storedAs);
  optIn();
  using Step = std::function<void(GoalsViewController&)>;
  // The field is given as a pointer to member because the list of cases is built before a screen
  // exists; the step looks the field up on the screen it is handed. The text is kept as a bare
  // pointer, so it must be a literal or something else that outlives the step.
  const auto typed = [this](std::shared_ptr<platform::ui::TextField> GoalsViewController::*field,
                            const char* text) {
    return Step([this, field, text](GoalsViewController& goals) {
      replaceText(goals.*field, text);
      app().settle();
    });
  };
  const auto sleep = [this](int hours, int minutes) {
    return Step([this, hours, minutes](GoalsViewController& goals) {
      // The hours field is tapped only while the wheels are hidden, so a second sleep step in the
      // same sequence turns the wheels that are already open.
      if (goals.sleepPickerOuterView->isHidden()) {
        ASSERT_TRUE(app().tap(goals.sleepHoursTextField));
      }
      auto picked = app().pickRow(goals.sleepPickerView, hours, 0);
      ASSERT_TRUE(picked) << picked.error().description();
      ASSERT_TRUE(app().pickRow(goals.sleepPickerView, minutes, 1));
      app().settle();
    });
  };
  const auto weight = [this](const char* text) {
    return Step([this, text](GoalsViewController& goals) {
      replaceText(goals.weightTextField, text);
      app().settle();
    });
  };
  // Filled by position, with the stored goals as defaults. A sequence that ends where it began
  // gives just its name and steps; another lists the results up to the last one that differs. So
  // true, 8000, 70, 450 means changed, with a sleep goal of 450 and the pressure goals as stored.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool changed = false;
    // The goals stored after Save: steps, weight, sleep, systolic, diastolic.
    int64_t steps_ = 8000;
    double weight_ = 70;
    int64_t sleep_ = 420;
    int64_t systolic = 130;
    int64_t diastolic = 85;
  };
  const std::vector<Case> cases{
      {"steps typed, then the stored ones",
       {typed(&GoalsViewController::stepsTextField, "9000"),
        typed(&GoalsViewController::stepsTextField, "8000")}},
      {"steps and a weight typed",
       {typed(&GoalsViewController::stepsTextField, "9000"), weight("75")},
       true,
       9000,
       75},
      {"a weight typed, then the stored one", {weight("75"), weight("70")}},
      {"a systolic goal typed back, a diastolic one changed",
       {typed(&GoalsViewController::systolicTextField, "125"),
        typed(&GoalsViewController::systolicTextField, "130"),
        typed(&GoalsViewController::diastolicTextField, "80")},
       true,
       8000,
       70,
       420,
       130,
       80},
      {"the sleep wheels turned, then back", {sleep(7, 30), sleep(7, 0)}},
      {"the sleep wheels turned and the steps typed back",
       {sleep(7, 30), typed(&GoalsViewController::stepsTextField, "9000"),
        typed(&GoalsViewController::stepsTextField, "8000")},
       true,
       8000,
       70,
       450},
  };
  for (const Case& c : cases)
    for (const bool saving : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (saving ? ", then Save" : ", then Back"));
      // An earlier round may have saved other goals, so the record is put back before the screen
      // is opened and takes its starting values.
      UserGoals record;
      record.setEmailAddress(kEmail);
      storedAs(record);
      record.setIsSynced(true);
      store(record);
      auto goals = openFromProfile();
      ASSERT_TRUE(goals);
      auto* navigation = goals->navigationController();
      ASSERT_TRUE(navigation);
      // A failed ASSERT inside a step ends that step alone, and HasFatalFailure() covers the whole
      // test so far. Comparing its value before and after the steps tells whether one of these
      // steps failed, so a control that was not reached does not show up as a wrong state of Save.
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(*goals);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
      auto save = goals->navigationItem().rightBarButtonItem();
      ASSERT_TRUE(save);
      EXPECT_EQ(save->isEnabled, c.changed);
      // Where nothing has changed Save is disabled, so the saving round of such a sequence leaves
      // by Back as well. Back with changes pending must not bring up an alert either.
      if (saving && c.changed) {
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
      } else {
        ASSERT_TRUE(app().tapBarButton("Back"));
        EXPECT_FALSE(shownAlert());
      }
      settleRunLoop(app(), 1);
      EXPECT_NE(navigation->topViewController(), goals) << "the screen is left";
      const auto kept = storedGoals();
      ASSERT_TRUE(kept);
      // The case's results are expected only when Save was really tapped; after Back the record
      // must still hold the goals written at the start of the round.
      const bool saved = saving && c.changed;
      EXPECT_EQ(kept->steps(), saved ? c.steps_ : 8000);
      EXPECT_EQ(kept->weight(), saved ? c.weight_ : 70);
      EXPECT_EQ(kept->sleepGoal(), saved ? c.sleep_ : 420);
      EXPECT_EQ(kept->systolic(), saved ? c.systolic : 130);
      EXPECT_EQ(kept->diastolic(), saved ? c.diastolic : 85);
    }
}

// A goal weight shown in pounds or in stones is rounded for the field; saving another goal
// leaves the stored kilograms as they were, and the screen opened again has nothing to save.
TEST_F(GoalsScreenTest, AnUntouchedWeightInPoundsOrStonesIsSavedAsStored) {
  markTutorialsSeen();
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  platform::UserDefaults::standard()->setBool(true, "isProfileSetupScreenVisited");
  start("lbs");
  optIn();
  // Both units run in the same app: the profile is changed in the database between the rounds, and
  // the screen opened afterwards has to pick up the new unit.
  for (const char* unit : {"lbs", "st"}) {
    SCOPED_TRACE(unit);
    auto profile = UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    // The stored profile is copied and changed in one value, so the country, the locale and the
    // other settings from start() stay as they are.
    UserProfile edited(profile->detachedCopy());
    edited.setWeightUnit(unit);
    store(edited);
    UserGoals record;
    record.setEmailAddress(kEmail);
    record.setSteps(8000);
    record.setWeight(70);
    record.setSystolic(130);
    record.setDiastolic(85);
    record.setIsSynced(true);
    store(record);
    auto goals = openFromProfile();
    ASSERT_TRUE(goals);
    // In stones the first field holds the 11 whole stones, and the remaining 0.3 lb are in the
    // second field.
    EXPECT_EQ(goals->weightTextField->text(), std::string(unit) == "lbs" ? "154.3" : "11");
    replaceText(goals->stepsTextField, "9000");
    app().settle();
    ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
    settleRunLoop(app(), 10);
    auto kept = storedGoals();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->steps(), 9000);
    // Converting the shown text back would lose weight: 154.3 lb is about 69.99 kg, and 11 st 0.3
    // lb gives the same. The exact 70 shows that an untouched field is not converted and stored.
    EXPECT_EQ(kept->weight(), 70) << "the weight was not touched";
    auto posts = userPosts();
    ASSERT_FALSE(posts.empty());
    // The service gets the weight in kilograms, as a string with one decimal, whatever unit the
    // profile shows. The journal runs on through both rounds, so the latest body is the one to
    // look at.
    EXPECT_EQ(posts.back()["goals"]["weight"], Value("70.0"));
    // The rounded text differs slightly from the stored kilograms, and that difference alone must
    // not count as a change when the screen opens.
    auto again = openFromProfile();
    ASSERT_TRUE(again);
    auto save = again->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled) << "nothing changed since the save";
    // Goes back to the profile, where openFromProfile() taps the Goals option again in the next
    // round.
    ASSERT_TRUE(app().tapBarButton("Back"));
    settleRunLoop(app(), 1);
  }
}

}  // namespace
}  // namespace apptest::goalsscreentest
