// The medical conditions screen in the app as `vantaline` starts it (composition root, web-service
// stand-in on loopback, virtual clock): the Yes/No rows, the blood-pressure and cholesterol numbers
// with their messages, a condition the user adds and deletes again, and the save that the profile
// sync uploads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "account/MedicalConditionsViewController.h"
#include "data/DataManager.h"
#include "data/UserMedicalConditions.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/SegmentOutlineSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest::medicalconditionsscreentest {
namespace {

using vantaline::MedicalConditionEntriesTableCell;
using vantaline::MedicalConditionsTableCell;
using vantaline::MedicalConditionsViewController;
using vantaline::UserMedicalConditions;

// Every record in these tests hangs on this address: the sign-in, the profile SetUp stores, the
// lookup in stored() and the saveLocal call that puts a record back. They must agree, or the
// screen and the assertions would look at different users.
constexpr const char* kEmail = "conditions.user@example.com";

class MedicalConditionsScreenTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kEmail, "Cond#Pass-31");
    markUserSignedIn(kEmail);
    selectCountry("US");
    vantaline::registerApplicationClassesAndRecords();
    // A fatal failure here leaves SetUp before the launch. GoogleTest then skips the test body but
    // still runs TearDown, which therefore has to work on a half-finished setup.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    store(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // Puts a new screen on top of an empty root controller, so that a successful save or Back has
  // something to return to and tests can tell "left" from "stayed" by the top view controller.
  // Each call builds a new navigation stack and replaces navigation_, so a second call shows what
  // a freshly opened screen reads from the store.
  std::shared_ptr<MedicalConditionsViewController> open() {
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<MedicalConditionsViewController>(
            "MedicalConditionsViewController");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so don't compile
    // in a function that returns the screen.
    EXPECT_TRUE(screen);
    navigation_ =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation_);
    navigation_->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // The position in the view model's list is also the row in section 0 of the table. Adding or
  // deleting a condition can shift it, so callers look a row up by key each time and keep no
  // index. Gives -1 for a key that isn't shown, which the deletion test relies on.
  static int rowOf(const MedicalConditionsViewController& screen, const std::string& key) {
    const auto& entries = screen.viewModel->medicalContionsToShow;
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].get("key").stringOr("") == key)
        return static_cast<int>(i);
    return -1;
  }
  // Finds the row's cell as the type the caller expects. The cast gives null when the row is drawn
  // by the other cell class, for example "bloodpressure" asked for as MedicalConditionsTableCell,
  // so the caller has to name the right class and check the result.
  template <class Cell>
  std::shared_ptr<Cell> cellFor(const std::shared_ptr<MedicalConditionsViewController>& screen,
                                const std::string& key) {
    const int row = rowOf(*screen, key);
    EXPECT_GE(row, 0) << key;
    // The row is brought into view and the layout settled before its cell is asked for, so that
    // the cell returned is on screen and later taps on its controls can land.
    screen->medicalConditionsTableView->scrollToRow(
        {0, row}, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(
        screen->medicalConditionsTableView->cellForRow({0, row}));
  }
  // Taps Yes (1) or No (2) on the row's toggle.
  void answer(const std::shared_ptr<vantaline::CustomSegmentedControl>& control, int index) {
    // Answers count from 1 while the button list counts from 0: 1 taps buttons[0], 2 taps
    // buttons[1]. Index 0, which selectedIndex() reports for an unanswered row, can't be passed
    // here. A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(app().tap(control->buttons[static_cast<size_t>(index - 1)]));
    app().settle();
  }
  // Types both numbers of a value row and ends the editing, as the user does.
  void enterNumbers(const std::shared_ptr<MedicalConditionsViewController>& screen,
                    const std::string& key,
                    const std::string& first,
                    const std::string& second) {
    // Tag 1 is the left-hand argument and goes to titleTextField, tag 2 goes to subtitleTextField.
    // The cell is fetched again for the second number because editing has ended and the table has
    // settled in between, so the first pointer need not be the row's cell any more.
    for (auto [tag, text] : {std::pair{1, first}, std::pair{2, second}}) {
      auto cell = cellFor<MedicalConditionEntriesTableCell>(screen, key);
      ASSERT_TRUE(cell);
      auto field = tag == 1 ? cell->titleTextField : cell->subtitleTextField;
      ASSERT_TRUE(app().tap(field));
      field->setText("");
      // Characters go in singly at the end of the text, as an empty range at the current length,
      // so that the field's check sees each keystroke: "200" is offered as "2", "20" and "200". A
      // refused key is simply not in the field afterwards. Counting this way suits digits, which
      // take one byte each.
      for (char c : text)
        field->replaceCharacters({field->text().size(), 0}, std::string(1, c));
      screen->view()->endEditing(true);
      app().settle();
    }
  }
  // Reads the saved record, not the view model's working copy, so it shows what a save or a
  // deletion has really written. Empty until the user's first save, since SetUp stores a profile
  // but no conditions.
  static std::optional<UserMedicalConditions> stored() {
    return UserMedicalConditions::find(kEmail);
  }
  // Tells three states apart: true with *value set for an answered condition, and false for one
  // the record doesn't hold, that is, unanswered. In the last case *value keeps what the caller
  // put in, so callers check the return value as well.
  static bool conditionValue(const UserMedicalConditions& record,
                             const std::string& key,
                             bool* value) {
    for (const auto& [name, yes] : vantaline::MedicalConditionsViewModel::conditions(record))
      if (name == key) {
        *value = yes;
        return true;
      }
    return false;
  }
  // Looks at whether the error view is shown before reading its label, so a text left over in a
  // hidden view counts as no message.
  std::string errorText(const std::shared_ptr<MedicalConditionsViewController>& screen,
                        const std::string& key) {
    auto cell = cellFor<MedicalConditionEntriesTableCell>(screen, key);
    return cell && !cell->errorView->isHidden() ? cell->errorView->errorLabel->text() : "";
  }
  // A missing bar button counts as disabled too, so a true result proves both that Save is there
  // and that it can be used.
  bool saveEnabled(const std::shared_ptr<MedicalConditionsViewController>& screen) {
    auto item = screen->navigationItem().rightBarButtonItem();
    return item && item->isEnabled;
  }

  // Keeps a journal of the requests it received. Tests note the journal's length before an action
  // and search from there on, because sign-in and launch may already have left entries.
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  // The stack of the latest open(). Held by the fixture so that a test can still ask for the top
  // controller after the screen has been popped.
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

// Goes through one refused and one accepted save on the same screen. The first field is the HDL
// number and the second the total, as the stored 999 and 1 show; with 0 and 200 the 0 is enough to
// refuse the save.
TEST_F(MedicalConditionsScreenTest, CholesterolNumbersAreCheckedOnSaveAndTheSyncCarriesTheRecord) {
  auto screen = open();
  EXPECT_FALSE(saveEnabled(screen));
  auto cell = cellFor<MedicalConditionEntriesTableCell>(screen, "cholesterol");
  ASSERT_TRUE(cell);
  answer(cell->itemSegmentedControl, 1);
  EXPECT_TRUE(saveEnabled(screen)) << "first use: any toggle enables Save";
  // Compares the last event recorded, so it has to come before the numbers are typed and the save
  // is tried, either of which could add events of its own.
  EXPECT_EQ(eventNames().back(), "MEDICAL_CONDITIONS_MEDICAL_CONDITIONS_OPTION_13_TITLE_YES");
  enterNumbers(screen, "cholesterol", "0", "200");
  screen->saveAction();
  app().settle();
  EXPECT_EQ(errorText(screen, "cholesterol"),
            vantaline::localized("medical_condition_invalid_cholesterol_error_message"));
  EXPECT_FALSE(stored()) << "nothing is stored";
  EXPECT_EQ(navigation_->topViewController(), screen);

  // "1000" cannot be typed; "999" and "1" pass.
  auto again = cellFor<MedicalConditionEntriesTableCell>(screen, "cholesterol");
  ASSERT_TRUE(app().tap(again->titleTextField));
  // The text is set directly to the three digits that still fit; the fourth is then offered as a
  // keystroke, and the false result is the field's refusal.
  again->titleTextField->setText("100");
  EXPECT_FALSE(again->titleTextField->replaceCharacters({3, 0}, "0"));
  screen->view()->endEditing(true);
  enterNumbers(screen, "cholesterol", "999", "1");
  const size_t before = standIn_->journal().size();
  screen->saveAction();
  // The run loop has to settle before the journal is read, or the upload that follows the save
  // might not have arrived yet.
  settleRunLoop(app());
  auto record = stored();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->integer(UserMedicalConditions::kHdl), 999);
  EXPECT_EQ(record->integer(UserMedicalConditions::kTotalCholestrol), 1);
  EXPECT_NE(navigation_->topViewController(), screen) << "a successful save leaves";
  bool carried = false;
  const auto journal = standIn_->journal();
  // One matching request among those made since the save is enough. The number is looked for in
  // quotes, since the upload carries the total as a string.
  for (size_t i = before; i < journal.size(); ++i)
    if (journal[i].method == "POST" && journal[i].path == "/user")
      carried = carried || journal[i].body.find("\"totalcholestrol\":\"1\"") != std::string::npos;
  EXPECT_TRUE(carried) << "the profile sync uploads the record";
}

