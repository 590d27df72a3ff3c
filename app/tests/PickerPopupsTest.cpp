// The picker pop-ups: the drop-down list's three modes and its final report when the presenter
// lets it go, the row views, the deferred scroll, the close button; the label list picker; the
// time wheel's locale, latest time and reports.
#include <gtest/gtest.h>

#include <array>

#include "analytics/WQAnalytics.h"
#include "data/CareTeamRecords.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomPickerView.h"
#include "ui/DecorativeViews.h"
#include "ui/TimeSelectionView.h"
#include "ui/WQFonts.h"

namespace apptest::pickerpopupstest {
namespace {

using vantaline::CustomDropDownPickerView;

// Turns each callback into one line of text in a single list, so a test can check arguments and
// order together across the four callbacks. A final report of "France" with type 3 becomes "report
// France 3"; an empty value leaves two spaces in a row, as in "report  7".
class RecordingDropDownDelegate : public vantaline::CustomDropDownPickerViewDelegate {
 public:
  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override {
    calls.push_back("report " + value + " " + std::to_string(pickerType));
  }
  void changedPickerValueWithValue(const std::string& value) override {
    calls.push_back("value " + value);
  }
  void changedPickerCodeValueWithCode(const std::string& code) override {
    calls.push_back("code " + code);
  }
  void changedPickerIndexWithIndex(int index) override {
    calls.push_back("index " + std::to_string(index));
  }
  std::vector<std::string> calls;
};

// With no duration the pop-up stays until something hides it, so a test can settle or advance the
// clock without losing it. With tapToHide off, a tap on the pop-up does not count as a dismissal.
platform::ui::MessageConfig pickerConfig() {
  platform::ui::MessageConfig config;
  config.position = platform::ui::MessagePosition::bottom;
  config.duration = std::nullopt;
  config.dimBackground = true;
  config.tapToHide = false;
  return config;
}

class PickerPopupsTest : public AnalyticsAppTest {
 protected:
  // The base set-up runs first because the later steps use its helpers. Analytics is configured
  // and opted in so that the close button's event can be read back, and an empty screen is shown
  // for the pop-ups to stand over.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    selectCountry("US");
    vantaline::WQAnalytics::configure();
    optIn();
    app().show(std::make_shared<platform::ui::ViewController>());
  }
  static void show(const std::shared_ptr<platform::ui::MessageView>& view) {
    platform::ui::MessagePresenter::shared().show(view, pickerConfig());
  }
  // Compares identity with the presenter's current message. The answer is false once the presenter
  // has let the view go, even while the test still holds it.
  static bool isShown(const std::shared_ptr<platform::ui::MessageView>& view) {
    return platform::ui::MessagePresenter::shared().current() == view;
  }
};

// In the plain mode a pick stores the translated title, hides the pop-up and leads to a single
// final report. The list itself holds localization keys: row 1 is "country_name_fr", and both the
// wheel and the report say "France".
TEST_F(PickerPopupsTest, PlainListReportsTheTextAndTagWhenThePresenterLetsItGo) {
  auto delegate = std::make_shared<RecordingDropDownDelegate>();
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = {"country_name_de", "country_name_fr", "country_name_gb"};
  picker->pickerType = 3;
  picker->delegate = delegate;
  show(picker);
  app().settle();
  EXPECT_EQ(picker->customSelectionPicker->titleForRow(1, 0), "France");

  // The test keeps the view alive: the report comes from the presenter letting it go.
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));
  // The stored value is the title and not the key. The report that goes out as the pop-up leaves
  // carries this same text, followed by the picker type 3.
  EXPECT_EQ(picker->selectedValue, "France");
  EXPECT_FALSE(isShown(picker));
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"report France 3"});

  // Giving up the test's own reference must not send a second report, so the count stays at one.
  picker.reset();
  EXPECT_EQ(delegate->calls.size(), 1u);
}

// The same picker in a different host, which has a view controller of its own. The calls are
// compared only after both the pick and the close, so the test fixes the total at one report
// without saying which of the two steps sends it.
TEST_F(PickerPopupsTest, InTheMessageOverlayCloseEndsTheOverlayAndReportsOnce) {
  auto delegate = std::make_shared<RecordingDropDownDelegate>();
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = {"country_name_de", "country_name_fr"};
  picker->pickerType = 3;
  picker->delegate = delegate;
  vantaline::CustomMessageOverlay::show(picker);
  app().settle();
  // Makes the later check meaningful: an overlay that had never opened would also have no view
  // controller at the end.
  ASSERT_TRUE(vantaline::CustomMessageOverlay::shared().viewController);
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));

  ASSERT_TRUE(app().tap(picker->closeButton));
  app().settle();
  EXPECT_FALSE(vantaline::CustomMessageOverlay::shared().viewController);
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"report France 3"});
}

