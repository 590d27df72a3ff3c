// The compact weight history's reading rows, loaded from their nibs on the launched app.
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/Localization.h"
#include "vitals/weight/HistoryWeightTableCells.h"

namespace apptest::historyweighttablecellstest {
namespace {

using vantaline::HistroyWeightCellViewModel;

template <class Cell>
std::shared_ptr<Cell> load() {
  auto cell =
      std::dynamic_pointer_cast<Cell>(platform::ui::Storyboard::nibNamed(Cell::reuseIdentifier)
                                          ->instantiateNib(Cell::reuseIdentifier, nullptr));
  EXPECT_TRUE(cell);
  return cell;
}

class HistoryWeightTableCellsTest : public WeightDashboardAppTest {
 protected:
  static vantaline::Weight reading(bool manual) {
    vantaline::Weight w;
    w.setStartDate((kNow - kDay) * 1000);
    w.setTimeZone("0");
    w.updateMeasurementLocalDate();
    w.setMeasurement(70.5);
    w.setBodyFatPercentage(21.5);
    w.setSkeletalMusclePercentage(33);
    w.setIsManual(manual);
    return w;
  }

 public:
  static vantaline::Weight readingForBmi(double bmi) {
    auto w = reading(false);
    w.setBmi(bmi);
    return w;
  }
};

TEST_F(HistoryWeightTableCellsTest, EachRowCopiesItsTextsAndReuseLeavesNoManualMark) {
  auto plain = load<vantaline::HistroyWeightTableViewCell>();
  ASSERT_TRUE(plain);
  plain->viewModel = HistroyWeightCellViewModel(reading(true));
  plain->configure();
  const auto& model = *plain->viewModel;
  EXPECT_EQ(plain->weightLabel->attributedText().string(), model.weightText->string());
  EXPECT_NE(plain->weightLabel->attributedText().string().find("70.5"), std::string::npos);
  EXPECT_EQ(plain->BMILabel->text(), model.BMIText);
  EXPECT_EQ(plain->weightCategoryLabel->text(), model.weightCategory);
  EXPECT_EQ(plain->readingTimeLabel->text(), model.readingTime);
  EXPECT_EQ(plain->readingManualLabel->text(), "Manual");
  plain->viewModel = HistroyWeightCellViewModel(reading(false));
  plain->configure();
  EXPECT_EQ(plain->readingManualLabel->text(), "");
  plain->setSideMargin(20);
  ASSERT_EQ(plain->contentViewSpaceConstraints.size(), 2u);
  EXPECT_EQ(plain->contentViewSpaceConstraints[1]->constant(), 20);

  auto composition = load<vantaline::HistoryWeightForBodyCompositionCell>();
  ASSERT_TRUE(composition);
  composition->viewModel = HistroyWeightCellViewModel(reading(false));
  composition->configure();
  EXPECT_EQ(composition->restingMetabolismLabel->text(),
            composition->viewModel->restingMetabolismText());
  EXPECT_EQ(composition->BMILabel->text(), composition->viewModel->BMIText);

  auto fat = load<vantaline::HistoryFatMuscleCell>();
  ASSERT_TRUE(fat);
  fat->viewModel = HistroyWeightCellViewModel(reading(false));
  fat->configure();
  EXPECT_EQ(fat->bodyFatLabel->text(), fat->viewModel->bodyFatPercentageText());
  EXPECT_EQ(fat->skeletalMuscleLabel->text(), fat->viewModel->skeletalMusclePercentageText());
  EXPECT_EQ(fat->visceralFatLevelLabel->text(), fat->viewModel->visceralFatLevelText());
  // An unconnected outlet is skipped.
  fat->visceralFatLevelLabel.reset();
  EXPECT_NO_THROW(fat->configure());
}

TEST_F(HistoryWeightTableCellsTest, TheEmptyRowShowsAMissingReading) {
  auto cell = load<vantaline::HistroyWeightTableViewCell>();
  ASSERT_TRUE(cell);
  EXPECT_THROW(cell->configure(), std::logic_error);
  cell->viewModel = HistroyWeightCellViewModel(std::nullopt);
  cell->configure();
  const HistroyWeightCellViewModel missing(std::nullopt);
  EXPECT_EQ(cell->weightLabel->attributedText().string(), missing.weightText->string());
  EXPECT_EQ(cell->BMILabel->text(), missing.BMIText);
  EXPECT_EQ(cell->readingManualLabel->text(), "");
}

// The shown label under `view` that draws `text`; none when no label draws it.
std::shared_ptr<platform::ui::Label> labelWithText(platform::ui::View& view,
                                                   const std::string& text) {
  for (const auto& sub : view.subviews()) {
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub);
        label && label->text() == text && !label->isHidden())
      return label;
    if (auto found = labelWithText(*sub, text))
      return found;
  }
  return nullptr;
}

// Each BMI of a row stands under its caption, in the row, and the category under it only when
// the reading has a BMI: a reading without one reads "BMI" over "--", not "--" over "--".
template <class Cell>
void expectCaptionedBmi(Cell& cell) {
  auto weight = HistoryWeightTableCellsTest::readingForBmi(-1);
  cell.viewModel = HistroyWeightCellViewModel(weight);
  cell.configure();
  cell.layoutIfNeeded();
  auto caption = labelWithText(cell, vantaline::localized("def_bmi"));
  ASSERT_TRUE(caption) << "the BMI has its caption";
  const auto captionFrame = caption->convertRectTo(caption->bounds(), &cell);
  const auto valueFrame = cell.BMILabel->convertRectTo(cell.BMILabel->bounds(), &cell);
  EXPECT_EQ(cell.BMILabel->text(), "--");
  EXPECT_EQ(captionFrame.minX(), valueFrame.minX());
  EXPECT_LE(captionFrame.maxY(), valueFrame.minY()) << "the caption stands over the value";
  EXPECT_LE(valueFrame.maxY(), cell.bounds().height());
  EXPECT_TRUE(cell.weightCategoryLabel->isHidden()) << "no second \"--\"";

  weight.setBmi(23.4);
  cell.viewModel = HistroyWeightCellViewModel(weight);
  cell.configure();
  EXPECT_EQ(cell.BMILabel->text(), "23.4");
  EXPECT_FALSE(cell.weightCategoryLabel->isHidden());
  EXPECT_EQ(cell.weightCategoryLabel->text(), vantaline::localized("def_normal"));
  const auto categoryFrame =
      cell.weightCategoryLabel->convertRectTo(cell.weightCategoryLabel->bounds(), &cell);
  EXPECT_GE(categoryFrame.minY(), valueFrame.maxY());
  EXPECT_LE(categoryFrame.maxY(), cell.bounds().height());
}

TEST_F(HistoryWeightTableCellsTest, TheBmiStandsUnderItsCaption) {
  auto plain = load<vantaline::HistroyWeightTableViewCell>();
  ASSERT_TRUE(plain);
  expectCaptionedBmi(*plain);
  auto composition = load<vantaline::HistoryWeightForBodyCompositionCell>();
  ASSERT_TRUE(composition);
  expectCaptionedBmi(*composition);
  EXPECT_TRUE(labelWithText(*composition, vantaline::localized("def_resting_metabolism")))
      << "the resting metabolism has its caption";
}

}  // namespace
}  // namespace apptest::historyweighttablecellstest
