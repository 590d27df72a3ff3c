// The questionnaire's answer cells loaded from their nibs in the app as `vantaline` starts it: the
// height cell's own unit segments and button titles, and the buttons that call their blocks (or
// do nothing without one).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "reports/NonMandatoryCells.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/WQFonts.h"

namespace apptest::questionnaireanswercellstest {
namespace {

using vantaline::localized;

// Loads the questionnaire's cells from their nibs and checks what they bring along before any
// screen fills them: outlets, translated texts, fonts and the blocks behind their buttons. The app
// is launched for real in SetUp, so language and fonts are those of the running app. The load
// helper turns a nib into a typed cell, and the tests then press buttons with sendActions or lay
// the cell out by hand, with no table involved.
class QuestionnaireAnswerCellsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::launchApplication();
    // Lets the work started by the launch finish before a cell is loaded.
    settleRunLoop(app());
  }
  // The application object is shared and outlives the test, so the delegate from the launch is
  // taken off before the base class cleans up.
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }
  // Each nib holds a cell under the nib's own name, so one name serves for both. The result is
  // null when the nib is missing its cell or the cell is of another class.
  template <class Cell>
  static std::shared_ptr<Cell> load(const std::string& name) {
    return std::dynamic_pointer_cast<Cell>(
        platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
  }
};

TEST_F(QuestionnaireAnswerCellsTest, TheHeightCellComesWithItsUnitsAndButtonTitles) {
  auto cell = load<vantaline::MandatoryHeightTableViewCell>("MandatoryHeightTableViewCell");
  ASSERT_TRUE(cell);
  // The options are one text with "|" between the segments, and two parts must give two buttons.
  EXPECT_EQ(cell->feetCmsSegmentSelection->options(),
            localized("def_feet") + "|" + localized("def_cm"));
  EXPECT_EQ(cell->feetCmsSegmentSelection->buttons.size(), 2u);
  EXPECT_EQ(cell->feetButton->titleForState(platform::ui::ControlState::normal),
            localized("def_feet"));
  EXPECT_EQ(cell->inchesButton->titleForState(platform::ui::ControlState::normal),
            localized("def_inches"));
  auto weight = load<vantaline::MandatoryWeightTableViewCell>("MandatoryWeightTableViewCell");
  ASSERT_TRUE(weight);
  // The size is set on the control itself, not on a label, and must be there straight after
  // loading.
  EXPECT_DOUBLE_EQ(weight->weightSegmentControl->font.pointSize(), 13);
}

TEST_F(QuestionnaireAnswerCellsTest, TheHeightCellSpeaksTheAppLanguageFromTheNib) {
  struct Case {
    const char* language;
    const char* options;
    const char* feet;
    const char* inches;
  };
  // Expected texts are written out instead of taken from localized(), so a cell that stayed in the
  // wrong language cannot match by using the same lookup.
  const Case cases[] = {
      {"de-DE", "ft|cm", "ft", "in"},
      {"ar", "\u0642\u062f\u0645|\u0633\u0645", "\u0642\u062f\u0645", "\u0628\u0648\u0635\u0629"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Set before loading, because the cell takes its texts while it comes out of the nib; a cell
    // loaded earlier is not what is tested here.
    vantaline::RegionSettingsManager::shared().setAppLanguage(c.language);
    auto cell = load<vantaline::MandatoryHeightTableViewCell>("MandatoryHeightTableViewCell");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->feetCmsSegmentSelection->options(), std::string(c.options));
    ASSERT_EQ(cell->feetCmsSegmentSelection->buttons.size(), 2u);
    EXPECT_EQ(cell->feetButton->titleForState(platform::ui::ControlState::normal),
              std::string(c.feet));
    EXPECT_EQ(cell->inchesButton->titleForState(platform::ui::ControlState::normal),
              std::string(c.inches));
  }
  // The manager is shared, so the language is put back for what runs later.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(QuestionnaireAnswerCellsTest, ButtonsCallTheBlockSetLastAndNothingWithoutOne) {
  auto gender = load<vantaline::MandatoryGenderTableViewCell>("MandatoryGenderTableViewCell");
  ASSERT_TRUE(gender);
  gender->maleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);  // no block
  // Two counters tell which block ran: the first is assigned and then replaced, so it must stay at
  // 0.
  int first = 0;
  int second = 0;
  platform::ui::Button* tapped = nullptr;
  gender->maleButtonClickActionBlock = [&](auto&, platform::ui::Button&) { ++first; };
  gender->maleButtonClickActionBlock = [&](vantaline::MandatoryGenderTableViewCell& cell,
                                           platform::ui::Button& button) {
    // The block receives the very cell and button that were pressed, which lets a table screen
    // tell its rows apart.
    EXPECT_EQ(&cell, gender.get());
    tapped = &button;
    ++second;
  };
  gender->maleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  // The female button has a block of its own, not set here, so this press must neither fail nor
  // reach the male block.
  gender->femaleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "only the male block, set last, ran";
  EXPECT_EQ(tapped, gender->maleSelectedButton.get());

  // These two are only checked for loading; a broken outlet or class name in the nib would show
  // here.
  for (const char* name : {"MandatoryPickerViewTableViewCell", "HeightPickerViewCell"})
    EXPECT_TRUE(platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr)) << name;
  // The same rule for a cell whose block has another name: one press, one call.
  auto disease =
      load<vantaline::DiseasesSelectionWithoutTextCell>("DiseasesSelectionWithoutTextCell");
  ASSERT_TRUE(disease);
  int chosen = 0;
  disease->radioButtonClickActionBlock = [&](auto&, platform::ui::Button&) { ++chosen; };
  disease->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(chosen, 1);
}

