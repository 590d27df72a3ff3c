// The manual weight entry opened from the launched app's weight card: the typing rule per unit,
// Save's state, the date checks, the range messages (also with a decimal comma), the record a
// save stores (stones, pounds, BMI, two saves of one minute), the reminders' notice and the
// delegate after the dismissal, a date that does not read back, and a picture with an error.
#include <gtest/gtest.h>

#include "dashboard/DashboardViewController.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screen/BaseNavigationController.h"
#include "tests/LanguageTestSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/weight/AddWeightViewController.h"
#include "vitals/weight/WeightDataManager.h"

namespace apptest {
namespace {

using namespace vantaline;

// Drives the weight entry screen as a person would and checks what it shows and what it stores.
// open() saves a profile with the unit and height under test, presents the screen from a dashboard
// and leaves it in screen_; type() then feeds a field key by key, and stored() reads the saved
// readings back. The dashboard is kept between calls of open(), so a test that opens the screen
// repeatedly has to close it in between. The reminders' notification is collected in reminders_
// from SetUp until TearDown.
class AddWeightEntryTest : public WeightDashboardAppTest {
 protected:
  void SetUp() override {
    WeightDashboardAppTest::SetUp();
    // The observer's lambda holds this fixture, so the token is kept and TearDown removes the
    // observer before the fixture goes away.
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        "reminderSyncActionCancel", [this](const platform::Notification& n) {
          reminders_.push_back(n.userInfo["savedAnyNewReading"].boolValue());
        });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(token_);
    // Region and language are settings of the whole process. Resetting them here also covers a
    // test that stops early at a failed assertion.
    platform::Locale::setCurrent(std::nullopt);
    speakArabic(false);
    screen_.reset();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  static void useProfile(const std::string& unit, const std::string& height) {
    UserProfile profile;
    profile.setEmailAddress(UserProfileManager::currentUserEmail());
    profile.setWeightUnit(unit);
    profile.setHeight(height);
    store(profile);
  }
  // The dashboard's add button opens the screen.
  void open(const std::string& unit, const std::string& height = "170") {
    useProfile(unit, height);
    // Only the first call builds the dashboard; later calls change the profile alone. A test that
    // needs a newly built one resets dashboard_ first.
    if (!dashboard_) {
      dashboard_ = std::make_shared<DashboardViewController>();
      dashboard_->currentTileIndex = DashboardViewController::weightTile;
      app().show(BaseNavigationController::make(dashboard_));
      app().settle();
    }
    dashboard_->showAddWeight(std::nullopt);
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        dashboard_->presentedViewController());
    // The ASSERT macros need a function that returns nothing, which is why open() hands the screen
    // over through screen_ and not as a result.
    ASSERT_TRUE(navigation);
    screen_ = std::dynamic_pointer_cast<AddWeightViewController>(navigation->viewControllers()[0]);
    ASSERT_TRUE(screen_) << "the storyboard's scene is the entry screen";
  }
  void close() {
    dashboard_->dismiss(false);
    app().settle();
  }
  // Types into the field keystroke by keystroke; what it shows after.
  std::string type(const std::shared_ptr<platform::ui::TextField>& field, const std::string& text) {
    // Clears a prefilled value, so the result depends on the typed characters alone.
    field->setText("");
    (void)app().type(field, text);
    return field->text();
  }
  std::vector<Weight> stored() {
    return WeightDataManager::shared().fetchPositiveReadings(true, false, false);
  }
  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<AddWeightViewController> screen_;
  std::vector<bool> reminders_;
  platform::NotificationCenter::Token token_;
};

TEST_F(AddWeightEntryTest, TypingFollowsTheUnitsDecimalsAndSevenCharacters) {
  struct Case {
    const char* unit;
    const char* typed;
    const char* shown;
  };
  // A refused key leaves the text as it was. Kilograms take two decimals, so the last 5 of 72.355
  // is dropped; pounds and stones take one, so 160.55 stays at 160.5. Without a decimal point the
  // sixth digit is refused, while 12345.6 fills all seven characters.
  const std::vector<Case> cases = {
      {"kg", "72.35", "72.35"},  {"kg", "72.355", "72.35"},  {"kg", "123456", "12345"},
      {"lbs", "160.5", "160.5"}, {"lbs", "160.55", "160.5"}, {"lbs", "123456", "12345"},
      {"st", "160.5", "160.5"},  {"st", "160.55", "160.5"},  {"kg", "12345.6", "12345.6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.typed);
    open(c.unit);
    EXPECT_FALSE(screen_->isSaveEnabled()) << "empty weight";
    EXPECT_EQ(type(screen_->weightTextfield, c.typed), c.shown);
    // Save needs only a typed value: 12345 kg enables it although it is far out of range, because
    // the range is checked when saving.
    EXPECT_TRUE(screen_->isSaveEnabled());
    const auto& shown = screen_->navigationController()->navigationBar()->rightButtons();
    ASSERT_EQ(shown.size(), 1u) << "the bar shows Save";
    EXPECT_TRUE(shown[0]->isEnabled());
    close();
  }
}

TEST_F(AddWeightEntryTest, DatesOfTheWrongLengthOrInTheFutureAreRefused) {
  open("kg");
  // A valid weight, so that only the date can make validateInputs() fail below.
  type(screen_->weightTextfield, "72.5");
  const std::string again = localized("add_reading_re_enter_date_validation_message");
  // Formats with the region and locale the date field itself uses, so the texts are right wherever
  // the test runs.
  auto entry = [](double seconds) {
    return DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(),
                                         userLocaleIdentifier())
        ->string(platform::Date(seconds));
  };
  const std::string today = entry(kNow);
  // The first text is cut to nine characters, the second has one digit too many, and the third is
  // well formed but lies one day ahead.
  for (const std::string& date :
       std::vector<std::string>{today.substr(0, 9), today + "5", entry(kNow + kDay)}) {
    SCOPED_TRACE(date);
    screen_->dateTextfield->setText(date);
    EXPECT_FALSE(screen_->validateInputs());
    EXPECT_FALSE(screen_->dateErrorView->isHidden());
    EXPECT_EQ(screen_->dateErrorView->errorLabel->text(), again);
  }
  // An empty date gets a message of its own, not the one asking to enter the date again.
  screen_->dateTextfield->setText("");
  EXPECT_FALSE(screen_->validateInputs());
  EXPECT_EQ(screen_->dateErrorView->errorLabel->text(),
            localized("add_reading_enter_date_validation_message"));
  // A correct date on the same screen must also hide the error left by the earlier attempts.
  screen_->dateTextfield->setText(today);
  EXPECT_TRUE(screen_->validateInputs());
  EXPECT_TRUE(screen_->dateErrorView->isHidden());
}

TEST_F(AddWeightEntryTest, RangeMessagesInEachUnitAndWithADecimalComma) {
  // 50 to 440 lb in kilograms, rounded inwards to what the field shows; those are the limits the
  // check takes too.
  const std::string low = Utilities::formatted(localized("def_weight_kg_error"), {"22.7", "199.5"});
  EXPECT_EQ(AddWeightViewModel::validateWeight("kg", 20), low);
  // The check returns a message for a refused weight and nothing for an accepted one, so
  // EXPECT_FALSE means the weight is allowed.
  EXPECT_FALSE(AddWeightViewModel::validateWeight("kg", 22.7));
  // 50 lb is 22.68 kg, yet it is refused because the limit is the rounded 22.7. In the same way
  // 440 lb is 199.58 kg and lies above the limit of 199.5.
  EXPECT_TRUE(AddWeightViewModel::validateWeight("kg", 22.68));
  EXPECT_FALSE(AddWeightViewModel::validateWeight("kg", 199.5));
  EXPECT_TRUE(AddWeightViewModel::validateWeight("kg", 199.58));
  // For stones the check takes the total in pounds: 145 is 10 st 5 lb, that is 10 x 14 + 5.
  EXPECT_FALSE(AddWeightViewModel::validateWeight("st", 145));
  EXPECT_TRUE(AddWeightViewModel::validateWeight("lbs", 49.9));
  EXPECT_FALSE(AddWeightViewModel::validateWeight("lbs", 50));
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(*AddWeightViewModel::validateWeight("kg", 20),
            Utilities::formatted(localized("def_weight_kg_error"), {"22,7", "199,5"}));
  useProfile("kg", "170");
  dashboard_ = std::make_shared<DashboardViewController>();
  app().show(BaseNavigationController::make(dashboard_));
  app().settle();
  // open() never passes a weight, so the dashboard is driven directly here. The number is in the
  // profile's unit, kilograms in this case, and appears with the region's decimal comma.
  dashboard_->showAddWeight(72.5);
  app().settle();
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      dashboard_->presentedViewController());
  ASSERT_TRUE(navigation);
  auto screen =
      std::dynamic_pointer_cast<AddWeightViewController>(navigation->viewControllers()[0]);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->weightTextfield->text(), "72,5");
  EXPECT_TRUE(screen->isSaveEnabled());
  type(screen->weightTextfield, "20");
  screen->saveAction();
  app().settle();
  EXPECT_EQ(screen->weightErrorView->errorLabel->text(),
            Utilities::formatted(localized("def_weight_kg_error"), {"22,7", "199,5"}));
  EXPECT_TRUE(drawToGallery(*screen->view(), "add-weight-error-german-region"));
  // 20 kg is under the lower limit, so the save must end at the message and leave the database
  // untouched.
  EXPECT_TRUE(stored().empty());
}

