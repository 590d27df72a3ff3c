// The screens that ask for the user's details, in the app as `vantaline` starts it (composition
// root, web-service stand-in on loopback, virtual clock). The body-composition details screen and
// its cell: the continue button that waits for height, birth date and gender, the checks that show
// every message at once, the save and upload before the goals, a refused upload, a full-offline
// user, and the cell's height, age group and gender. The about-yourself questions: gender, name and
// age group saved by Continue, nothing by Skip, the opener's continuation after the goals, and
// the questions laid out over a tablet in both reading directions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "account/PersonalDetailsForBodyCompositionViewController.h"
#include "account/PersonalSettingsBodyCompositionTableViewCell.h"
#include "account/ProfileSetUp.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/HeaderViews.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "user/UserProfileManager.h"

namespace apptest::profilequestionscreenstest {
namespace {

using platform::Dictionary;
using vantaline::InfoViewType;
using vantaline::PersonalDetailsForBodyCompositionViewController;
using vantaline::PersonalSettingsBodyCompositionTableViewCell;
using vantaline::UserProfile;
using Screen = PersonalDetailsForBodyCompositionViewController;

constexpr const char* kEmail = "scale.owner@example.com";

// A birth date `years` whole years and a few days before now, as "yyyyMMdd".
std::string birthDateYearsAgo(int years) {
  // Ten days are taken off before the years, so the birthday passed ten days ago and the age is
  // exactly `years`. On the 25th of a month, 40 gives the 15th of that month 40 years earlier.
  auto calendar = platform::Calendar::current();
  auto date = calendar.dateByAdding(
      platform::Calendar::Component::year, -years,
      platform::Date(platform::Clock::now().timeIntervalSince1970 - 10 * 86400.0));
  char text[16];
  // Month and day are padded to two digits, so the text has eight characters and tests can cut it
  // at fixed places: year at 0, month at 4, day at 6.
  std::snprintf(text, sizeof text, "%04d%02d%02d",
                calendar.component(platform::Calendar::Component::year, *date),
                calendar.component(platform::Calendar::Component::month, *date),
                calendar.component(platform::Calendar::Component::day, *date));
  return text;
}

class ProfileQuestionScreensTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // A user signed in at the stand-in with the stored profile `tweak` gives, and the app started.
  void start(const std::function<void(UserProfile&)>& tweak, const std::string& country = "US") {
    // The user is known to the service and on the phone before the database opens, and the profile
    // is stored before the launch, so the app starts with a signed-in user whose details are
    // already there.
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Scale#Pass-21");
    markUserSignedIn(kEmail);
    selectCountry(country);
    vantaline::registerApplicationClassesAndRecords();
    // ASSERT returns from this helper alone, so after a failure here the calling test still goes
    // on, without a launched app.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setHeightUnit("cms");
    profile.setStrideUnit("cms");
    profile.setWeightUnit("kg");
    // Applied after the defaults, so a test can replace any of them, such as the height unit. An
    // empty function leaves the defaults as they are.
    if (tweak)
      tweak(profile);
    store(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  // Pushes the screen on a navigation shown in the window.
  void push(const std::shared_ptr<platform::ui::ViewController>& screen) {
    // The screen goes on top of an empty root, without animation, so after settling it is the top
    // view controller and laid out for taps.
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
  }
  // The category defaults to 1 because continue acts on that value; another one leaves the button
  // without effect, as a test below shows.
  std::shared_ptr<Screen> open(InfoViewType type, int64_t category = 1) {
    auto model = std::make_shared<vantaline::PairDeviceModel>();
    model->name = "Scale";
    model->category = category;
    model->deviceGroupIDKey = "1";
    model->deviceGroupIncludedGroupIDKey = "520";
    auto screen = platform::ui::Storyboard::named("Profile")->instantiate<Screen>(
        "PersonalDetailsForBodyCompositionViewController");
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(screen);
    // The target is set before the push, so it is there by the time the screen's view is shown.
    screen->setPairingTarget(model, static_cast<int>(type));
    push(screen);
    return screen;
  }
  static std::shared_ptr<PersonalSettingsBodyCompositionTableViewCell> cellOf(
      const std::shared_ptr<Screen>& screen) {
    // The result is null if the screen's details cell is of another type.
    return std::dynamic_pointer_cast<PersonalSettingsBodyCompositionTableViewCell>(
        screen->detailsCell());
  }
  static std::shared_ptr<platform::ui::Button> continueButton(
      const std::shared_ptr<Screen>& screen) {
    // The footer is found by its tag and holds its content weakly, so each step can come up empty
    // and the result is then null. The button is looked up afresh on each call and not kept from
    // an earlier layout.
    auto footer = std::dynamic_pointer_cast<vantaline::CustomHeaderFooter>(
        screen->tableView->viewWithTag(Screen::footerTag));
    auto content = footer ? footer->content.lock() : nullptr;
    return content ? content->footerButton : nullptr;
  }
  // A view that was never made counts as not shown, so a false result covers both a hidden and a
  // missing message.
  static bool shown(const std::shared_ptr<vantaline::ErrorView>& view) {
    return view && !view->isHidden();
  }
  static std::string message(const std::shared_ptr<vantaline::ErrorView>& view) {
    return view && view->errorLabel ? view->errorLabel->text() : "";
  }
  static UserProfile storedProfile() {
    auto stored = UserProfile::fetch(kEmail);
    EXPECT_TRUE(stored);
    // If the profile is missing, the expectation above has already failed, and an empty profile
    // lets the caller's comparisons run on.
    return stored ? UserProfile(stored->detachedCopy()) : UserProfile();
  }
  size_t userPosts() const {
    // Each match adds 1, whatever the answer's status was, so a refused upload counts as well.
    // Other methods on the same path don't count.
    size_t posts = 0;
    for (const auto& entry : standIn_->journal())
      posts += entry.method == "POST" && entry.path == "/user";
    return posts;
  }
  // All that continue waits for: height, birth date and gender. Tests start from this and then
  // spoil or empty one detail, so a failure can be traced to that one.
  static void complete(UserProfile& p) {
    p.setHeight("180.0");
    p.setDateOfBirth(birthDateYearsAgo(40));
    p.setGender("male");
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

using BodyCompositionDetailsTest = ProfileQuestionScreensTest;
using AboutYourselfTest = ProfileQuestionScreensTest;

TEST_F(BodyCompositionDetailsTest, WithAllThreeDetailsContinueSavesUploadsAndOpensTheGoals) {
  // The way in decides how the goals open: pair leads to pair, initial leads to add.
  for (auto [type, goalsType] : {std::pair{InfoViewType::pair, vantaline::ViewType::pair},
                                 std::pair{InfoViewType::initial, vantaline::ViewType::add}}) {
    SCOPED_TRACE(static_cast<int>(type));
    start(complete);
    auto screen = open(type);
    EXPECT_EQ(cellOf(screen)->heightTitleLabel->text(), "Height *");
    EXPECT_EQ(cellOf(screen)->genderTitleLabel->accessibilityHint,
              vantaline::localized("required_label"));
    auto next = continueButton(screen);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isEnabled()) << "enabled at once with height, birth date and gender";
    // Counted just before the tap, so that uploads made while the app started don't enter the
    // result.
    const size_t before = userPosts();
    ASSERT_TRUE(app().tap(next));
    settleRunLoop(app());
    EXPECT_EQ(userPosts(), before + 1);
    auto goals =
        std::dynamic_pointer_cast<vantaline::GoalsViewController>(app().topViewController());
    ASSERT_TRUE(goals);
    EXPECT_EQ(goals->viewType, goalsType);
    // The goals must get the same device model object, since the pointers are compared.
    EXPECT_EQ(goals->selectedDeviceModel, screen->selectedDeviceModel);
    EXPECT_EQ(storedProfile().gender(), "male");
    // The second pass needs a new app and service, so the fixture is taken down and set up by
    // hand. The last pass leaves it set up, ready for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(BodyCompositionDetailsTest, AMissingGenderShowsOnlyItsMessageAndSavesNothing) {
  start([](UserProfile& p) {
    complete(p);
    p.setGender("");
  });
  auto screen = open(InfoViewType::pair);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_FALSE(continueButton(screen)->isEnabled());
  // Called directly, because the button is disabled while the gender is missing and can't bring
  // the checks about.
  EXPECT_FALSE(screen->validateAndSave());
  EXPECT_TRUE(shown(cell->genderErrorView));
  EXPECT_EQ(message(cell->genderErrorView),
            vantaline::localized("personal_information_select_gender"));
  EXPECT_FALSE(shown(cell->heightErrorView));
  EXPECT_FALSE(shown(cell->dateOfBirthErrorView));
  EXPECT_EQ(storedProfile().gender(), "");

  // A gender tap asks the screen to lay out again: the continue button follows.
  ASSERT_TRUE(app().tap(cell->femaleOptionView));
  // Choosing a gender does two things at once: it takes the message away and enables the button.
  EXPECT_FALSE(shown(cell->genderErrorView));
  EXPECT_TRUE(continueButton(screen)->isEnabled());
}

TEST_F(BodyCompositionDetailsTest, AnOutOfRangeHeightAndAMinorShowBothMessagesAndSaveNothing) {
  start([](UserProfile& p) {
    complete(p);
    // Twelve: a birth year that reads as a minor's whatever date a reader of the picture
    // takes for today (the edges of the age rule are the view model's tests).
    p.setDateOfBirth(birthDateYearsAgo(12));
  });
  auto screen = open(InfoViewType::initial);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell->heightCmsTextField));
  // The field is emptied and then typed into one character at a time. The range starts at the
  // text's end and has length 0, so each call appends, going through the field's editing path as a
  // keyboard would.
  cell->heightCmsTextField->setText("");
  for (char c : std::string("40"))
    cell->heightCmsTextField->replaceCharacters({cell->heightCmsTextField->text().size(), 0},
                                                std::string(1, c));
  // Height and birth date are both filled in, only with values that aren't accepted, so the
  // refusal comes from the checks made on the tap. Both messages must appear together, not the
  // first one alone.
  ASSERT_TRUE(app().tap(continueButton(screen)));
  settleRunLoop(app());
  EXPECT_TRUE(shown(cell->heightErrorView));
  EXPECT_TRUE(shown(cell->dateOfBirthErrorView));
  EXPECT_FALSE(shown(cell->genderErrorView));
  EXPECT_EQ(storedProfile().height(), "180.0") << "nothing is saved";
  EXPECT_EQ(app().topViewController(), screen);
  EXPECT_EQ(userPosts(), 0u);

  // The picture goes to a gallery folder beside the fixtures, and a picture that can't be written
  // fails the test.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "BodyCompositionDetails-two-errors.png");
  EXPECT_TRUE(written) << written.error().description();

  // The continue button ends the list, under the messages: scrolled to the list's end it stands
  // wholly on screen, and takes a tap.
  auto& table = *screen->tableView;
  // If the whole list fitted on the screen, the scrolling below would prove nothing, so this has
  // to hold first.
  ASSERT_GT(table.contentSize().height, table.bounds().height()) << "the messages lengthen it";
  // A strip one point high at the very end of the content is asked for, which brings the list to
  // its end.
  table.scrollRectToVisible(
      platform::ui::Rect(0, table.contentSize().height - 1, table.bounds().width(), 1), false);
  app().settle();
  const auto button = continueButton(screen);
  ASSERT_TRUE(button);
  ASSERT_GT(table.contentOffset().y, 0) << "the list scrolled";
  // With no target view the rectangle is given in the window's coordinates, so it can be compared
  // with the window's bounds.
  const auto inWindow = button->convertRectTo(button->bounds(), nullptr);
  const auto window = app().window()->bounds();
  EXPECT_GE(inWindow.minY(), window.minY());
  EXPECT_LE(inWindow.maxY(), window.maxY()) << "the button's bottom is on screen";
  auto tapped = app().tap(button);
  EXPECT_TRUE(tapped) << tapped.error().description();
}

TEST_F(BodyCompositionDetailsTest, ARefusedUploadAlertsAndStaysWithTheProfileSaved) {
  start([](UserProfile& p) {
    complete(p);
    p.setGender("");
  });
  auto screen = open(InfoViewType::pair);
  // The stored gender is empty at first, so the "male" read back below can only come from this tap
  // and the save that follows it.
  ASSERT_TRUE(app().tap(cellOf(screen)->maleOptionView));
  // The fault is added after the start, so signing in and launching were answered normally and
  // only the upload meets the refusal.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withBody(R"({"success": false})"));
  ASSERT_TRUE(app().tap(continueButton(screen)));
  settleRunLoop(app());
  EXPECT_EQ(app().topViewController(), screen) << "the user stays and may continue again";
  // The activity overlay must be gone, or the screen would stay covered and the user couldn't try
  // again.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(storedProfile().gender(), "male") << "saved before the upload";
  // Saved but not marked as synced: the two are separate, and a refused upload must not set the
  // mark.
  EXPECT_FALSE(storedProfile().isSynced());
}

TEST_F(BodyCompositionDetailsTest, AFullOfflineUserGoesToTheGoalsWithoutARequest) {
  start(
      [](UserProfile& p) {
        complete(p);
        p.setIsFullOffline(true);
      },
      "GB");
  // Checked before anything else, since the test has no meaning unless the app really takes this
  // user for a full-offline one.
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  auto screen = open(InfoViewType::pair);
  // All requests are counted here, not just profile uploads, so a call to any other path would be
  // noticed too.
  const size_t before = standIn_->requestCount();
  ASSERT_TRUE(app().tap(continueButton(screen)));
  settleRunLoop(app());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::GoalsViewController>(app().topViewController()));
  EXPECT_EQ(userPosts(), 0u);
  EXPECT_EQ(standIn_->requestCount(), before);
}

TEST_F(BodyCompositionDetailsTest, ACategoryOtherThanOneLeavesContinueEnabledButIdle) {
  start(complete);
  auto screen = open(InfoViewType::pair, 0);
  // Enabling depends on the three details and not on the category, so the tap goes through but
  // opens nothing and sends nothing.
  ASSERT_TRUE(continueButton(screen)->isEnabled());
  ASSERT_TRUE(app().tap(continueButton(screen)));
  settleRunLoop(app());
  EXPECT_EQ(app().topViewController(), screen);
  EXPECT_EQ(userPosts(), 0u);
}

TEST_F(BodyCompositionDetailsTest, TheCellShowsFeetAndInchesKeepsTypedHeightAndFollowsPicks) {
  start([](UserProfile& p) {
    complete(p);
    p.setHeightUnit("feet");
  });
  auto screen = open(InfoViewType::pair);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  // The screen's own view model, held by reference, so each check below sees what the cell has
  // just written into it.
  auto& model = *screen->personalDetails;
  EXPECT_EQ(cell->heightFeetTextField->text(), model.selectedHeightFeet->display);
  EXPECT_EQ(model.selectedHeightFeet->value, 5);
  EXPECT_EQ(model.selectedHeightInch->value, 11) << "180 cm is 5 ft 10.75 in";
  EXPECT_FALSE(cell->weightTextField) << "no weight controls";
  // The boxes are compared with pieces of the eight-digit date; here the first four digits are the
  // year.
  EXPECT_EQ(cell->yearTextField->text(), birthDateYearsAgo(40).substr(0, 4));
  // The stored date in the boxes' two-digit form, as a date picked on the wheel shows.
  EXPECT_EQ(cell->monthTextField->text(), birthDateYearsAgo(40).substr(4, 2));
  EXPECT_EQ(cell->dateTextField->text(), birthDateYearsAgo(40).substr(6, 2));

  // Typed centimetres survive an age-group pick; a group that the birth date does not give
  // empties the date.
  cell->heightSegmentedControl->setSelectedIndex(2);
  // The index is set in code, so the handler is called by hand to make the cell change over to
  // centimetres.
  cell->onToggleValueChanged(*cell->heightSegmentedControl);
  cell->heightCmsTextField->setText("");
  for (char c : std::string("170,5"))
    cell->heightCmsTextField->replaceCharacters({cell->heightCmsTextField->text().size(), 0},
                                                std::string(1, c));
  EXPECT_DOUBLE_EQ(model.heightValue, 170.5) << "the accepted text, read with its comma";
  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));
  // Forty years don't lie in 26-35, so the group and the date contradict each other. The latest
  // pick wins and the date is emptied in the model and in the boxes.
  ASSERT_TRUE(app().pickRow(cell->ageGroupPickerView, 1));  // "26-35" against 40 years
  EXPECT_EQ(model.ageGroup, "26-35");
  EXPECT_EQ(model.dateOfBirthValue, "");
  EXPECT_EQ(cell->yearTextField->text(), "");
  EXPECT_DOUBLE_EQ(model.heightValue, 170.5) << "the typed height is kept";
  // The spoken label is the chosen group with the drop-down word directly after it, so any space
  // between them has to be part of the localized text.
  EXPECT_EQ(cell->ageGroupValueBackground->accessibilityLabel,
            "26-35" + vantaline::localized("def_dropdown"));

  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));  // closes the picker
  // The gender options are low in the cell, so its bottom is scrolled into view before they are
  // tapped.
  screen->tableView->scrollToRow({0, 0}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  ASSERT_TRUE(app().tap(cell->maleOptionView));
  // The profile started as male, so this second tap is the one that changes the model.
  ASSERT_TRUE(app().tap(cell->femaleOptionView));
  EXPECT_FALSE(model.isGenderMale);
  // Each button is compared with its tag, so the female one must be on and any other off.
  for (const auto& button : cell->genderButtons)
    EXPECT_EQ(button->isSelect,
              button->tag() == PersonalSettingsBodyCompositionTableViewCell::femaleTag);
}

