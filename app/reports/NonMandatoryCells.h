// The cells of the questionnaire's optional and follow-up screens, each laid out in a nib named
// after its class: a question heading (NonMandatoryTitleCell), a question answered from a
// drop-down list (NonMandatoryDropDownCell), a field with an add button for a condition the user
// types (NonMandatoryAddConditionsTableViewCell), the mandatory questions' Next button
// (MandatoryNextButtonTableViewCell), a disease to tick with a description field
// (DiseasesSelectionWithTextCell), a free-text job description (JobDescriptionTextFieldCell), and
// the follow-up screen's welcome heading (RandomQuestionsHeaderCell) and question
// (RandomQuestionTitleCell), and the report flow's heading (PremiumReportTitleCell) and text with
// its hint (PremiumDescriptionAndHintCell). They hold their controls and set their fixed texts when
// loaded; the screen fills them with data, tags and targets. A button with a block calls it with
// the cell and the tapped button, and does nothing without one. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "reports/RandomQuestionTitleCell.h"

namespace vantaline {

class NonMandatoryTitleCell : public platform::ui::TableViewCell {
 public:
  NonMandatoryTitleCell();
  std::shared_ptr<platform::ui::Label> titleLabel;

  // The heading's font on the screen of that class name: on the optional screen sections 4 to 6
  // are bold, on the mandatory screen sections 6 and 7, every other section regular (Lato 15); on
  // any other screen the nib's font stays.
  void applyTitleFont(int section, const std::string& screenName);
};

class NonMandatoryDropDownCell : public platform::ui::TableViewCell {
 public:
  NonMandatoryDropDownCell();
  std::shared_ptr<platform::ui::Button> bottomArrowButton;
  std::shared_ptr<platform::ui::Label> valueLabel;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> dropDownArrowButton;
  QuestionnaireActionBlock<NonMandatoryDropDownCell> dropDownButtonClickActionBlock;

  // The arrow's picture.
  void awakeFromNib() override;
};

class NonMandatoryAddConditionsTableViewCell : public platform::ui::TableViewCell {
 public:
  NonMandatoryAddConditionsTableViewCell();
  std::shared_ptr<platform::ui::TextField> conditionNameTextField;
  std::shared_ptr<platform::ui::Button> addConditionButton;

  // The field's placeholder and the button's title.
  void awakeFromNib() override;
};

// The Next button at the end of the mandatory questions; the screen gives it its tag and target.
class MandatoryNextButtonTableViewCell : public platform::ui::TableViewCell {
 public:
  MandatoryNextButtonTableViewCell();
  std::shared_ptr<platform::ui::Button> nextButton;
};

class PremiumReportTitleCell : public platform::ui::TableViewCell {
 public:
  PremiumReportTitleCell();
  std::shared_ptr<platform::ui::Label> titleLabel;
};

// A hint over a description; the description's top hangs from the hint by
// descriptionTopConstraint.
class PremiumDescriptionAndHintCell : public platform::ui::TableViewCell {
 public:
  // The nib's gap between the description and the hint below it.
  static constexpr double kHintGap = 8;
  PremiumDescriptionAndHintCell();
  std::shared_ptr<platform::ui::LayoutConstraint> descriptionTopConstraint;
  std::shared_ptr<platform::ui::Label> hintLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
};

class DiseasesSelectionWithTextCell : public platform::ui::TableViewCell {
 public:
  DiseasesSelectionWithTextCell();
  std::shared_ptr<platform::ui::TextField> pleaseDescribeTextField;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> selectedButton;
  QuestionnaireActionBlock<DiseasesSelectionWithTextCell> radioButtonClickActionBlock;

  // The description field's placeholder.
  void awakeFromNib() override;
};

class JobDescriptionTextFieldCell : public platform::ui::TableViewCell {
 public:
  JobDescriptionTextFieldCell();
  std::shared_ptr<platform::ui::TextField> jobDescriptionTextField;
};

class RandomQuestionsHeaderCell : public platform::ui::TableViewCell {
 public:
  RandomQuestionsHeaderCell();
  std::shared_ptr<platform::ui::Label> hintLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
};

// Registers the cells by class name, for their nibs.
void registerNonMandatoryCells();

// Registers the nib of that class under the class name as the table's reuse identifier.
void registerNibCell(platform::ui::TableView& table, const std::string& className);

}  // namespace vantaline
