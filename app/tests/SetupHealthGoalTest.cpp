// The health-goal set-up of first use, in the app as `vantaline` starts it (stand-in on loopback,
// virtual clock): what Continue and Skip save and where they go, the field filters, the stones
// pair, a stored sleep goal kept, and how the form looks on a phone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "account/ProfileSetUp.h"
#include "account/SetupHealthGoalViewController.h"
#include "base/units/Util.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest::setuphealthgoaltest {
namespace {

using vantaline::SetHealthGoals;
using vantaline::SetupHealthGoalViewController;
using vantaline::UserGoals;
using vantaline::UserProfile;

constexpr const char* kEmail = "goal.setter@example.com";

// Each test calls start() itself, since country, unit and stored goals must be in place before the
// app launches. Tests that loop call TearDown() and SetUp() between rounds, so both must bear
// repeating; screen_ and form_ are only current after the next start().
class SetupHealthGoalTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // A user signed in at the stand-in with a stored profile (and goals, when given), the app
  // started, then the set-up pushed with a continuation that counts its runs.
  void start(const std::string& country = "US",
             const std::string& unit = "kg",
             const std::function<void(UserGoals&)>& goals = nullptr) {
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Goal#Pass-31");
    markUserSignedIn(kEmail);
    selectCountry(country);
    // Records are stored once their classes are registered and the database is open, and before
    // launchApplication(), so the app finds them at its start.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale(locale_);
    profile.setWeightUnit(unit);
    profile.setIsSynced(true);
    store(profile);
    // Without a goals function this set-up stores no goals record, so a later storedGoals() result
    // comes from the screen's save.
    if (goals) {
      UserGoals record;
      record.setEmailAddress(kEmail);
      goals(record);
      record.setIsSynced(true);
      store(record);
    }
    vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::RegionSettingsManager::shared().setAppLanguage(locale_);
    // The screen reads in the language's direction (right to left in Arabic).
    vantaline::RegionSettingsManager::applyLayoutDirection();
    screen_ = platform::ui::Storyboard::named("SetupProfile")
                  ->instantiate<SetupHealthGoalViewController>("SetupHealthGoalViewController");
    ASSERT_TRUE(screen_);
    // Counts how often the screen went on: 0 means it stayed. start() does not reset the count,
    // and the looping tests do not read it.
    screen_->callBackFromTellUsAboutYourSelf = [this] { ++continued_; };
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(screen_, false);
    app().settle();
    // The form is in the second row. That row is scrolled in and laid out before form() is asked
    // for the view the tests keep.
    screen_->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::top,
                                           false);
    app().settle();
    form_ = screen_->form();
    ASSERT_TRUE(form_);
  }

  void typeInto(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    ASSERT_TRUE(app().type(field, text)) << text;
  }
  void tapContinue() {
    // Brings the bottom of the form's row into view so that Continue can be tapped; the run loop
    // is settled after the tap so that the work it started is done before the checks.
    screen_->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                           false);
    app().settle();
    ASSERT_TRUE(app().tap(form_->continueBtn));
    settleRunLoop(app());
  }
  static std::optional<UserGoals> storedGoals() {
    // Opens and refreshes its own handle, so it reads what was written rather than an earlier
    // view. The copy returned is detached, since the database handle ends with this function.
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return std::nullopt;
    (*database)->refresh();
    auto goals = UserGoals::fetch(kEmail, **database);
    if (!goals)
      return std::nullopt;
    return UserGoals(goals->detachedCopy());
  }
  size_t userPosts() const {
    // The comparison yields 0 or 1. Posts may already have been made by then, so tests compare
    // with a count taken after start() instead of with zero.
    size_t posts = 0;
    for (const auto& entry : standIn_->journal())
      posts += entry.method == "POST" && entry.path == "/user";
    return posts;
  }
  static bool shown(const std::shared_ptr<vantaline::ErrorView>& view) {
    return view && !view->isHidden();
  }
  static std::string message(const std::shared_ptr<vantaline::ErrorView>& view) {
    return view && view->errorLabel ? view->errorLabel->text() : "";
  }
  static bool visited() {
    return platform::UserDefaults::standard()->boolForKey("isProfileSetupScreenVisited");
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<SetupHealthGoalViewController> screen_;
  std::shared_ptr<SetHealthGoals> form_;
  int continued_ = 0;
  std::string locale_ = "en-US";
};