TEST_F(AddWeightEntryTest, SavesStoreTheReadingTellTheRemindersAndThenTheDashboard) {
  // An empty pounds text means the second field is not used, and a profile without a height gives
  // a BMI of -1. For 10 st 5 lb the total is 145 lb, which is 65.77 kg; divided by 1.70 squared
  // (2.89) that gives a BMI of 22.76. Both values are expected at two decimals.
  struct Case {
    const char* unit;
    const char* height;
    const char* weight;
    const char* pounds;
    double kilograms;
    double bmi;
    const char* shownUnit;
  };
  // A unit text the profile should not hold reads kilograms, as on the other weight screens.
  const std::vector<Case> cases = {
      {"st", "170", "10", "5", 65.77, 22.76, "st"},
      {"lbs", "", "150", "", 68.04, -1, "lbs"},
      {"", "", "70", "", 70, -1, "kg"},
      {"KG", "", "70.5", "", 70.5, -1, "kg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    open(c.unit, c.height);
    EXPECT_EQ(screen_->addWeightTitleLabel->text(),
              Utilities::formatted(localized("weight_add_weight_label") + ":", {c.shownUnit}));
    type(screen_->weightTextfield, c.weight);
    if (*c.pounds)
      type(screen_->weightSecondaryTextField, c.pounds);
    // Readings and haptics pile up over the cases, so each case compares with the counts taken
    // just before its save.
    const size_t before = stored().size();
    const size_t haptics = platform::ui::NotificationFeedbackGenerator::played().size();
    reminders_.clear();
    screen_->saveAction();
    // The notification is due 0.6 s after the save: at 0.3 s it must not have come, at 1.3 s it
    // must have.
    app().advance(0.3);
    EXPECT_TRUE(reminders_.empty()) << "0.6 s later";
    app().advance(1);
    // Comparing the whole list proves both that one notification came and that it reported a new
    // reading.
    EXPECT_EQ(reminders_, std::vector<bool>{true});
    EXPECT_FALSE(dashboard_->presentedViewController());
    EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played().size(), haptics + 1);
    const auto readings = stored();
    ASSERT_EQ(readings.size(), before + 1);
    // Takes the new reading from the end, which relies on stored() listing the oldest first.
    const Weight& reading = readings.back();
    EXPECT_NEAR(reading.measurement(), c.kilograms, 1e-4);
    EXPECT_DOUBLE_EQ(reading.bmi(), c.bmi);
    EXPECT_TRUE(reading.isManual());
  }
  // Two saves within one minute differ by the saving moment's seconds.
  const auto first = stored();
  EXPECT_NE(first[0].startDate(), first[1].startDate());
}

