/*
 * Connects the questionnaire's answer cells to their nibs and passes taps on to the blocks their
 * owner sets. Each constructor declares outlets and actions by name, so the nib can fill and
 * connect them; awakeFromNib then sets what needs the outlets in place. No answer is kept here:
 * the owner reads the controls and handles the taps. The disease cell also sizes itself, with
 * titleGrowth for the row and layoutSubviews for the label, and the two have to agree.
 * registerQuestionnaireAnswerCells makes the classes known by name.
 */
#include "reports/QuestionnaireAnswerCells.h"

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

MandatoryGenderTableViewCell::MandatoryGenderTableViewCell() {
  declareOutlet("femaleTitleLabel", femaleTitleLabel);
  declareOutlet("maleTitleLabel", maleTitleLabel);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("femaleSelectedButton", femaleSelectedButton);
  declareOutlet("maleSelectedButton", maleSelectedButton);
  // The action holds a pointer to the block member, not a copy of the block, so the owner can set
  // or replace the block at any time after construction.
  declareBlockAction(*this, "femaleSelectedButtonClicked:",
                     &MandatoryGenderTableViewCell::femaleButtonClickActionBlock);
  declareBlockAction(*this, "maleSelectedButtonClicked:",
                     &MandatoryGenderTableViewCell::maleButtonClickActionBlock);
}

MandatoryDateOfBirthTableViewCell::MandatoryDateOfBirthTableViewCell() {
  declareOutlet("yearButton", yearButton);
  declareOutlet("dayButton", dayButton);
  declareOutlet("monthButton", monthButton);
  // The three buttons differ only in name and block, so one loop declares them. These blocks take
  // no arguments, which is why declareBlockAction, made for blocks that get the cell and button,
  // does not fit.
  for (auto [name, block] :
       {std::pair{"yearButtonClicked:",
                  &MandatoryDateOfBirthTableViewCell::yearButtonClickActionBlock},
        std::pair{"dayButtonClicked:",
                  &MandatoryDateOfBirthTableViewCell::dayButtonClickActionBlock},
        std::pair{"monthButtonClicked:",
                  &MandatoryDateOfBirthTableViewCell::monthButtonClickActionBlock}})
    declareAction(name, [this, block](platform::Object*) {
      // Calling an empty std::function throws, so a tap before the owner has set the block is
      // dropped here.
      if (this->*block)
        (this->*block)();
    });
}

void MandatoryDateOfBirthTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The button's own nib title is handed back as the prompt with an empty choice, so it shows as a
  // prompt and not as a chosen date part.
  for (const auto& button : {yearButton, monthButton, dayButton})
    if (button)
      showChoiceOrPrompt(*button, "", button->currentTitle());
}

MandatoryHeightTableViewCell::MandatoryHeightTableViewCell() {
  declareOutlet("cmsView", cmsView);
  declareOutlet("feetView", feetView);
  declareOutlet("cmsTextField", cmsTextField);
  declareOutlet("feetCmsSegmentSelection", feetCmsSegmentSelection);
  declareOutlet("inchesButton", inchesButton);
  declareOutlet("feetButton", feetButton);
  declareOutlet("errorLabel", errorLabel);
  declareOutlet("errorMessageView", errorMessageView);
  // The action's name has to match the nib's spelling letter for letter, here "inchs".
  declareBlockAction(
      *this, "inchsButtonClicked:", &MandatoryHeightTableViewCell::inchsButtonClickActionBlock);
  declareBlockAction(
      *this, "feetButtonClicked:", &MandatoryHeightTableViewCell::feetButtonClickActionBlock);
}

void MandatoryHeightTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (feetCmsSegmentSelection) {
    // The order of the options fixes the segment numbers: feet first is 1, centimetres second is
    // 2. Swapping them would swap the units for whoever reads the control.
    feetCmsSegmentSelection->setOptions(localized("def_feet") + "|" + localized("def_cm"));
    feetCmsSegmentSelection->updateView();
  }
  // Until a height is chosen the boxes show their units as prompts, not as values.
  if (inchesButton)
    showChoiceOrPrompt(*inchesButton, "", localized("def_inches"));
  if (feetButton)
    showChoiceOrPrompt(*feetButton, "", localized("def_feet"));
}

MandatoryWeightTableViewCell::MandatoryWeightTableViewCell() {
  declareOutlet("detailTextField", detailTextField);
  declareOutlet("weightSecondaryView", weightSecondaryView);
  declareOutlet("weightSecondaryTextField", weightSecondaryTextField);
  declareOutlet("weightSegmentControl", weightSegmentControl);
  declareOutlet("errorLabel", errorLabel);
  declareOutlet("errorMessageView", errorMessageView);
}

void MandatoryWeightTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (weightSegmentControl) {
    // The font is set before updateView, so that the refresh already works with it.
    weightSegmentControl->font = fontNamed("Lato-Bold", 13);
    weightSegmentControl->updateView();
  }
}

MandatoryPickerViewTableViewCell::MandatoryPickerViewTableViewCell() {
  declareOutlet("customPickerView", customPickerView);
}

HeightPickerViewCell::HeightPickerViewCell() {
  declareOutlet("feetAndCmsPicker", feetAndCmsPicker);
}

DiseasesSelectionWithoutTextCell::DiseasesSelectionWithoutTextCell() {
  declareOutlet("selectedButton", selectedButton);
  declareOutlet("titleLabel", titleLabel);
  declareBlockAction(
      *this, "radioButtonClicked:", &DiseasesSelectionWithoutTextCell::radioButtonClickActionBlock);
}

namespace questionnairecells {
// The title's line and width in the nib.
constexpr double kTitleLine = 20;
constexpr double kTitleWidth = 311;
}  // namespace questionnairecells

// Static, so the owner can work out a row's height before any cell exists. If heightBeyondLine
// gives 16, the row grows from 44 to 60 and layoutSubviews makes the label 20 + 16 = 36 high. The
// width and font used here must match the nib's label, or text and row drift apart.
double DiseasesSelectionWithoutTextCell::titleGrowth(const std::string& title) {
  return heightBeyondLine(title, questionnairecells::kTitleWidth, fontNamed("Lato-Regular", 15),
                          questionnairecells::kTitleLine);
}

void DiseasesSelectionWithoutTextCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (titleLabel) {
    // Zero means no limit on lines; with a fixed number a long condition would be cut off.
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  }
}

void DiseasesSelectionWithoutTextCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (!titleLabel)
    return;
  // Read after the base layout, so the width is the current one. Only the height changes; the
  // label keeps its origin and width.
  auto frame = titleLabel->frame();
  frame.size.height = questionnairecells::kTitleLine +
                      heightBeyondLine(titleLabel->text(), frame.size.width, titleLabel->font(),
                                       questionnairecells::kTitleLine);
  titleLabel->setFrame(frame);
}

// Has to run before a nib that names one of these classes is loaded.
void registerQuestionnaireAnswerCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<MandatoryGenderTableViewCell>("MandatoryGenderTableViewCell");
  registry.registerClass<MandatoryDateOfBirthTableViewCell>("MandatoryDateOfBirthTableViewCell");
  registry.registerClass<MandatoryHeightTableViewCell>("MandatoryHeightTableViewCell");
  registry.registerClass<MandatoryWeightTableViewCell>("MandatoryWeightTableViewCell");
  registry.registerClass<MandatoryPickerViewTableViewCell>("MandatoryPickerViewTableViewCell");
  registry.registerClass<HeightPickerViewCell>("HeightPickerViewCell");
  registry.registerClass<DiseasesSelectionWithoutTextCell>("DiseasesSelectionWithoutTextCell");
}

}  // namespace vantaline