TEST_F(MedicalConditionsScreenTest,
       BloodPressureMessagesJoinAndNoLetsTheSaveThroughKeepingNumbers) {
  auto screen = open();
  answer(cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure")->itemSegmentedControl,
         1);
  // Both numbers are too low, so both messages are due, systolic first and a line break between
  // them. With 130 and 39 the diastolic message stands alone, as the refused-save test further
  // down shows.
  enterNumbers(screen, "bloodpressure", "59", "39");
  screen->saveAction();
  app().settle();
  EXPECT_EQ(errorText(screen, "bloodpressure"),
            vantaline::localized("bp_error_message_systolic") + "\n" +
                vantaline::localized("bp_error_message_diastolic"));
  // After No the numbers are no longer checked: the same 59 that was just refused is saved. A
  // change that validated hidden numbers would lock the user out of saving an answer of No.
  answer(cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure")->itemSegmentedControl,
         2);
  EXPECT_EQ(errorText(screen, "bloodpressure"), "") << "No hides the message at once";
  screen->saveAction();
  settleRunLoop(app());
  auto record = stored();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->systolic(), 59) << "the typed numbers are kept";
  // Starts as the opposite of the expected answer, so a lookup that left it untouched couldn't
  // pass the check below.
  bool value = true;
  EXPECT_TRUE(conditionValue(*record, "bloodpressure", &value));
  EXPECT_FALSE(value);
}