TEST_F(SetupHealthGoalTest, ContinueWithNothingEnteredSavesNothingAndGoesOn) {
  start();
  // An empty form is valid: the direct call reports that the user may go on, and the tap then
  // proves that this path writes no record.
  EXPECT_EQ(form_->validateAndSaveGoals(), SetHealthGoals::kMayContinue);
  const size_t before = userPosts();
  tapContinue();
  EXPECT_EQ(continued_, 1);
  EXPECT_TRUE(visited());
  EXPECT_FALSE(storedGoals()) << "nothing is saved";
  EXPECT_EQ(userPosts(), before) << "no profile sync";
}

TEST_F(SetupHealthGoalTest, StepsAloneAreSavedWithTheStoredPressureAndTheDefaultSleepThenSynced) {
  start("US", "kg", [](UserGoals& g) {
    g.setSystolic(125);
    g.setDiastolic(82);
  });
  const size_t before = userPosts();
  typeInto(form_->stepsValue, "9000");
  tapContinue();
  EXPECT_EQ(continued_, 1);
  auto goals = storedGoals();
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->steps(), 9000);
  EXPECT_EQ(goals->systolic(), 125) << "stored pressure goals are written back";
  EXPECT_EQ(goals->diastolic(), 82);
  EXPECT_EQ(goals->sleepGoal(), 480) << "the bundle's default sleep target";
  EXPECT_GT(userPosts(), before) << "a profile sync follows the save";
}

TEST_F(SetupHealthGoalTest, AStoredSleepGoalIsKeptBySaving) {
  // 400 differs from the default of 480, so the check tells a kept value from a filled-in one.
  start("US", "kg", [](UserGoals& g) { g.setSleepGoal(400); });
  typeInto(form_->stepsValue, "7000");
  tapContinue();
  auto goals = storedGoals();
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->steps(), 7000);
  EXPECT_EQ(goals->sleepGoal(), 400);
}

// A write that fails (a full disk) keeps the set-up and says so; nothing is uploaded.
TEST_F(SetupHealthGoalTest, AFailedWriteKeepsTheSetUpAndSaysSomethingWentWrong) {
  start();
  const size_t before = userPosts();
  typeInto(form_->stepsValue, "9000");
  {
    // tapContinue() settles the run loop, so the write is tried while the disk is full; the block
    // ends before storedGoals() opens the database.
    FullDisk full;
    tapContinue();
  }
  settleRunLoop(app());
  EXPECT_EQ(continued_, 0) << "the screen stays";
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_FALSE(storedGoals());
  EXPECT_EQ(userPosts(), before) << "no profile sync";
}

TEST_F(SetupHealthGoalTest, SystolicWithoutDiastolicShowsThePressureErrorAndStays) {
  start();
  typeInto(form_->systolicValue, "120");
  // 12 is below the lower limit of 1000, so a second check fails together with the missing
  // diastolic value.
  typeInto(form_->stepsValue, "12");
  tapContinue();
  EXPECT_EQ(continued_, 0) << "the screen stays";
  EXPECT_TRUE(visited()) << "the flag is set before the checks";
  EXPECT_TRUE(shown(form_->bloodpressureErrorView));
  EXPECT_EQ(message(form_->bloodpressureErrorView),
            vantaline::localized("bp_error_message_diastolic"))
      << "the message names the number that is missing";
  EXPECT_TRUE(shown(form_->stepsErrorView)) << "every failing check shows at once";
  EXPECT_EQ(form_->weightTextField->placeholder(), vantaline::localized("def_kg"))
      << "the weight hint names the unit the form is set to";
  EXPECT_EQ(message(form_->stepsErrorView), "Enter a daily steps goal between 1000 and 99999.");
  EXPECT_FALSE(storedGoals());
  // The messages make the form taller: every group keeps its height and stands below the one
  // before, the weight field included.
  {
    // Frames are converted out of their own parents into one shared space, so views at different
    // depths can be compared.
    auto frame = [](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), nullptr);
    };
    app().settle();
    EXPECT_DOUBLE_EQ(frame(form_->weightTextField).size.height, 44);
    EXPECT_DOUBLE_EQ(frame(form_->stepsValue).size.height, 44);
    const platform::ui::View* previous = nullptr;
    double previousBottom = 0;
    for (const auto& group : form_->formStackView->arrangedSubviews()) {
      if (group->isHidden())
        continue;
      const auto shown = frame(group);
      if (previous) {
        // A group ending at 200 needs the next shown one to start at 211.5 or lower down; hidden
        // groups leave `previous` untouched.
        EXPECT_GE(shown.minY(), previousBottom + 11.5) << "a group runs into the one above";
      }
      previous = group.get();
      previousBottom = shown.maxY();
    }
    EXPECT_LE(frame(form_->skipBtn).maxY(), frame(form_).maxY()) << "the form fits its row";
  }

  screen_->setGoalTableView->scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  for (const char* key : {"setup_your_health_goals", "weight_goal_label", "activity_goal_label"})
    EXPECT_TRUE(app().isShowingText(vantaline::localized(key))) << key;
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  // The picture is not compared with anything; this check fails only when it cannot be written.
  auto written = platform::ui::snapshot(folder / "SetupHealthGoals-errors.png");
  EXPECT_TRUE(written) << written.error().description();
}