// Covers the two modes that read dictionaries. A state row shows "code - name" and reports the
// name; a code row shows the translation of its value but reports the key itself, so "Germany" on
// the wheel goes out as "value country_name_de". At release the state list without needToSendCode
// sends nothing, while the cases with it send a report whose value is empty.
TEST_F(PickerPopupsTest, StateAndCodeListsReportValueCodeAndRowInOrder) {
  struct Case {
    const char* name;
    bool needsExtension, needToSendCode;
    platform::Value row;
    std::string shown;
    // Calls expected during the pick, in this order, while the pop-up is still up.
    std::vector<std::string> onPick;
    // Calls expected afterwards, when the presenter hides the pop-up.
    std::vector<std::string> atRelease;
  };
  // The last three rows include incomplete data. A state without a name still shows "QC - " and
  // reports an empty value, and a number in place of a text gives an empty title and value while
  // the code "XX" goes out as usual.
  const std::vector<Case> cases = {
      {"state",
       true,
       false,
       platform::Dictionary{{"stateCode", "ON"}, {"stateName", "Ontario"}},
       "ON - Ontario",
       {"value Ontario", "code ON", "index 1"},
       {}},
      {"state sending codes",
       true,
       true,
       platform::Dictionary{{"stateCode", "QC"}},
       "QC - ",
       {"value ", "code QC", "index 1"},
       {"report  7"}},
      {"code",
       false,
       true,
       platform::Dictionary{{"DE", "country_name_de"}},
       "Germany",
       {"value country_name_de", "code DE", "index 1"},
       {"report  7"}},
      {"code, not a text",
       false,
       true,
       platform::Dictionary{{"XX", 5}},
       "",
       {"value ", "code XX", "index 1"},
       {"report  7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto delegate = std::make_shared<RecordingDropDownDelegate>();
    auto picker = CustomDropDownPickerView::create();
    picker->needsExtension = c.needsExtension;
    picker->needToSendCode = c.needToSendCode;
    // An empty dictionary fills row 0, so the expected "index 1" can only come from the row under
    // test.
    picker->pickerListArrayExtension = {platform::Dictionary{}, c.row};
    picker->pickerType = 7;
    picker->delegate = delegate;
    show(picker);
    app().settle();
    // The shown text is checked apart from the calls because the two can differ, as "Germany" and
    // "country_name_de" do.
    EXPECT_EQ(picker->rowText(1), c.shown);
    ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 1));
    EXPECT_EQ(delegate->calls, c.onPick);
    // Unlike the plain list, these modes leave the pop-up open after a pick, so the user can go on
    // turning the wheel.
    EXPECT_TRUE(isShown(picker));
    // Emptying the list here separates what the pick sent from what the release sends.
    delegate->calls.clear();
    platform::ui::MessagePresenter::shared().hide();
    EXPECT_EQ(delegate->calls, c.atRelease);
  }
}

// Guards both ends of a selection: a row that the list does not have, and a picker with nobody to
// tell.
TEST_F(PickerPopupsTest, ARowOutOfRangeAndAMissingDelegateSendNothing) {
  auto delegate = std::make_shared<RecordingDropDownDelegate>();
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = {"country_name_de"};
  picker->delegate = delegate;
  show(picker);
  app().settle();
  // The list has one row, so only 0 is valid: -1 lies below the range, 1 is the first index past
  // the end and 40 is far beyond it. None of them may store a value, hide the pop-up or reach the
  // delegate.
  for (int row : {-1, 1, 40})
    picker->didSelectRow(*picker->customSelectionPicker, row, 0);
  EXPECT_FALSE(picker->selectedValue);
  EXPECT_TRUE(isShown(picker));
  EXPECT_TRUE(delegate->calls.empty());
  // Asking for the text of a missing row gives an empty string.
  EXPECT_EQ(picker->rowText(5), "");

  // This picker has no delegate and is never shown. There is nothing to compare afterwards; the
  // two calls only have to return.
  auto silent = CustomDropDownPickerView::create();
  silent->needsExtension = true;
  silent->pickerListArrayExtension = {platform::Dictionary{{"stateCode", "ON"}}};
  silent->didSelectRow(*silent->customSelectionPicker, 0, 0);
  // Called directly because no presenter holds this picker and could let it go.
  silent->sendFinalReport();
}