// Keystroke by keystroke into the blood-pressure numbers: what each field holds afterwards.
TEST_F(MedicalConditionsScreenTest, NumbersStopAtTheirMaximumAndTakeOneZeroOnly) {
  auto screen = open();
  auto cell = cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->itemSegmentedControl->selectedIndex(), 0) << "unanswered";
  EXPECT_TRUE(cell->valueEntryView->isHidden());
  EXPECT_FALSE(cell->borderView->isHidden());
  answer(cell->itemSegmentedControl, 1);
  // Yes opens the number fields, which changes the row, so the cell is fetched again before its
  // fields are used.
  cell = cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure");
  ASSERT_FALSE(cell->valueEntryView->isHidden());
  struct Case {
    int tag;
    const char* keys;
    const char* held;
  };
  // Field 1 stops at 230 and field 2 at 160. For "231" the field takes "2" and "23", then refuses
  // the "1" because 231 is too high, and "23" stays. For "00" the second zero is refused. The
  // lower limits don't apply while typing: 59 is accepted here though a save refuses it, since a
  // user has to pass through small numbers to reach large ones.
  for (const Case& c : {Case{1, "231", "23"}, Case{1, "230", "230"}, Case{2, "161", "16"},
                        Case{2, "160", "160"}, Case{1, "59", "59"}, Case{1, "-", ""},
                        Case{2, "+", ""}, Case{1, "00", "0"}, Case{2, "0", "0"}}) {
    SCOPED_TRACE(std::string(c.keys) + " in field " + std::to_string(c.tag));
    auto field = c.tag == 1 ? cell->titleTextField : cell->subtitleTextField;
    field->setText("");
    for (const char* key = c.keys; *key; ++key)
      field->replaceCharacters({field->text().size(), 0}, std::string(1, *key));
    EXPECT_EQ(field->text(), c.held);
  }
  EXPECT_TRUE(saveEnabled(screen)) << "a keystroke enables Save";
}