// The weight field's label names the unit as the weight cards write it, in the app's language:
// an Arabic label reads "كغ", not the profile's Latin code.
TEST_F(AddWeightEntryTest, TheWeightLabelNamesTheUnitInTheAppsLanguage) {
  struct Case {
    bool arabic;
    const char* unit;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {false, "kg", "Weight (kg):"},
      {false, "lbs", "Weight (lbs):"},
      {false, "st", "Weight (st):"},
      {true, "kg", "\u0627\u0644\u0648\u0632\u0646 (\u0643\u063a):"},
      {true, "lbs", "\u0627\u0644\u0648\u0632\u0646 (\u0631\u0637\u0644):"},
      {true, "st", "\u0627\u0644\u0648\u0632\u0646 (\u0633\u062a\u0648\u0646):"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arabic ? "Arabic " : "English ") + c.unit);
    // The language is set before the screen is built, because the label takes its text from it.
    speakArabic(c.arabic);
    open(c.unit);
    EXPECT_EQ(screen_->addWeightTitleLabel->text(), c.shown);
    close();
    // Without this, open() would go on using the dashboard built in the previous case's language.
    dashboard_.reset();
  }
}

TEST_F(AddWeightEntryTest, ADateThatDoesNotReadBackStoresNothing) {
  open("kg");
  AddWeightViewModel model;
  EXPECT_FALSE(model.makeWeight("not a date", "10:00", 70));
  EXPECT_FALSE(model.saveWeight("not a date", "10:00", 70));
  // The counterpart to the refusals above: with a readable date and the screen's own time the same
  // weight gives a record, so it was the date text that failed.
  EXPECT_TRUE(model.makeWeight(numericDateString(platform::Date::now(), "en", false),
                               screen_->selectedTime, 70));
  // Date and weight stay valid, so the unreadable time alone makes the save fail. The screen then
  // shows the general message under the weight and stays open.
  screen_->selectedTime = "nonsense";
  type(screen_->weightTextfield, "70");
  screen_->saveAction();
  app().settle();
  EXPECT_TRUE(dashboard_->presentedViewController()) << "the screen stays";
  EXPECT_EQ(screen_->weightErrorView->errorLabel->text(), localized("add_weight_error_message"));
  EXPECT_TRUE(stored().empty());
}