// --- About yourself

TEST_F(AboutYourselfTest, GenderNameAndAgeGroupAreSavedByContinueAndTheGoalFlowEndsTheOpener) {
  start([](UserProfile& p) { p.setName("Sam"); });
  auto screen = platform::ui::Storyboard::named("SetupProfile")
                    ->instantiate<vantaline::TellUsAboutYourSelfViewController>(
                        "TellUsAboutYourSelfViewController");
  ASSERT_TRUE(screen);
  int continued = 0;
  // Set before the push, and counted, so the test can tell both that the opener was called back
  // and when.
  screen->callBackFromSignInView = [&] { ++continued; };
  push(screen);
  EXPECT_EQ(screen->nameTextField->text(), "Sam");
  EXPECT_TRUE(vantaline::UserWatchSettings::find(kEmail)) << "the default records are made on load";

  ASSERT_TRUE(app().tap(screen->femaleOptionView));
  // The last tap wins: the female option was on for a moment and must be off again, with its
  // spoken label changed back as well.
  ASSERT_TRUE(app().tap(screen->maleOptionView));
  for (const auto& button : screen->genderButtons) {
    const bool male = button == screen->genderButtons.front();
    EXPECT_EQ(button->isSelect, male);
    EXPECT_EQ(button->accessibilityLabel,
              vantaline::localized(male ? "def_button_selected" : "def_button_deselected"));
  }
  ASSERT_TRUE(app().tap(screen->ageGroupBGView));
  // Rows count from 0, so row 2 is the third group, "36-45".
  ASSERT_TRUE(app().pickRow(screen->ageGroupPickerView, 2));
  EXPECT_EQ(screen->agaeGroupValueLabel->text(), "36-45");
  ASSERT_TRUE(app().tap(screen->nameTextField));
  // Emptying the name is an answer of its own: Continue must store the empty text over "Sam". A
  // field nobody touched is another matter, as the test of the downloaded name shows.
  screen->nameTextField->setText("");  // the name emptied
  const size_t before = userPosts();
  ASSERT_TRUE(app().tap(screen->continueBtn));
  settleRunLoop(app());
  const UserProfile saved = storedProfile();
  EXPECT_EQ(saved.gender(), "male");
  EXPECT_EQ(saved.name(), "");
  EXPECT_EQ(saved.ageGroup(), "36-45");
  EXPECT_EQ(userPosts(), before + 1) << "the answers are uploaded";

  auto goals = std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(
      app().topViewController());
  ASSERT_TRUE(goals);
  // Continue alone must not call the opener back, because the goals still have to be gone through.
  EXPECT_EQ(continued, 0);
  // The form sits inside the table, so it is scrolled into view and laid out before it is asked
  // for and its button tapped.
  goals->setGoalTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::bottom,
                                       false);
  app().settle();
  auto form = goals->form();
  ASSERT_TRUE(form);
  ASSERT_TRUE(app().tap(form->skipBtn));
  EXPECT_EQ(continued, 1) << "the goal set-up's Skip ends the opener's flow";
}

