// The answer cells of the health report questionnaire: gender (or any two-choice question), date
// of birth, height, weight, a date picker, a height picker and a disease choice. Each is laid out
// in a nib named after its class and is a view only: the questionnaire fills the texts and images,
// reads the controls and decides what a tap means. A cell with buttons calls the action block its
// owner set, with itself and the tapped button; a tap without a block does nothing. The blocks are
// the owner's closures: an owner that keeps the cell must capture itself weakly. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class DatePicker;
class Label;
class PickerView;
class TextField;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

// What a cell's button calls: the cell and the button that was tapped.
template <class Cell>
using QuestionnaireActionBlock = std::function<void(Cell& cell, platform::ui::Button& button)>;

// Declares the cell's action of that name: it runs the block, when one is set, with the cell and
// the tapping button.
template <class Cell>
void declareBlockAction(Cell& cell,
                        const std::string& name,
                        QuestionnaireActionBlock<Cell> Cell::*block) {
  cell.declareAction(name, [&cell, block](platform::Object* sender) {
    auto* button = dynamic_cast<platform::ui::Button*>(sender);
    if (button && cell.*block)
      (cell.*block)(cell, *button);
  });
}

class MandatoryGenderTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryGenderTableViewCell();
  std::shared_ptr<platform::ui::Label> femaleTitleLabel;
  std::shared_ptr<platform::ui::Label> maleTitleLabel;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> femaleSelectedButton;
  std::shared_ptr<platform::ui::Button> maleSelectedButton;
  QuestionnaireActionBlock<MandatoryGenderTableViewCell> maleButtonClickActionBlock;
  QuestionnaireActionBlock<MandatoryGenderTableViewCell> femaleButtonClickActionBlock;
};

// The date of birth's year, month and day buttons; each runs its action, when one is set. Until
// a date is chosen each shows the nib's title as a prompt.
class MandatoryDateOfBirthTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryDateOfBirthTableViewCell();
  void awakeFromNib() override;
  std::shared_ptr<platform::ui::Button> yearButton;
  std::shared_ptr<platform::ui::Button> dayButton;
  std::shared_ptr<platform::ui::Button> monthButton;
  std::function<void()> yearButtonClickActionBlock;
  std::function<void()> dayButtonClickActionBlock;
  std::function<void()> monthButtonClickActionBlock;
};

class MandatoryHeightTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryHeightTableViewCell();
  std::shared_ptr<platform::ui::View> cmsView;
  std::shared_ptr<platform::ui::View> feetView;
  std::shared_ptr<platform::ui::TextField> cmsTextField;
  std::shared_ptr<CustomSegmentedControl> feetCmsSegmentSelection;
  std::shared_ptr<platform::ui::Button> inchesButton;
  std::shared_ptr<platform::ui::Button> feetButton;
  std::shared_ptr<platform::ui::Label> errorLabel;
  std::shared_ptr<platform::ui::View> errorMessageView;
  QuestionnaireActionBlock<MandatoryHeightTableViewCell> inchsButtonClickActionBlock;
  QuestionnaireActionBlock<MandatoryHeightTableViewCell> feetButtonClickActionBlock;

  // The unit segments (feet 1, centimetres 2) and the feet and inch button titles.
  void awakeFromNib() override;
};

class MandatoryWeightTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryWeightTableViewCell();
  std::shared_ptr<platform::ui::TextField> detailTextField;
  std::shared_ptr<platform::ui::View> weightSecondaryView;
  std::shared_ptr<platform::ui::TextField> weightSecondaryTextField;
  std::shared_ptr<CustomSegmentedControl> weightSegmentControl;
  std::shared_ptr<platform::ui::Label> errorLabel;
  std::shared_ptr<platform::ui::View> errorMessageView;

  // The unit control's font: "Lato-Bold" 13.
  void awakeFromNib() override;
};

class MandatoryPickerViewTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryPickerViewTableViewCell();
  std::shared_ptr<platform::ui::DatePicker> customPickerView;
};

class HeightPickerViewCell : public platform::ui::TableViewCell {
 public:
  HeightPickerViewCell();
  std::shared_ptr<platform::ui::PickerView> feetAndCmsPicker;
};

class DiseasesSelectionWithoutTextCell : public platform::ui::TableViewCell {
 public:
  DiseasesSelectionWithoutTextCell();
  // The row's height in the nib, and how much taller the row of `title` is: a condition the user
  // typed, at any length, wraps under its first line, and its row grows with it.
  static constexpr double rowHeight = 44;
  static double titleGrowth(const std::string& title);
  void awakeFromNib() override;
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::Button> selectedButton;
  std::shared_ptr<platform::ui::Label> titleLabel;
  QuestionnaireActionBlock<DiseasesSelectionWithoutTextCell> radioButtonClickActionBlock;
};

// Registers the seven cells by class name, for their nibs.
void registerQuestionnaireAnswerCells();

}  // namespace vantaline