TEST_F(PickerPopupsTest, RowsAreWrappedLatoLabelsFortyPointsHigh) {
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = {"country_name_de", "country_name_fr"};
  show(picker);
  app().settle();
  auto& wheel = *picker->customSelectionPicker;
  EXPECT_DOUBLE_EQ(wheel.rowHeightForComponent(0), 40);
  auto first = std::dynamic_pointer_cast<platform::ui::Label>(wheel.viewForRow(0, 0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "Germany");
  // Zero means no limit on the number of lines, so a long title wraps instead of being cut.
  EXPECT_EQ(first->numberOfLines(), 0);
  const auto shown = first->attributedText();
  // Stops the test before front() is called on an empty list of runs, which would be undefined.
  ASSERT_FALSE(shown.runs().empty());
  const auto& attributes = shown.runs().front().attributes;
  EXPECT_EQ(attributes.font->name(), "Lato-Regular");
  EXPECT_DOUBLE_EQ(attributes.font->pointSize(), 17);
  EXPECT_LT(first->frame().size.width, wheel.bounds().size.width);
  // The wheel offers the label back for the next row.
  auto second = wheel.viewForRow(1, 0);
  // The pointers are equal, so it is one label with new text. That is why the next check reads
  // "France" through the old pointer.
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->text(), "France");
}

// The ethnicity list as the report questionnaire shows it: drawn, every row stays on one line
// across the wheel (the label offered again spans the row), so no choice breaks into syllables.
TEST_F(PickerPopupsTest, EveryRowOfTheDrawnWheelIsOneLine) {
  auto picker = CustomDropDownPickerView::create();
  for (int option = 1; option <= 6; ++option)
    picker->pickerListArray.push_back("premium_report_mandatory_question_4_option_" +
                                      std::to_string(option));
  picker->selectedIndex = 0;
  picker->scrollToSelectedRow();
  show(picker);
  app().settle();
  auto& wheel = *picker->customSelectionPicker;
  // Makes sure the wheel is wide, so that a wrapped row below cannot be put down to a narrow one.
  ASSERT_GT(wheel.bounds().width(), 300);
  // Drawing twice gives the wheel a pass in which labels from the first drawing already exist, so
  // a width left over from an earlier row would show in the heights below.
  for (int pass = 0; pass < 2; ++pass)
    ASSERT_TRUE(platform::ui::snapshotImage());
  const auto line = vantaline::fontNamed("Lato-Regular", 17).lineHeight();
  for (int row = 0; row < wheel.numberOfRowsInComponent(0); ++row) {
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(wheel.viewForRow(row, 0));
    ASSERT_TRUE(label);
    SCOPED_TRACE(label->text());
    // The tolerance of one point allows for rounding; a second line would add a whole line height
    // and fail clearly.
    EXPECT_NEAR(label->frame().height(), line, 1.0) << "one line";
    EXPECT_LE(label->frame().width(), wheel.componentWidth(0));
  }
  // Rows count from zero and the keys from one, so row 4 is the key ending in option_5.
  EXPECT_EQ(picker->rowText(4), "Multiple ethnicity / Other (please specify)");
}

// The report frequency in the care-team screens' 150-point pop-up, and a longer list in the usual
// 280 points: whichever row is chosen, the rows beside it show whole inside the wheel and the
// pop-up, so "Monthly" is not cut at the pop-up's bottom edge under a chosen "Weekly".
TEST_F(PickerPopupsTest, TheRowsBesideTheChosenOneShowWholeInAShortPopUp) {
  struct Case {
    double height;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {150, vantaline::reportfrequency::localizedTitles()},
      {280, {"country_name_de", "country_name_fr", "country_name_gb", "country_name_it"}},
  };
  for (const auto& c : cases) {
    // Takes every row in turn, so the first and the last, which have a neighbour on one side only,
    // are covered too.
    for (int chosen = 0; chosen < int(c.rows.size()); ++chosen) {
      SCOPED_TRACE(std::to_string(c.height) + " points, row " + std::to_string(chosen));
      auto picker = CustomDropDownPickerView::create();
      picker->pickerListArray = c.rows;
      picker->selectedIndex = chosen;
      picker->scrollToSelectedRow();
      vantaline::setPopupHeight(*picker, c.height);
      show(picker);
      app().settle();
      // Brings the frames up to date before they are measured.
      picker->layoutIfNeeded();
      ASSERT_DOUBLE_EQ(picker->bounds().height(), c.height);
      auto& wheel = *picker->customSelectionPicker;
      ASSERT_EQ(wheel.selectedRowInComponent(0), chosen);
      const double h = wheel.rowHeightForComponent(0);
      const auto frame = wheel.frame();
      EXPECT_LE(frame.maxY(), picker->bounds().height());
      for (int row : {chosen - 1, chosen + 1}) {
        if (row < 0 || row >= int(c.rows.size()))
          continue;
        // The chosen row sits at the wheel's middle and its neighbours one row height away. With
        // rows of 40 points, the row below has its centre at midY + 40 and reaches from midY + 20
        // to midY + 60, so the wheel must be at least 120 points high to show both neighbours
        // whole.
        const double mid = frame.midY() + (row - chosen) * h;
        EXPECT_GE(mid - h / 2, frame.minY()) << c.rows[size_t(row)] << " cut at the top";
        EXPECT_LE(mid + h / 2, frame.maxY()) << c.rows[size_t(row)] << " cut at the bottom";
      }
      // Clears the presenter so that the next round's pop-up does not meet this one.
      platform::ui::MessagePresenter::shared().hide();
      app().settle();
    }
  }
}