// The name field holds 25 UTF-16 units however the text comes, an empty field included.
TEST_F(MedicalConditionsScreenTest, AConditionNameHoldsTwentyFiveUnits) {
  auto screen = open();
  // The row for adding a condition comes right after the conditions, so its index equals the size
  // of the list. That index is valid for the table but one past the end of medicalContionsToShow.
  const int last = static_cast<int>(screen->viewModel->medicalContionsToShow.size());
  screen->medicalConditionsTableView->scrollToRow(
      {0, last}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto add = std::dynamic_pointer_cast<vantaline::AddMedicalConditionTableCell>(
      screen->medicalConditionsTableView->cellForRow({0, last}));
  ASSERT_TRUE(add);
  // The cell holds its accessibility elements weakly. They are locked and compared by identity, so
  // an element that had expired would show up as null and fail the comparison, as would a wrong
  // order.
  std::vector<std::shared_ptr<platform::ui::View>> order;
  for (const auto& element : add->accessibilityElements)
    order.push_back(element.lock());
  EXPECT_EQ(order, (std::vector<std::shared_ptr<platform::ui::View>>{
                       add->othersTitleLabel, add->conditionsTextfield, add->addConditionButton}))
      << "read as heading, field, add button";
  auto& field = *add->conditionsTextfield;
  EXPECT_FALSE(add->addConditionButton->isUserInteractionEnabled());
  // A text that is too long is refused whole and not cut to size: the field is still empty
  // afterwards, which lets the next line insert 25 units at position 0.
  EXPECT_FALSE(field.replaceCharacters({0, 0}, std::string(26, 'a'))) << "a paste into nothing";
  EXPECT_TRUE(field.replaceCharacters({0, 0}, std::string(25, 'a')));
  EXPECT_FALSE(field.replaceCharacters({25, 0}, "b")) << "the 26th unit";
  field.setText(std::string(24, 'a'));
  // The limit counts UTF-16 units, not bytes or characters. The emoji is one character but two
  // units, so 24 + 2 = 26 is refused; the accented letter takes two bytes in UTF-8 but one unit,
  // so 24 + 1 = 25 fits.
  EXPECT_FALSE(field.replaceCharacters({24, 0}, "\U0001F600")) << "a pair of units";
  EXPECT_TRUE(field.replaceCharacters({24, 0}, "\u00E9")) << "one unit in two bytes";
  field.setText("");
  // Blanks may be typed but don't make a name. The three of them leave the button off, and the "x"
  // at position 3 turns it on, so the button follows the text without its surrounding blanks and
  // not the length.
  EXPECT_TRUE(field.replaceCharacters({0, 0}, " \t "));
  EXPECT_FALSE(add->addConditionButton->isUserInteractionEnabled()) << "blanks and tabs only";
  EXPECT_TRUE(field.replaceCharacters({3, 0}, "x"));
  EXPECT_TRUE(add->addConditionButton->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(add->addConditionButton->alpha(), 1);
}

// Follows one added condition through its life: a refused name, the accepted one, the look of its
// row, adding it twice, the save, the row rebuilt from the store and the deletion. Later steps
// build on earlier ones, so their order can't be changed freely.
TEST_F(MedicalConditionsScreenTest, AnAddedConditionIsRebuiltAndItsDeletionStoresTheEditedRecord) {
  auto screen = open();
  auto add = std::dynamic_pointer_cast<vantaline::AddMedicalConditionTableCell>([&] {
    const int last = static_cast<int>(screen->viewModel->medicalContionsToShow.size());
    screen->medicalConditionsTableView->scrollToRow(
        {0, last}, platform::ui::TableViewScrollPosition::bottom, false);
    app().settle();
    return screen->medicalConditionsTableView->cellForRow({0, last});
  }());
  ASSERT_TRUE(add);
  add->conditionsTextfield->setText("123?");
  // The action is called directly, without a tap, so what is tested is the check inside it and not
  // the state of the button.
  add->addConditionButtonAction();
  EXPECT_FALSE(add->errorMessageView->isHidden()) << "digits and symbols are no name";
  EXPECT_EQ(add->errorMessageView->errorLabel->text(),
            vantaline::localized("questionnaire_invalid_error_medical_condition"));
  EXPECT_EQ(add->conditionsTextfield->text(), "123?") << "kept for correction";
  // The message box gets its size in the layout pass, so its width means nothing until the app has
  // settled.
  app().settle();
  EXPECT_GT(add->errorMessageView->frame().width(), 300) << "the message box spans the row";
  // Pictures go to a folder next to the fixtures. Creating it is harmless when it already exists,
  // so tests can run in any order.
  const auto refusal = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(refusal);
  EXPECT_TRUE(platform::ui::snapshot(refusal / "MedicalConditions-refused-name.png"));
  add->conditionsTextfield->setText("Sleep apnea");
  add->addConditionButtonAction();
  app().settle();
  // The key is made from the name by turning the blank into a hyphen and keeping the capitals:
  // "Sleep apnea" becomes "Sleep-apnea". The title shows the blank again, and the new condition
  // starts out answered Yes.
  auto row = cellFor<MedicalConditionsTableCell>(screen, "Sleep-apnea");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->medicalConditionTitleLabel->text(), "Sleep apnea");
  EXPECT_EQ(row->toggleSegmentControl->selectedIndex(), 1);
  EXPECT_EQ(row->rightButtons().size(), 1u) << "an added condition can be deleted";
  // The emptied field shows its hint lighter than typed text, at the size of the row titles, so
  // it does not read as a name already entered.
  const auto& name = *add->conditionsTextfield;
  EXPECT_TRUE(name.text().empty());
  ASSERT_TRUE(name.attributedPlaceholder);
  ASSERT_FALSE(name.attributedPlaceholder->runs().empty());
  const auto& hint = name.attributedPlaceholder->runs().front().attributes;
  EXPECT_EQ(name.attributedPlaceholder->string(),
            vantaline::localized("questionnaire_condition_name"));
  ASSERT_TRUE(hint.foregroundColor);
  EXPECT_NE(*hint.foregroundColor, name.textColor);
  EXPECT_EQ(*hint.foregroundColor, vantaline::colorFromHexString("#53627C", 1));
  ASSERT_TRUE(hint.font);
  EXPECT_EQ(hint.font->pointSize(), row->medicalConditionTitleLabel->font().pointSize());
  EXPECT_EQ(name.font().pointSize(), row->medicalConditionTitleLabel->font().pointSize());

  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "MedicalConditions-custom-row.png");
  EXPECT_TRUE(written) << written.error().description();
  // Every condition row, with numbers or without, has its title and Yes/No at the same height in
  // the row and a line under it (a row with numbers hides its line while its fields are open).
  size_t rows = 0;
  // Covers the rows on screen at this moment, of both cell classes, with the same measurements.
  // The row for adding a condition is neither class and is passed over.
  for (const auto& cell : screen->medicalConditionsTableView->visibleCells()) {
    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<vantaline::CustomSegmentedControl> toggle;
    std::shared_ptr<platform::ui::View> line;
    if (auto plain = std::dynamic_pointer_cast<MedicalConditionsTableCell>(cell)) {
      title = plain->medicalConditionTitleLabel;
      toggle = plain->toggleSegmentControl;
    } else if (auto numbers = std::dynamic_pointer_cast<MedicalConditionEntriesTableCell>(cell)) {
      title = numbers->itemTitleLabel;
      toggle = numbers->itemSegmentedControl;
      if (!numbers->valueEntryView->isHidden())
        continue;
    } else {
      continue;
    }
    ++rows;
    SCOPED_TRACE(title->text());
    EXPECT_DOUBLE_EQ(title->frame().midY(), MedicalConditionsTableCell::height / 2);
    EXPECT_DOUBLE_EQ(toggle->frame().midY(), MedicalConditionsTableCell::height / 2);
    // The line is recognised by its shape, so one search serves both cell classes: visible, at
    // most 1 point high, wider than half the row and ending in the last point of the row's height.
    for (const auto& view : cell->contentView()->subviews())
      if (!view->isHidden() && view->frame().height() <= 1 &&
          view->frame().width() > cell->bounds().width() / 2 &&
          view->frame().maxY() >= MedicalConditionsTableCell::height - 1)
        line = view;
    EXPECT_TRUE(line) << "a line under the row";
    // Yes and No, chosen or not, are each drawn as a choice.
    EXPECT_EQ(bareSegments(*toggle), std::vector<std::string>{});
  }
  // Keeps the loop above from passing on too few rows, for instance if the table showed nothing or
  // the casts stopped matching.
  EXPECT_GE(rows, 5u);

  // Adding the same name again sets the one condition to Yes.
  screen->addMedicalCondition("Sleep apnea");
  size_t count = 0;
  // Adds 1 for each entry with this key, so a second entry made by the repeated add would give 2.
  for (const auto& condition :
       vantaline::MedicalConditionsViewModel::conditions(*screen->viewModel->userMedicalCondtion))
    count += condition.first == "Sleep-apnea";
  EXPECT_EQ(count, 1u);
  screen->saveAction();
  settleRunLoop(app());

  // A new screen knows the condition from the saved record alone, so this row proves that the
  // title can be rebuilt from the stored key "Sleep-apnea".
  auto reopened = open();
  auto rebuilt = cellFor<MedicalConditionsTableCell>(reopened, "Sleep-apnea");
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->medicalConditionTitleLabel->text(), "Sleep apnea");
  // An unsaved toggle, then the deletion: the edited record is stored at once, toggle included,
  // and the profile sync uploads it.
  answer(cellFor<MedicalConditionsTableCell>(reopened, "diabetes")->toggleSegmentControl, 1);
  // Noted after the toggle and right before the deletion, so that uploads from the earlier save
  // don't count as the deletion's.
  const size_t before = standIn_->journal().size();
  // The deletion acts on the item held in this field, so it has to be set first. The row's own
  // item is used, as it carries what the screen knows about the condition.
  reopened->selectedMedicalConditionForDeletion = *rebuilt->medicalConditionItem;
  reopened->deleteSelectedMedicalCondition();
  // Read before the run loop gets a turn, so the record must have been written inside the call
  // itself and not by later work.
  auto record = stored();
  ASSERT_TRUE(record);
  bool value = false;
  EXPECT_FALSE(conditionValue(*record, "Sleep-apnea", &value));
  EXPECT_TRUE(conditionValue(*record, "diabetes", &value)) << "the toggle is stored with it";
  EXPECT_TRUE(value);
  EXPECT_EQ(rowOf(*reopened, "Sleep-apnea"), -1);
  settleRunLoop(app());
  bool uploaded = false;
  const auto journal = standIn_->journal();
  // Both conditions have to hold for the same request: the deleted name is gone and the unsaved
  // toggle is in. Two requests with half of it each would not do.
  for (size_t i = before; i < journal.size(); ++i)
    uploaded = uploaded || (journal[i].method == "POST" && journal[i].path == "/user" &&
                            journal[i].body.find("Sleep-apnea") == std::string::npos &&
                            journal[i].body.find("diabetes") != std::string::npos);
  EXPECT_TRUE(uploaded) << "the deletion starts the profile sync";
}