// A finger on an option's circle chooses the option, as one on its word does.
TEST_F(AboutYourselfTest, TheCircleOfAnOptionChoosesIt) {
  start([](UserProfile& p) { p.setName("Sam"); });
  auto screen = platform::ui::Storyboard::named("SetupProfile")
                    ->instantiate<vantaline::TellUsAboutYourSelfViewController>(
                        "TellUsAboutYourSelfViewController");
  ASSERT_TRUE(screen);
  push(screen);
  ASSERT_EQ(screen->genderButtons.size(), 2u);
  // The second circle is tried first and then the first, so each tap has to change the choice and
  // the second one also has to undo the other.
  for (const size_t chosen : {1u, 0u}) {
    const auto& circle = screen->genderButtons[chosen];
    const auto& option = chosen == 0 ? screen->maleOptionView : screen->femaleOptionView;
    // The circle's middle is converted to the option's own coordinates, because the tap is aimed
    // at the option view and not at the circle.
    const auto centre =
        circle->convertPointTo({circle->bounds().midX(), circle->bounds().midY()}, option.get());
    ASSERT_TRUE(app().tapAt(option, centre));
    // Exactly the tapped circle is on after each tap; two lit circles would fail as much as none.
    for (size_t i = 0; i < screen->genderButtons.size(); ++i)
      EXPECT_EQ(screen->genderButtons[i]->isSelect, i == chosen) << "after the circle " << chosen;
  }
}