// The three goal headings read as one set ("Blood pressure goal", "Weight goal", "Activity goal",
// each language's own title), and each heading stands as far below the fields before it.
TEST_F(SetupHealthGoalTest, TheGoalHeadingsReadAsOneSetAndStandEquallyFarFromTheFieldsAbove) {
  for (const char* language : {"en-US", "de-DE"}) {
    SCOPED_TRACE(language);
    // start() puts locale_ into the stored profile and the app language, and the preferred
    // languages are set beside it, so both must change before start().
    locale_ = language;
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    start();
    EXPECT_EQ(form_->bloodPressureGoalLabel->text(),
              std::string(language) == "en-US" ? "Blood pressure goal" : "Blutdruckziel");
    auto frame = [](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), nullptr);
    };
    const auto weightTitle = frame(form_->weightGoalLabel);
    const auto activityTitle = frame(form_->activityGoalLabel);
    // The gap runs from the bottom of the field to the middle of the next heading: a field ending
    // at 300 and a heading centred on 330 give 30, and the other gap must be within 1 point of
    // that.
    EXPECT_NEAR(activityTitle.midY() - frame(form_->weightTextField).maxY(),
                weightTitle.midY() - frame(form_->diastolicValue).maxY(), 1);
    // A fresh app for the next language. The last SetUp() leaves a fixture standing for the
    // framework's own TearDown().
    TearDown();
    SetUp();
  }
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
}

// Every row of the form ends at the form's trailing margin, in each language and either reading
// direction: the units stand whole in one column there, so the pressure and steps boxes end at one
// edge, and the weight field reaches the margin as well.
TEST_F(SetupHealthGoalTest, EveryRowEndsAtTheMarginWithTheUnitsInOneColumn) {
  for (const char* language : {"en-US", "de-DE", "ar"}) {
    SCOPED_TRACE(language);
    locale_ = language;
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    start();
    app().settle();
    const bool rightToLeft = form_->effectiveUserInterfaceLayoutDirection() ==
                             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
    EXPECT_EQ(rightToLeft, std::string(language) == "ar");
    auto frame = [](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), nullptr);
    };
    // How far in from the form's trailing side a view ends.
    const auto form = frame(form_->formStackView);
    // With a form from 20 to 355, a view ending at 340 is 15 short. Right to left the trailing
    // side is the left one, so a view starting at 35 is also 15 short.
    auto shortOfTheEdge = [&](const std::shared_ptr<platform::ui::View>& view) {
      const auto shown = frame(view);
      return rightToLeft ? shown.minX() - form.minX() : form.maxX() - shown.maxX();
    };
    for (const auto& unit : {form_->systolicUnit, form_->diastolicUnit, form_->stepsPerDayLabel}) {
      EXPECT_NEAR(shortOfTheEdge(unit), 0, 0.5) << unit->text();
      EXPECT_LE(unit->intrinsicContentSize().width, unit->bounds().size.width + 0.5)
          << unit->text() << " shows whole";
    }
    // The unit column lies between the box and the margin, so the box must end short of it; the
    // diastolic and steps boxes must match that distance.
    const auto boxEdge = shortOfTheEdge(form_->systolicValue);
    EXPECT_GT(boxEdge, 0);
    EXPECT_NEAR(shortOfTheEdge(form_->diastolicValue), boxEdge, 0.5);
    EXPECT_NEAR(shortOfTheEdge(form_->stepsValue), boxEdge, 0.5);
    EXPECT_NEAR(shortOfTheEdge(form_->weightTextField), 0, 0.5);
    TearDown();
    SetUp();
  }
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  // The last round sets Arabic and its direction in shared settings, so language and direction are
  // put back too.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  vantaline::RegionSettingsManager::applyLayoutDirection();
}