// The report flow's cells from their nibs: their outlets, and a description placed from the top by
// its top constraint with the hint beneath it.
TEST_F(QuestionnaireAnswerCellsTest, TheReportFlowCellsComeWithTheirOutlets) {
  auto title = load<vantaline::PremiumReportTitleCell>("PremiumReportTitleCell");
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->titleLabel);
  auto next = load<vantaline::MandatoryNextButtonTableViewCell>("MandatoryNextButtonTableViewCell");
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->nextButton);
  auto hint = load<vantaline::PremiumDescriptionAndHintCell>("PremiumDescriptionAndHintCell");
  // The outlets are checked together before use, since the lines below dereference all three.
  ASSERT_TRUE(hint && hint->hintLabel && hint->descriptionLabel && hint->descriptionTopConstraint);
  hint->hintLabel->setText("A hint");
  hint->descriptionLabel->setText("A description");
  // Two gaps are tried because a single one could match a fixed position in the nib; moving from 0
  // to 40 shows that the constraint really places the description.
  for (double gap : {0.0, 40.0}) {
    hint->descriptionTopConstraint->setConstant(gap);
    hint->setFrame(platform::ui::Rect(0, 0, 375, 160));
    // Frames are out of date after a constraint changes, so the layout has to run before they are
    // read.
    hint->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(hint->descriptionLabel->frame().minY(), gap);
    // Only the order is required, not a distance: the hint may start exactly where the description
    // ends.
    EXPECT_GE(hint->hintLabel->frame().minY(), hint->descriptionLabel->frame().maxY());
  }
}

// A heading's font by section on the two questionnaire screens; another screen keeps the nib's.
TEST_F(QuestionnaireAnswerCellsTest, TheHeadingFontFollowsTheSectionAndTheScreen) {
  // Named locals, not temporaries, because each Case keeps a reference to its screen name.
  const std::string optional = "PremiumReportNonMandatoryFieldViewController";
  const std::string mandatory = "PremiumReportMandatoryFieldViewController";
  struct Case {
    const std::string& screen;
    int section;
    const char* font;
  };
  // The rows sit on both sides of each limit: the optional screen is bold from 4 to 6 and the
  // mandatory one from 6 to 7, so section 5 is bold on one and regular on the other.
  const Case cases[] = {
      {optional, 0, "Lato-Regular"},  {optional, 3, "Lato-Regular"}, {optional, 4, "Lato-Bold"},
      {optional, 5, "Lato-Bold"},     {optional, 6, "Lato-Bold"},    {optional, 7, "Lato-Regular"},
      {mandatory, 5, "Lato-Regular"}, {mandatory, 6, "Lato-Bold"},   {mandatory, 7, "Lato-Bold"},
      {mandatory, 8, "Lato-Regular"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen + " section " + std::to_string(c.section));
    auto cell = load<vantaline::NonMandatoryTitleCell>("NonMandatoryTitleCell");
    ASSERT_TRUE(cell && cell->titleLabel);
    // Starts from a face and size that no case expects, so a match proves that both were set by
    // applyTitleFont.
    cell->titleLabel->setFont(vantaline::fontNamed("Lato-Light", 11));
    cell->applyTitleFont(c.section, c.screen);
    EXPECT_EQ(cell->titleLabel->font(), vantaline::fontNamed(c.font, 15));
  }
  auto other = load<vantaline::NonMandatoryTitleCell>("NonMandatoryTitleCell");
  ASSERT_TRUE(other && other->titleLabel);
  const auto nibFont = other->titleLabel->font();
  // Section 5 would be bold on the optional screen; with a screen name the cell does not know, the
  // font must stay untouched.
  other->applyTitleFont(5, "CareTeamViewController");
  EXPECT_EQ(other->titleLabel->font(), nibFont);
}