TEST_F(AboutYourselfTest, SkipSavesNothingAndAStoredGenderAloneStillUploads) {
  start([](UserProfile& p) {
    p.setName("Sam");
    p.setGender("female");
    p.setIsSynced(true);
  });
  // Each call makes a new screen on a new navigation, so the second visit carries nothing over
  // from the choice made on the first.
  auto open = [&] {
    auto screen = platform::ui::Storyboard::named("SetupProfile")
                      ->instantiate<vantaline::TellUsAboutYourSelfViewController>(
                          "TellUsAboutYourSelfViewController");
    push(screen);
    return screen;
  };
  auto skipped = open();
  // A choice that differs from the stored "female" is made before Skip. Without it, an unchanged
  // profile would not show that Skip throws the answer away.
  ASSERT_TRUE(app().tap(skipped->maleOptionView));
  const size_t before = userPosts();
  ASSERT_TRUE(app().tap(skipped->skipBtn));
  settleRunLoop(app());
  EXPECT_EQ(storedProfile().gender(), "female") << "Skip saves nothing";
  EXPECT_TRUE(storedProfile().isSynced());
  EXPECT_EQ(userPosts(), before);
  // Skip still goes forward to the goals; only the saving and the upload are left out.
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SetupHealthGoalViewController>(
      app().topViewController()));

  auto untouched = open();
  ASSERT_TRUE(app().tap(untouched->continueBtn));
  settleRunLoop(app());
  EXPECT_EQ(storedProfile().gender(), "female");
  // The count from before Skip is still the right base, since Skip was just shown to send nothing.
  EXPECT_EQ(userPosts(), before + 1) << "a stored gender counts as an answer";
}