// The empty weight field names the unit selected above it, the profile's, whatever the region's
// own unit is.
TEST_F(SetupHealthGoalTest, TheEmptyWeightFieldNamesTheSelectedUnit) {
  struct Case {
    const char* country;
    const char* unit;
    int segment;
  };
  for (const Case& c : {Case{"US", "kg", 2}, Case{"DE", "lbs", 1}, Case{"GB", "st", 3}}) {
    SCOPED_TRACE(std::string(c.country) + " " + c.unit);
    start(c.country, c.unit);
    // Segment numbers count from 1, in the order lbs, kg, st; the title comes from buttons[segment
    // - 1], so a wrong selection stops the test before that lookup.
    ASSERT_EQ(form_->weightSegmentedControl->selectedIndex(), c.segment);
    const std::string title = form_->weightSegmentedControl->buttons[c.segment - 1]->currentTitle();
    EXPECT_EQ(form_->weightTextField->placeholder(), title);
    TearDown();
    SetUp();
  }
}

TEST_F(SetupHealthGoalTest, TheFieldsRefuseWhatTheirLimitsDoNotTake) {
  start();
  struct Case {
    std::shared_ptr<platform::ui::TextField> field;
    std::string typed;
    std::string shown;
  };
  // A keystroke that would break the limit is dropped and the rest stays: 231 loses its last digit
  // because 231 exceeds 230, while 230 itself is accepted. Steps stop at five digits and the
  // weight at two decimals.
  const Case cases[] = {
      {form_->systolicValue, "231", "23"},    {form_->systolicValue, "230", "230"},
      {form_->diastolicValue, "161", "16"},   {form_->diastolicValue, "160", "160"},
      {form_->stepsValue, "123456", "12345"}, {form_->weightTextField, "72.555", "72.55"},
  };
  for (const auto& c : cases) {
    c.field->setText("");
    typeInto(c.field, c.typed);
    EXPECT_EQ(c.field->text(), c.shown) << c.typed;
  }
}

TEST_F(SetupHealthGoalTest, ElevenStonesAndFourPoundsAreSavedAs158PoundsInKilograms) {
  start("GB", "kg");
  ASSERT_EQ(form_->weightSegmentedControl->buttons.size(), 3u) << "stones offered in EMEA";
  // The profile starts in kg; tapping the third button shows the stones pair, and the profile must
  // hold the new unit after Continue.
  ASSERT_TRUE(app().tap(form_->weightSegmentedControl->buttons[2]));
  app().settle();
  ASSERT_FALSE(form_->weightSecondaryStackView->isHidden()) << "the stones pair is shown";
  typeInto(form_->weightStTextField, "11");
  typeInto(form_->weightLbTextField, "4");
  tapContinue();
  EXPECT_EQ(continued_, 1);
  auto goals = storedGoals();
  ASSERT_TRUE(goals);
  // 11 * 14 + 4 = 158 pounds, about 71.67 kg, is the weight expected in the record.
  EXPECT_NEAR(goals->weight(), vantaline::Util::conversionLbsKg(158), 0.011);
  auto profile = UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->weightUnit(), "st");
}

TEST_F(SetupHealthGoalTest, SkipSavesNothingAndGoesOn) {
  start();
  // 9000 would be a valid goal, so the empty result shows that Skip drops typed values.
  typeInto(form_->stepsValue, "9000");
  ASSERT_TRUE(app().tap(form_->skipBtn));
  EXPECT_EQ(continued_, 1);
  EXPECT_TRUE(visited());
  EXPECT_FALSE(storedGoals());
}

}  // namespace
}  // namespace apptest::setuphealthgoaltest