// The scroll asked for is carried out later, not inside the call. The wheel is first put on row 1,
// which differs from both expected results, so a scroll that never ran could not pass.
TEST_F(PickerPopupsTest, TheWheelScrollsToTheChosenRowOnALaterTurn) {
  // With no chosen index the wheel goes to row 0; with index 2 it goes to row 2.
  for (auto [index, expected] : {std::pair<std::optional<int>, int>{std::nullopt, 0}, {2, 2}}) {
    auto picker = CustomDropDownPickerView::create();
    picker->pickerListArray = {"country_name_de", "country_name_fr", "country_name_gb"};
    picker->customSelectionPicker->selectRow(1, 0);
    picker->selectedIndex = index;
    picker->scrollToSelectedRow();
    // Still on the old row straight after the call, since the pending scroll runs only once the
    // app settles.
    EXPECT_EQ(picker->customSelectionPicker->selectedRowInComponent(0), 1);
    app().settle();
    EXPECT_EQ(picker->customSelectionPicker->selectedRowInComponent(0), expected);
  }
}

TEST_F(PickerPopupsTest, CloseRecordsTheActionAndHidesAndTheWindowRisesAfterAFifthOfASecond) {
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = {"country_name_de"};
  show(picker);
  // A tenth of a second is short of the 0.2 seconds, so the level must not have changed yet. The
  // further 0.15 brings the total to 0.25, just past it.
  app().advance(0.1);
  EXPECT_NE(picker->window()->windowLevel(), 2001.2);
  app().advance(0.15);
  EXPECT_DOUBLE_EQ(picker->window()->windowLevel(), 2001.2);
  picker->layoutIfNeeded();
  // The holder is not an element itself; the close button and the wheel are offered separately, in
  // that order.
  EXPECT_FALSE(picker->pickerHolderView->isAccessibilityElement);
  EXPECT_TRUE(picker->customSelectionPicker->isAccessibilityElement);
  ASSERT_EQ(picker->accessibilityElements.size(), 2u);
  // The list holds weak references, so each is locked before it is compared.
  EXPECT_EQ(picker->accessibilityElements[0].lock(), picker->closeButton);
  EXPECT_EQ(picker->accessibilityElements[1].lock(), picker->customSelectionPicker);

  // Earlier steps may already have recorded events, so the tap is measured as exactly one more.
  const auto before = events().size();
  ASSERT_TRUE(app().tap(picker->closeButton));
  EXPECT_FALSE(isShown(picker));
  ASSERT_EQ(events().size(), before + 1);
  EXPECT_EQ(events().back().name, "CUSTOM_ALERT_CLOSE_ACTION");
  EXPECT_EQ(events().back().properties["Screen Name"].stringValue(), "CUSTOM_ALERT_POPUP_SCREEN");
}

// Keeps each pick as tag, row and component, with the tag read from the view that was passed in:
// row 2 of a picker tagged 4 is stored as {4, 2, 0}.
class RecordingPickerDelegate : public vantaline::CustomPickerViewDelegate {
 public:
  void customPickerView(vantaline::CustomPickerView& view, int row, int component) override {
    picks.push_back({view.tag(), row, component});
  }
  std::vector<std::array<int, 3>> picks;
};