// Rows are dealt out again from the table's reuse pool at every reload and scroll: only an added
// condition's row offers the delete button.
TEST_F(MedicalConditionsScreenTest, OnlyAddedConditionsOfferTheDeleteButtonAfterReloadsAndScrolls) {
  auto screen = open();
  // Eight added conditions make the table long enough to mix added and built-in rows while cells
  // are being reused.
  for (const char* name : {"Sleep apnea", "Gout", "Migraine", "Asthma attacks", "Tinnitus",
                           "Back pain", "Anaemia", "Eczema"})
    screen->addMedicalCondition(name);
  app().settle();
  auto& table = *screen->medicalConditionsTableView;
  const int rows = table.numberOfRowsInSection(0);
  size_t checked = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int row = 0; row < rows; ++row) {
      // The first pass goes down and the second back up, so cells come to a row from both
      // directions. With 15 rows the second pass visits 14, 13 and so on to 0.
      const int index = pass == 0 ? row : rows - 1 - row;
      table.scrollToRow({0, index}, platform::ui::TableViewScrollPosition::middle, false);
      app().settle();
      auto cell =
          std::dynamic_pointer_cast<MedicalConditionsTableCell>(table.cellForRow({0, index}));
      // Rows with number fields and the closing row for adding are skipped here. This has to come
      // before the list is read below, because the closing row's index is one past the list's end.
      if (!cell)
        continue;
      const auto& entry = screen->viewModel->medicalContionsToShow[static_cast<size_t>(index)];
      // The flag is checked to be a boolean before it is read, so an entry that doesn't carry it
      // counts as built in.
      const bool added = entry.get("isCustom").isBool() && entry.get("isCustom").boolValue();
      SCOPED_TRACE(entry.get("key").stringOr("?"));
      EXPECT_EQ(cell->rightButtons().size(), added ? 1u : 0u);
      ++checked;
    }
  // The same rows are checked in both passes, so 24 means at least 12 in each. At most 8 of those
  // are added ones, which leaves 4 or more built-in rows to prove that the button is absent.
  EXPECT_GE(checked, 2 * 12u);
}