// The user's name arrives from the cloud (given on another phone) while the questions are open:
// Continue without touching the name keeps it, on the phone and at the service.
TEST_F(AboutYourselfTest, ANameDownloadedWhileTheQuestionsAreOpenIsKeptByContinue) {
  start([](UserProfile& p) { p.setIsSynced(true); });
  // The name is given at the service after the app has started, and the stored profile on the
  // phone has none yet.
  standIn_->updateProfile(kEmail, Dictionary{{"name", "Ada"}, {"country", "US"}});
  auto screen = platform::ui::Storyboard::named("SetupProfile")
                    ->instantiate<vantaline::TellUsAboutYourSelfViewController>(
                        "TellUsAboutYourSelfViewController");
  ASSERT_TRUE(screen);
  push(screen);
  // The field was filled before the download, so it stays empty while the database gets the name
  // below.
  EXPECT_EQ(screen->nameTextField->text(), "");

  vantaline::SynchronizationManager::shared().syncProfile();
  settleRunLoop(app());
  // This sets up the conflict: the database now says "Ada" and the untouched field on screen is
  // empty. Continue must not write that empty text back.
  ASSERT_EQ(storedProfile().name(), "Ada");

  ASSERT_TRUE(app().tap(screen->femaleOptionView));
  ASSERT_TRUE(app().tap(screen->continueBtn));
  settleRunLoop(app());
  const UserProfile saved = storedProfile();
  EXPECT_EQ(saved.name(), "Ada");
  EXPECT_EQ(saved.gender(), "female");
  // The service is checked too, since an upload with an empty name would wipe it there even if the
  // phone had kept it.
  const Dictionary atService = standIn_->profile(kEmail);
  EXPECT_EQ(atService["name"].stringOr(""), "Ada");
  EXPECT_EQ(atService["gender"].stringOr(""), "female");
}

