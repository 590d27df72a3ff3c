// The questionnaire's answer cells loaded from their nibs in the app as `vantaline` starts it: the
// height cell's own unit segments and button titles, and the buttons that call their blocks (or
// do nothing without one).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"

namespace apptest::questionnaireanswercellstest {
namespace {

using vantaline::localized;

class QuestionnaireAnswerCellsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }
  template <class Cell>
  static std::shared_ptr<Cell> load(const std::string& name) {
    return std::dynamic_pointer_cast<Cell>(
        platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
  }
};

TEST_F(QuestionnaireAnswerCellsTest, TheHeightCellComesWithItsUnitsAndButtonTitles) {
  auto cell = load<vantaline::MandatoryHeightTableViewCell>("MandatoryHeightTableViewCell");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->feetCmsSegmentSelection->options(),
            localized("def_feet") + "|" + localized("def_cm"));
  EXPECT_EQ(cell->feetCmsSegmentSelection->buttons.size(), 2u);
  EXPECT_EQ(cell->feetButton->titleForState(platform::ui::ControlState::normal),
            localized("def_feet"));
  EXPECT_EQ(cell->inchesButton->titleForState(platform::ui::ControlState::normal),
            localized("def_inches"));
  auto weight = load<vantaline::MandatoryWeightTableViewCell>("MandatoryWeightTableViewCell");
  ASSERT_TRUE(weight);
  EXPECT_DOUBLE_EQ(weight->weightSegmentControl->font.pointSize(), 13);
}

TEST_F(QuestionnaireAnswerCellsTest, ButtonsCallTheBlockSetLastAndNothingWithoutOne) {
  auto gender = load<vantaline::MandatoryGenderTableViewCell>("MandatoryGenderTableViewCell");
  ASSERT_TRUE(gender);
  gender->maleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);  // no block
  int first = 0;
  int second = 0;
  platform::ui::Button* tapped = nullptr;
  gender->maleButtonClickActionBlock = [&](auto&, platform::ui::Button&) { ++first; };
  gender->maleButtonClickActionBlock = [&](vantaline::MandatoryGenderTableViewCell& cell,
                                           platform::ui::Button& button) {
    EXPECT_EQ(&cell, gender.get());
    tapped = &button;
    ++second;
  };
  gender->maleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  gender->femaleSelectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "only the male block, set last, ran";
  EXPECT_EQ(tapped, gender->maleSelectedButton.get());

  for (const char* name : {"MandatoryPickerViewTableViewCell", "HeightPickerViewCell"})
    EXPECT_TRUE(platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr)) << name;
  auto disease =
      load<vantaline::DiseasesSelectionWithoutTextCell>("DiseasesSelectionWithoutTextCell");
  ASSERT_TRUE(disease);
  int chosen = 0;
  disease->radioButtonClickActionBlock = [&](auto&, platform::ui::Button&) { ++chosen; };
  disease->selectedButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(chosen, 1);
}

}  // namespace
}  // namespace apptest::questionnaireanswercellstest