TEST_F(MedicalConditionsScreenTest, OnATabletTheConditionTitlesAreSixteenPoints) {
  auto& display = platform::ui::Screen::main();
  // The display is shared by the whole test program, so its profile is kept and put back at the
  // end. The check in the loop is an EXPECT for that reason: a failed ASSERT would return early
  // and leave the next test on a tablet.
  const auto phone = display.profile();
  for (const char* name : {"phone", "tablet"}) {
    SCOPED_TRACE(name);
    display.apply(*platform::ui::DeviceProfile::named(name));
    // The row is created after the profile is applied, so it is built for the device being tested.
    auto row = MedicalConditionsTableCell::create();
    EXPECT_EQ(row->medicalConditionTitleLabel->font().pointSize(),
              std::string(name) == "tablet" ? 16 : 15);
  }
  display.apply(phone);
}

// The conditions changed in sequences in which a later choice undoes or overrides an earlier one,
// on a stored record: Save is enabled exactly while the rows differ from it, Save stores what
// they show field by field, Back leaves the stored record as it was, and a refused save keeps
// what the rows show.
TEST_F(MedicalConditionsScreenTest, SaveFollowsWhatTheRowsShowAfterEverySequence) {
  using Step = std::function<void(const std::shared_ptr<MedicalConditionsViewController>&)>;
  // Builds a step without running it: the table of cases below is set up before its screens exist,
  // and each step gets the screen that is open when it runs. The ASSERT inside ends just the step,
  // which is why the loop below checks for fatal failures itself.
  const auto toggle = [this](const char* key, int index) {
    return Step([this, key, index](const std::shared_ptr<MedicalConditionsViewController>& s) {
      auto row = cellFor<MedicalConditionsTableCell>(s, key);
      ASSERT_TRUE(row) << key;
      answer(row->toggleSegmentControl, index);
    });
  };
  // Same as toggle, for the rows with number fields. They are drawn by another cell class and keep
  // their Yes/No under another name, so toggle would find no cell for them.
  const auto valueToggle = [this](const char* key, int index) {
    return Step([this, key, index](const std::shared_ptr<MedicalConditionsViewController>& s) {
      auto row = cellFor<MedicalConditionEntriesTableCell>(s, key);
      ASSERT_TRUE(row) << key;
      answer(row->itemSegmentedControl, index);
    });
  };
  const auto numbers = [this](const char* key, const char* first, const char* second) {
    return Step(
        [this, key, first, second](const std::shared_ptr<MedicalConditionsViewController>& s) {
          enterNumbers(s, key, first, second);
        });
  };
  // The stored record every case starts from, made on the screen: diabetes No, blood pressure
  // Yes at 120/80, cholesterol unanswered.
  {
    auto screen = open();
    toggle("diabetes", 2)(screen);
    valueToggle("bloodpressure", 1)(screen);
    numbers("bloodpressure", "120", "80")(screen);
    ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
    settleRunLoop(app());
    ASSERT_TRUE(stored());
  }
  // A copy, so the runs that save can change the stored record without touching the one that later
  // runs are reset to.
  const UserMedicalConditions base = *stored();
  // The defaults describe the starting record, so a case lists just what differs, up to the last
  // field it needs. The values are given by position, so a new field belongs at the end. An empty
  // cholesterol means unanswered, which is not the same as false, an answer of No.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool changed;
    // What the rows show at the end, as the save stores it.
    int64_t systolic = 120, diastolic = 80, hdl = 0, total = 0;
    bool diabetes = false;
    std::optional<bool> cholesterol = std::nullopt;
    bool pressure = true;
  };
  // The first three cases end where they began and must leave Save disabled, even though the user
  // has touched the rows. In the fourth, diabetes returns to No but 130/85 stays, so there is
  // still something to save. In the fifth, the numbers 60 and 190 are stored beside the No.
  const std::vector<Case> cases{
      {"diabetes Yes, then No again", {toggle("diabetes", 1), toggle("diabetes", 2)}, false},
      {"the numbers typed, then the stored ones",
       {numbers("bloodpressure", "130", "85"), numbers("bloodpressure", "120", "80")},
       false},
      {"blood pressure No, then Yes again",
       {valueToggle("bloodpressure", 2), valueToggle("bloodpressure", 1)},
       false},
      {"diabetes Yes, the numbers typed, diabetes No again",
       {toggle("diabetes", 1), numbers("bloodpressure", "130", "85"), toggle("diabetes", 2)},
       true,
       130,
       85},
      {"cholesterol Yes with its numbers, then No",
       {valueToggle("cholesterol", 1), numbers("cholesterol", "60", "190"),
        valueToggle("cholesterol", 2)},
       true,
       120,
       80,
       60,
       190,
       false,
       false},
      {"diabetes Yes, blood pressure No",
       {toggle("diabetes", 1), valueToggle("bloodpressure", 2)},
       true,
       120,
       80,
       0,
       0,
       true,
       std::nullopt,
       false},
  };
  // Each case runs twice, once ending with Back and once with Save, so the same steps show both
  // that Back writes nothing and that Save writes what is on screen.
  for (const bool save : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", Save" : ", Back"));
      // Puts the starting record back before each run, since a run with Save leaves its own. It
      // has to happen before open(), which reads the record to compare the rows with.
      ASSERT_TRUE(UserMedicalConditions::saveLocal(base, kEmail, **platform::db::Database::open()));
      auto screen = open();
      ASSERT_FALSE(saveEnabled(screen)) << "nothing changed yet";
      // GoogleTest's flag covers the whole test so far, so its state before the steps is kept and
      // compared with the state after them.
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      EXPECT_EQ(saveEnabled(screen), c.changed);
      // Where nothing has changed, Save is disabled and can't be used to leave, so that run leaves
      // through Back as well and expects the starting record.
      if (save && c.changed) {
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
        settleRunLoop(app());
        EXPECT_NE(navigation_->topViewController(), screen) << "a successful save leaves";
      } else {
        screen->backAction();
        settleRunLoop(app());
        EXPECT_NE(navigation_->topViewController(), screen);
      }
      auto record = stored();
      ASSERT_TRUE(record);
      // The case's values are expected only after a real save; otherwise the literals of the
      // starting record apply: 120/80, no cholesterol numbers, diabetes No, blood pressure Yes.
      const bool stores = save && c.changed;
      EXPECT_EQ(record->systolic(), stores ? c.systolic : 120);
      EXPECT_EQ(record->diastolic(), stores ? c.diastolic : 80);
      EXPECT_EQ(record->hdl(), stores ? c.hdl : 0);
      EXPECT_EQ(record->integer(UserMedicalConditions::kTotalCholestrol), stores ? c.total : 0);
      bool value = true;
      EXPECT_TRUE(conditionValue(*record, "diabetes", &value));
      EXPECT_EQ(value, stores ? c.diabetes : false);
      EXPECT_TRUE(conditionValue(*record, "bloodpressure", &value));
      EXPECT_EQ(value, stores ? c.pressure : true);
      const bool hasCholesterol = conditionValue(*record, "cholesterol", &value);
      // The starting record has no answer for cholesterol, so the key must be missing unless a
      // case answered it and was saved. The check below reads the optional, so it first makes sure
      // that it holds a value.
      EXPECT_EQ(hasCholesterol, stores && c.cholesterol.has_value());
      if (hasCholesterol && c.cholesterol) {
        EXPECT_EQ(value, *c.cholesterol);
      }
    }
}