// On a tablet the questions stand in a centred column two thirds of the screen wide, as the other
// forms there, and read from the leading side: in English the column, each option's circle before
// its word, Male before Female and the age group's value start at the left with the arrow at the
// right; in Arabic all of it mirrored.
class AboutYourselfOnTabletTest : public ProfileQuestionScreensTest {
 protected:
  // The test framework builds the fixture object before it calls SetUp, so the device is chosen in
  // time for the app's window.
  AboutYourselfOnTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(AboutYourselfOnTabletTest, TheQuestionsStandInACentredColumnAndReadFromTheLeadingSide) {
  start([](UserProfile& p) { p.setName("Sam"); });
  for (const char* language : {"en", "ar"}) {
    SCOPED_TRACE(language);
    const bool rtl = std::string(language) == "ar";
    // Language and direction are set before the screen is made, so its views are loaded and laid
    // out under them.
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    vantaline::RegionSettingsManager::applyLayoutDirection();
    auto screen = platform::ui::Storyboard::named("SetupProfile")
                      ->instantiate<vantaline::TellUsAboutYourSelfViewController>(
                          "TellUsAboutYourSelfViewController");
    ASSERT_TRUE(screen);
    push(screen);
    const auto root = screen->view();
    const double width = root->bounds().width();
    // Makes sure the tablet profile took effect; the column's measures below would mean nothing on
    // a narrow phone.
    ASSERT_GT(width, 700) << "a tablet";
    // The column takes 0.67 of the width and the rest is split between both sides: a width of 1000
    // gives margins of 165.
    const double margin = width * (1 - 0.67) / 2;
    // Every position is turned into the root view's coordinates, so views with different parents
    // can be compared directly.
    auto place = [&](const std::shared_ptr<platform::ui::View>& v) {
      return v->convertRectTo(v->bounds(), root.get());
    };
    // Where a label's text is drawn, on the screen.
    auto ink = [&](const std::shared_ptr<platform::ui::Label>& label) {
      const auto drawn = label->drawnTextRect();
      return label->convertRectTo(drawn, root.get());
    };
    for (const std::shared_ptr<platform::ui::View>& row :
         {std::shared_ptr<platform::ui::View>(screen->nameTextField), screen->ageGroupBGView,
          std::shared_ptr<platform::ui::View>(screen->continueBtn)}) {
      // Both edges are checked, so a row of the right width that isn't centred fails too. These
      // rows look the same in either direction, so no case for Arabic is needed.
      EXPECT_NEAR(place(row).minX(), margin, 0.5);
      EXPECT_NEAR(place(row).maxX(), width - margin, 0.5);
    }
    // The title and the questions start at the leading margin.
    for (const auto& label : {std::shared_ptr<platform::ui::Label>(screen->tellUsAboutLabel),
                              std::shared_ptr<platform::ui::Label>(screen->genderLabel),
                              std::shared_ptr<platform::ui::Label>(screen->ageGroupLabel)}) {
      SCOPED_TRACE(label->text());
      // The drawn text is measured and not the label's frame, because a frame can span the whole
      // column while its text stands at the wrong side.
      if (rtl)
        EXPECT_NEAR(ink(label).maxX(), width - margin, 1);
      else
        EXPECT_NEAR(ink(label).minX(), margin, 1);
    }
    // Each circle stands beside its own word, on the leading side, and Male comes first.
    ASSERT_EQ(screen->genderButtons.size(), 2u);
    for (const auto& [circle, word] :
         {std::pair{screen->genderButtons[0],
                    std::shared_ptr<platform::ui::Label>(screen->maleLabel)},
          std::pair{screen->genderButtons[1],
                    std::shared_ptr<platform::ui::Label>(screen->femaleLabel)}}) {
      SCOPED_TRACE(word->text());
      // The circle is measured by its frame and the word by its drawn text, so the gap is the one
      // a reader sees. It must lie between 0 and 12 points: no overlap, and near enough to belong
      // together.
      const auto dot = place(circle);
      const auto text = ink(word);
      if (rtl) {
        EXPECT_GE(dot.minX(), text.maxX());
        EXPECT_LE(dot.minX() - text.maxX(), 12);
      } else {
        EXPECT_LE(dot.maxX(), text.minX());
        EXPECT_LE(text.minX() - dot.maxX(), 12);
      }
    }
    const auto male = place(screen->maleOptionView);
    const auto female = place(screen->femaleOptionView);
    // Male stands at the leading margin and Female after it: in English Male ends before Female
    // begins, in Arabic Female lies wholly to the left of Male.
    if (rtl) {
      EXPECT_NEAR(male.maxX(), width - margin, 0.5);
      EXPECT_LE(female.maxX(), male.minX());
    } else {
      EXPECT_NEAR(male.minX(), margin, 0.5);
      EXPECT_LE(male.maxX(), female.minX());
    }
    // The drop-down arrow at the trailing end of the age group's box.
    const auto box = place(screen->ageGroupBGView);
    // The arrow stands 12 points inside the box at the trailing end, which is the left in Arabic,
    // and the value must not run into it on either side.
    const auto arrow = place(screen->ageGroupArrow);
    if (rtl)
      EXPECT_NEAR(arrow.minX(), box.minX() + 12, 0.5);
    else
      EXPECT_NEAR(arrow.maxX(), box.maxX() - 12, 0.5);
    const auto value = place(screen->agaeGroupValueLabel);
    EXPECT_TRUE(rtl ? value.minX() >= arrow.maxX() : value.maxX() <= arrow.minX());
    // "Select" stands as far inside its box as the typed name inside its field.
    const double inset = screen->nameTextField->textRect().minX();
    EXPECT_GT(inset, 0) << "the name's field is framed";
    if (rtl)
      EXPECT_NEAR(box.maxX() - value.maxX(), inset, 0.5);
    else
      EXPECT_NEAR(value.minX() - box.minX(), inset, 0.5);
    // Each question stands clear above its field, not on its edge (the deep letters of an Arabic
    // question reach the foot of its 26-point line, 8 points over the field).
    for (const auto& [question, field] :
         {std::pair{std::shared_ptr<platform::ui::Label>(screen->nameLabel),
                    std::shared_ptr<platform::ui::View>(screen->nameTextField)},
          std::pair{std::shared_ptr<platform::ui::Label>(screen->ageGroupLabel),
                    screen->ageGroupBGView}}) {
      SCOPED_TRACE(question->text());
      // Frame against drawn text again: with the 8 points described above, a limit of 7 leaves one
      // point of slack.
      EXPECT_GE(place(field).minY() - ink(question).maxY(), 7);
    }

    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    // The language is part of the name, so the Arabic picture doesn't replace the English one.
    auto written =
        platform::ui::snapshot(folder / ("AboutYourself-tablet-" + std::string(language) + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
}

// After an upload the web service refused, the alert's OK and a second tap on continue send the
// same details and open the goals, the profile then marked as synced.
TEST_F(BodyCompositionDetailsTest, AfterARefusedUploadContinueAgainSendsTheDetailsAndGoesOn) {
  // The unit is feet although the stored height is "180.0" centimetres: the cell shows 5 ft 11 in,
  // and the upload checked at the end must still carry the stored number, not one worked back from
  // the rounded feet and inches.
  start([](UserProfile& p) {
    complete(p);
    p.setGender("");
    p.setHeightUnit("feet");
  });
  auto screen = open(InfoViewType::pair);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->heightFeetTextField->text(), "5 ft");
  EXPECT_EQ(cell->heightInchTextField->text(), "11 in");
  EXPECT_FALSE(continueButton(screen)->isEnabled()) << "no gender yet";
  ASSERT_TRUE(app().tap(cell->maleOptionView));
  EXPECT_TRUE(continueButton(screen)->isEnabled());

  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withBody(R"({"success": false})"));
  ASSERT_TRUE(app().tap(continueButton(screen)));
  settleRunLoop(app());
  auto alert = shownAlert();
  // Both the alert and its label are checked before the text is read through them.
  ASSERT_TRUE(alert && alert->messageLabel);
  EXPECT_EQ(alert->messageLabel->text(), "Something went wrong. Please try again later.");
  ASSERT_TRUE(app().tap(alert->positiveButton));
  settleRunLoop(app());
  // Closing the alert must leave the same screen on top, or there would be no button for the
  // second try.
  EXPECT_EQ(app().topViewController(), screen);

  // The service has to answer normally again before the second tap, so that this upload can be
  // accepted.
  standIn_->clearFaults();
  auto again = app().tap(continueButton(screen));
  ASSERT_TRUE(again) << again.error().description();
  settleRunLoop(app());
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::GoalsViewController>(app().topViewController()));
  // The mark that a refused upload leaves unset is set once the service has accepted the details.
  EXPECT_TRUE(storedProfile().isSynced());
  std::optional<platform::Value> sent;
  // Each match replaces the one before, so `sent` ends as the body of the latest post answered
  // with status 200. Bodies that don't parse as JSON are passed over.
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.path == "/user" && entry.status == 200)
      if (auto body = platform::Json::parse(entry.body))
        sent = *body;
  ASSERT_TRUE(sent) << "the second upload reached the web service";
  // The unit travels as a preference beside the height, so "180.0" together with "feet" is the
  // expected pair and not a contradiction.
  const std::pair<std::string, std::string> fields[] = {{"height", "180.0"},
                                                        {"heightPrefUnit", "feet"},
                                                        {"gender", "male"},
                                                        {"dateOfBirth", birthDateYearsAgo(40)}};
  for (const auto& [key, value] : fields)
    EXPECT_EQ((*sent)[key].stringValue(), value) << key;
}
}  // namespace
}  // namespace apptest::profilequestionscreenstest
