// The rows of the medical conditions list that the questionnaire shares: a condition with two
// numbers (blood pressure, cholesterol) with its Yes/No and its validation message, and the closing
// row in which the user names a condition of their own. Both are made in code and report to their
// owner through a weakly held delegate. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;
class DayGreenNightBlueButton;
class ErrorView;

class MedicalConditionEntriesTableCellDelegate {
 public:
  virtual ~MedicalConditionEntriesTableCellDelegate() = default;
  // The whole item after an answer or a finished number entry.
  virtual void medicalConditionEntryChanged(const platform::Dictionary& entry) = 0;
  // A keystroke in one of the number fields: the owner enables its right bar button.
  virtual void enableRightBarButton() {}
};

// A condition asking Yes/No and, on Yes, two whole numbers. The item's "key" ("cholesterol",
// "bloodpressure") gives the numbers' limits: typing beyond the maximum is refused at once, the
// minimum is checked only when the owner sets needValidation and shows the row again. The cell
// edits medicalConditionItem in place ("value", "titleValue", "subTitleValue") and hands the whole
// item to its delegate; an empty item is no item.
class MedicalConditionEntriesTableCell : public platform::ui::TableViewCell,
                                         public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* reuseIdentifier = "MedicalConditionEntriesTableCell";
  static std::shared_ptr<MedicalConditionEntriesTableCell> create();

  std::weak_ptr<MedicalConditionEntriesTableCellDelegate> delegate;
  std::shared_ptr<platform::ui::Label> itemTitleLabel;
  std::shared_ptr<CustomSegmentedControl> itemSegmentedControl;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::TextField> titleTextField;
  std::shared_ptr<platform::ui::Label> subtitleLabel;
  std::shared_ptr<platform::ui::TextField> subtitleTextField;
  std::shared_ptr<platform::ui::View> valueEntryView;
  std::shared_ptr<ErrorView> errorView;
  bool needValidation = false;
  std::shared_ptr<platform::ui::View> borderView;
  platform::Dictionary medicalConditionItem;

  // Shows medicalConditionItem: the answer, the number entry on Yes, the line while it is closed,
  // and the validation message when asked for.
  void updateCell();
  // The inclusive limits of the first (false) or second (true) number for the item's "key";
  // (0, 0) for any other key.
  std::pair<int, int> valueRange(bool forSubtitle) const;
  // The row's height for its shown parts.
  double preferredHeight() const;
  void itemSegmentValueChanged();

  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  // The title and Yes/No across the row's width, the two numbers side by side under them; mirrored
  // in a right-to-left language.
  void layoutSubviews() override;

 private:
  void build();
  void reportChange();
};

class AddMedicalConditionTableCellDelegate {
 public:
  virtual ~AddMedicalConditionTableCellDelegate() = default;
  // The typed name, unchanged.
  virtual void addMedicalCondition(const std::string& name) = 0;
};

// The closing row: a field of at most maxNameLength UTF-16 units and an add button, usable while
// the text holds more than blanks and tabs. A name made only of digits and signs is refused with
// the error line and stays in the field for correction.
class AddMedicalConditionTableCell : public platform::ui::TableViewCell,
                                     public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicalConditionTableCell";
  static constexpr double height = 150;
  static constexpr size_t maxNameLength = 25;
  static std::shared_ptr<AddMedicalConditionTableCell> create();

  std::shared_ptr<platform::ui::Label> othersTitleLabel;
  std::shared_ptr<platform::ui::TextField> conditionsTextfield;
  std::shared_ptr<DayGreenNightBlueButton> addConditionButton;
  std::shared_ptr<ErrorView> errorMessageView;
  // The order in which assistive technologies read the row.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;
  std::weak_ptr<AddMedicalConditionTableCellDelegate> delegate;

  void addConditionButtonAction();
  void textFieldDidChange();
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;
  // The name field across the row up to the Add button at its end; mirrored in a right-to-left
  // language.
  void layoutSubviews() override;

 private:
  void build();
  void setAddEnabled(bool enabled);
  void hideError();
};

}  // namespace vantaline