// A save the checks refuse keeps the screen with every number and answer it showed, and Save
// still enabled; the stored record is untouched.
TEST_F(MedicalConditionsScreenTest, ARefusedSaveKeepsWhatTheRowsShow) {
  auto screen = open();
  answer(cellFor<MedicalConditionsTableCell>(screen, "diabetes")->toggleSegmentControl, 1);
  answer(cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure")->itemSegmentedControl,
         1);
  // The systolic 130 passes and the diastolic 39 is too low, so just one message is due, and the
  // good number and the diabetes answer must survive the refusal along with the bad one.
  enterNumbers(screen, "bloodpressure", "130", "39");
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  settleRunLoop(app());
  EXPECT_EQ(navigation_->topViewController(), screen);
  EXPECT_FALSE(stored());
  EXPECT_TRUE(saveEnabled(screen));
  // The cells are fetched after the refusal, so the values compared are those the table shows now,
  // scrolled and dealt out again.
  auto pressure = cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure");
  ASSERT_TRUE(pressure);
  EXPECT_EQ(pressure->itemSegmentedControl->selectedIndex(), 1);
  EXPECT_EQ(pressure->titleTextField->text(), "130");
  EXPECT_EQ(pressure->subtitleTextField->text(), "39");
  EXPECT_EQ(errorText(screen, "bloodpressure"), vantaline::localized("bp_error_message_diastolic"));
  EXPECT_EQ(cellFor<MedicalConditionsTableCell>(screen, "diabetes")
                ->toggleSegmentControl->selectedIndex(),
            1);
}

// The form on each device and in each language.
struct MedicalConditionsColumnCase {
  const char* device;
  bool arabic;
};
// GoogleTest finds this function through the namespace of the parameter's type, so the two have to
// stay together. A failing case is then named "tablet ar" and not by its bytes.
void PrintTo(const MedicalConditionsColumnCase& c, std::ostream* os) {
  *os << c.device << (c.arabic ? " ar" : " en");
}

class MedicalConditionsColumnTest
    : public MedicalConditionsScreenTest,
      public ::testing::WithParamInterface<MedicalConditionsColumnCase> {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, which launches the app; a
  // device chosen in the test body would come after the launch.
  MedicalConditionsColumnTest() { deviceProfile = GetParam().device; }
  // The language reaches beyond one test, so it is set back to left-to-right before the rest is
  // taken down, whichever case ran.
  void TearDown() override {
    speakArabicLaidOut(false);
    MedicalConditionsScreenTest::TearDown();
  }
};