// The optional screen's cells: their fixed texts and pictures, and buttons that call the block
// set last (nothing without one).
TEST_F(QuestionnaireAnswerCellsTest, TheOptionalCellsComeWithTheirTextsAndCallTheirBlocks) {
  auto add = load<vantaline::NonMandatoryAddConditionsTableViewCell>(
      "NonMandatoryAddConditionsTableViewCell");
  ASSERT_TRUE(add);
  // The placeholder is optional; an empty text stands in for a missing one, so the check fails
  // with a readable difference.
  EXPECT_EQ(add->conditionNameTextField->attributedPlaceholder
                .value_or(platform::graphics::AttributedString())
                .string(),
            localized("questionnaire_condition_name"));
  EXPECT_EQ(add->addConditionButton->titleForState(platform::ui::ControlState::normal),
            localized("questionnaire_add_condition_label"));
  auto next = load<vantaline::NonMandatoryButtonTableViewCell>("NonMandatoryButtonTableViewCell");
  ASSERT_TRUE(next && next->nextButton);
  EXPECT_EQ(next->addConditionButton->titleForState(platform::ui::ControlState::normal),
            localized("questionnaire_add_condition_label"));
  auto described = load<vantaline::DiseasesSelectionWithTextCell>("DiseasesSelectionWithTextCell");
  ASSERT_TRUE(described);
  EXPECT_EQ(described->pleaseDescribeTextField->attributedPlaceholder
                .value_or(platform::graphics::AttributedString())
                .string(),
            localized("questionnaire_please_describe_label"));
  auto dropDown = load<vantaline::NonMandatoryDropDownCell>("NonMandatoryDropDownCell");
  ASSERT_TRUE(dropDown);
  // The arrow picture comes from the nib for the normal state, before any code has set one.
  EXPECT_TRUE(dropDown->bottomArrowButton->imageForState(platform::ui::ControlState::normal));
  for (const char* name : {"JobDescriptionTextFieldCell", "RandomQuestionsHeaderCell",
                           "RandomQuestionTitleCell", "NonMandatoryTitleCell"})
    EXPECT_TRUE(platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr)) << name;

  // Pressed before any block is set: neither press may fail, and neither may show up in the lists
  // that follow.
  dropDown->dropDownArrowButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  described->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  int earlier = 0;
  // Collects the buttons of both cells in one list, so the order of the calls is checked too.
  std::vector<platform::ui::Button*> tapped;
  dropDown->dropDownButtonClickActionBlock = [&](auto&, platform::ui::Button&) { ++earlier; };
  dropDown->dropDownButtonClickActionBlock = [&](vantaline::NonMandatoryDropDownCell& cell,
                                                 platform::ui::Button& button) {
    EXPECT_EQ(&cell, dropDown.get());
    tapped.push_back(&button);
  };
  described->radioButtonClickActionBlock = [&](vantaline::DiseasesSelectionWithTextCell& cell,
                                               platform::ui::Button& button) {
    EXPECT_EQ(&cell, described.get());
    tapped.push_back(&button);
  };
  dropDown->dropDownArrowButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  described->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(earlier, 0);
  // Exactly two entries, the drop-down first: the replaced block did not run, and the earlier
  // presses were not kept and delivered later.
  EXPECT_EQ(tapped, (std::vector<platform::ui::Button*>{dropDown->dropDownArrowButton.get(),
                                                        described->selectedButton.get()}));
}

}  // namespace
}  // namespace apptest::questionnaireanswercellstest