// The latest weight prefills the stones fields as the dashboard shows it: pounds that round up to
// 14 are carried into a stone, never shown as "11" and "14".
TEST_F(AddWeightEntryTest, APrefilledStoneWeightCarriesFourteenPoundsIntoAStone) {
  struct Case {
    double pounds;
    const char* stones;
    const char* left;
  };
  // Whole stones are the pounds divided by 14, and the rest goes into the second field: 440 is 31
  // x 14 + 6, and 153.9 is 10 x 14 + 13.9, just short of the eleventh stone.
  const std::vector<Case> cases = {
      {168.0, "12", "0"},    {224.0, "16", "0"}, {154.0, "11", "0"},
      {153.9, "10", "13.9"}, {50.0, "3", "8"},   {440.0, "31", "6"},
  };
  useProfile("st", "170");
  dashboard_ = std::make_shared<DashboardViewController>();
  app().show(BaseNavigationController::make(dashboard_));
  app().settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pounds);
    dashboard_->showAddWeight(c.pounds);
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        dashboard_->presentedViewController());
    ASSERT_TRUE(navigation);
    screen_ = std::dynamic_pointer_cast<AddWeightViewController>(navigation->viewControllers()[0]);
    ASSERT_TRUE(screen_);
    EXPECT_EQ(screen_->weightTextfield->text(), c.stones);
    EXPECT_EQ(screen_->weightSecondaryTextField->text(), c.left);
    close();
  }
  // Saved as shown, the prefilled 12 st is the 168 lb it came from.
  dashboard_->showAddWeight(168.0);
  app().settle();
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      dashboard_->presentedViewController());
  ASSERT_TRUE(navigation);
  screen_ = std::dynamic_pointer_cast<AddWeightViewController>(navigation->viewControllers()[0]);
  ASSERT_TRUE(screen_);
  EXPECT_TRUE(drawToGallery(*screen_->view(), "add-weight-stone-prefill"));
  screen_->saveAction();
  app().settle();
  const auto readings = stored();
  // The screens opened in the loop were closed without saving, so this save is the only reading.
  ASSERT_EQ(readings.size(), 1u);
  // 168 lb is 76.2035 kg, stored at two decimals as 76.20.
  EXPECT_NEAR(readings[0].measurement(), 76.20, 1e-4);
}

}  // namespace
}  // namespace apptest