// The form stands in the column of its device, as the app's other forms do: the whole width of a
// phone, the centred two thirds of a tablet. Each row's title starts at the column's leading
// margin and its Yes/No ends at the trailing one, the names' field and the Add button likewise,
// the numbers side by side between them; in Arabic the whole row is mirrored.
TEST_P(MedicalConditionsColumnTest, TheFormStandsInTheColumnOfItsDevice) {
  const auto& c = GetParam();
  // The app is already running at this point, but the screen is not yet built, so the language
  // must be chosen before open() for the rows to be laid out in its direction.
  speakArabicLaidOut(c.arabic);
  auto screen = open();
  ASSERT_TRUE(screen);
  const double width = platform::ui::Screen::main().bounds().size.width;
  // The tablet's column takes 0.67 of the width and the rest is split evenly. At a width of 768
  // that is a column of 514.56 and a margin of 126.72 on both sides.
  const double margin = std::string(c.device) == "tablet" ? (width - 0.67 * width) / 2 : 0;
  // Converts a view's bounds to the window, because a title, a toggle and the table have different
  // parents and their frames can't be compared directly.
  const auto place = [](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), nullptr);
  };
  // The leading and trailing edges of the column's content, 16 points in.
  const double start = margin + 16, end = width - margin - 16;
  // The distance from the column's leading edge, counted inwards, so 0 means flush in both
  // directions of reading. On a phone 390 wide the edges are 16 and 374: an English title has to
  // begin at 16, an Arabic one to end at 374.
  const auto leads = [&](const platform::ui::Rect& r) {
    return c.arabic ? end - r.maxX() : r.minX() - start;
  };
  // The mirror image of leads, measured from the trailing edge, so one set of checks serves both
  // languages.
  const auto trails = [&](const platform::ui::Rect& r) {
    return c.arabic ? r.minX() - start : end - r.maxX();
  };
  const auto list = place(*screen->medicalConditionsTableView);
  EXPECT_NEAR(list.minX(), margin, 0.5);
  EXPECT_NEAR(list.maxX(), width - margin, 0.5);
  const auto& entries = screen->viewModel->medicalContionsToShow;
  ASSERT_FALSE(entries.empty());
  // Expects the first condition in the list to be a row without numbers; for the other cell class
  // the cast gives null and the ASSERT stops the test.
  auto row = cellFor<MedicalConditionsTableCell>(screen, entries.front().get("key").stringOr(""));
  ASSERT_TRUE(row);
  const auto title = place(*row->medicalConditionTitleLabel);
  const auto toggle = place(*row->toggleSegmentControl);
  EXPECT_NEAR(leads(title), 0, 0.5) << "the title at the leading margin";
  EXPECT_NEAR(trails(toggle), 0, 0.5) << "Yes/No at the trailing margin";
  // Either order is accepted, as the toggle is to the right of the title in English and to its
  // left in Arabic.
  EXPECT_TRUE(toggle.minX() >= title.maxX() || title.minX() >= toggle.maxX())
      << "Yes/No beside the title, not over it";
  EXPECT_NEAR(place(*row->bottomLineView).width(), end - start, 0.5);
  // The numbers of the blood-pressure row, once it is answered Yes.
  auto pressure = cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure");
  ASSERT_TRUE(pressure);
  answer(pressure->itemSegmentedControl, 1);
  pressure = cellFor<MedicalConditionEntriesTableCell>(screen, "bloodpressure");
  ASSERT_TRUE(pressure && !pressure->valueEntryView->isHidden());
  const auto first = place(*pressure->titleTextField);
  const auto second = place(*pressure->subtitleTextField);
  EXPECT_NEAR(leads(first), 0, 0.5) << "the first number at the leading margin";
  EXPECT_NEAR(trails(second), 0, 0.5) << "the second at the trailing margin";
  // Equal widths together with the two edges above show that the fields share the row evenly.
  EXPECT_NEAR(first.width(), second.width(), 0.5);
  // The closing row: the names' field, then the Add button at the trailing margin.
  screen->medicalConditionsTableView->scrollToRow(
      {0, static_cast<int>(entries.size())}, platform::ui::TableViewScrollPosition::middle, false);
  app().settle();
  auto add = std::dynamic_pointer_cast<vantaline::AddMedicalConditionTableCell>(
      screen->medicalConditionsTableView->cellForRow({0, static_cast<int>(entries.size())}));
  ASSERT_TRUE(add);
  EXPECT_NEAR(leads(place(*add->conditionsTextfield)), 0, 0.5);
  EXPECT_NEAR(trails(place(*add->addConditionButton)), 0, 0.5);
  EXPECT_NEAR(leads(place(*add->othersTitleLabel)), 0, 0.5);
  // Device and language are part of the file name, so the cases don't overwrite each other's
  // picture.
  writeGalleryPicture(
      *screen->view(),
      std::string("MedicalConditions-") + c.device + (c.arabic ? "-ar" : "-en") + ".png", 1);
}

INSTANTIATE_TEST_SUITE_P(Devices,
                         MedicalConditionsColumnTest,
                         ::testing::Values(MedicalConditionsColumnCase{"phone", false},
                                           MedicalConditionsColumnCase{"phone", true},
                                           MedicalConditionsColumnCase{"tablet", false},
                                           MedicalConditionsColumnCase{"tablet", true}));

}  // namespace
}  // namespace apptest::medicalconditionsscreentest