// Titles come from LABEL and are translated; an entry with only a KEY gets an empty title but
// keeps its row, so the rows after it do not shift.
TEST_F(PickerPopupsTest, LabelListShowsTranslatedLabelsAndTellsAWeakDelegate) {
  auto picker = vantaline::CustomPickerView::create();
  picker->setTag(4);
  picker->items = {platform::Dictionary{{"LABEL", "country_name_de"}, {"KEY", "DE"}},
                   platform::Dictionary{{"KEY", "XX"}},
                   platform::Dictionary{{"LABEL", "country_name_fr"}}};
  auto delegate = std::make_shared<RecordingPickerDelegate>();
  picker->delegate = delegate;
  show(picker);
  app().settle();
  auto& wheel = picker->pickerView;
  EXPECT_EQ(wheel->titleForRow(0, 0), "Germany");
  EXPECT_EQ(wheel->titleForRow(1, 0), "");
  ASSERT_TRUE(app().pickRow(wheel, 2));
  // Three items make 2 the last valid row. Row 3 must add nothing, which the count of one pick
  // confirms.
  picker->didSelectRow(*wheel, 3, 0);
  ASSERT_EQ(delegate->picks.size(), 1u);
  EXPECT_EQ(delegate->picks[0], (std::array<int, 3>{4, 2, 0}));
  EXPECT_TRUE(isShown(picker));

  // The picker holds its delegate weakly, so this ends the delegate's life. The next pick then has
  // nobody to tell and must still go through.
  delegate.reset();
  ASSERT_TRUE(app().pickRow(wheel, 0));
  picker->backgroundAction();
  EXPECT_FALSE(isShown(picker));
}

// Keeps the reported dates in order, so a test can count the reports as well as compare their
// values.
class RecordingTimeDelegate : public vantaline::TimeSelectionViewDelegate {
 public:
  void timeSelectionView(vantaline::TimeSelectionView&, platform::Date date) override {
    dates.push_back(date);
  }
  std::vector<platform::Date> dates;
};

TEST_F(PickerPopupsTest, TheTimeWheelFollowsTheTwelveOrTwentyFourHourChoice) {
  struct Case {
    const char* phoneLocale;
    bool twelveHour;
  };
  for (auto c : {Case{"en_US", true}, Case{"de_DE", false}, Case{"en_GB", false}}) {
    SCOPED_TRACE(c.phoneLocale);
    // Set before the view is created, because the wheel's locale is read right after creation.
    platform::Locale::setCurrent(platform::Locale(c.phoneLocale));
    auto view = vantaline::TimeSelectionView::create();
    ASSERT_TRUE(view->timePicker->locale) << "the user's choice, not the phone's locale";
    // Looks for the M of AM or PM, which a 24-hour time does not contain.
    EXPECT_EQ(view->timePicker->shownText().find("M") != std::string::npos, c.twelveHour)
        << view->timePicker->shownText();
  }
}

TEST_F(PickerPopupsTest, TheTimeWheelStopsAtTheLatestTimeAndReportsEachChange) {
  auto view = vantaline::TimeSelectionView::create();
  auto delegate = std::make_shared<RecordingTimeDelegate>();
  view->delegate = delegate;
  show(view);
  app().settle();
  // Read once, after settling, so that the limit and all the expected dates are measured from the
  // same instant.
  const platform::Date now = platform::Clock::now();
  view->setMaximumDate(now);
  ASSERT_TRUE(app().pickDate(view->timePicker, platform::Date(now.timeIntervalSince1970 - 600)));
  // An hour past the limit is brought back to the limit and still reported, whereas ten minutes
  // before it went through unchanged.
  ASSERT_TRUE(app().pickDate(view->timePicker, platform::Date(now.timeIntervalSince1970 + 3600)));
  ASSERT_EQ(delegate->dates.size(), 2u);
  EXPECT_EQ(delegate->dates[0], platform::Date(now.timeIntervalSince1970 - 600));
  EXPECT_EQ(delegate->dates[1], now);

  // The limit has to go first, or the reminder two hours ahead would be held back to now.
  view->setMaximumDate(std::nullopt);
  const platform::Date reminder(now.timeIntervalSince1970 + 7200);
  view->setTime(reminder);
  // Setting no time keeps the one already shown. Neither setTime call is reported, so the count
  // below stays at the two picks.
  view->setTime(std::nullopt);
  EXPECT_EQ(view->timePicker->date(), reminder);
  EXPECT_EQ(delegate->dates.size(), 2u);
  view->layoutIfNeeded();
  EXPECT_FALSE(view->isAccessibilityElement);
  ASSERT_EQ(view->accessibilityElements.size(), 1u);
  EXPECT_EQ(view->accessibilityElements[0].lock(), view->timePicker);
}

}  // namespace
}  // namespace apptest::pickerpopupstest
