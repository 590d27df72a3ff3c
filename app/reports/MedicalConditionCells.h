// The rows of the medical conditions list that the questionnaire shares: a condition with two
// numbers (blood pressure, cholesterol) with its Yes/No and its validation message, and the closing
// row in which the user names a condition of their own. Both are made in code and report to their
// owner through a weakly held delegate. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;
class ErrorView;

class MedicalConditionEntriesTableCellDelegate {
 public:
  virtual ~MedicalConditionEntriesTableCellDelegate() = default;
  virtual void medicalConditionEntryChanged(const platform::Dictionary& entry) = 0;
  // A keystroke in one of the number fields: the owner enables its right bar button.
  virtual void enableRightBarButton() {}
};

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

  void configure();
  // The row's height for its shown parts.
  double preferredHeight() const;
  void segmentChanged();

  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

 private:
  void build();
  void reportChange();
  int maximumFor(const platform::ui::TextField& field) const;
};

class AddMedicalConditionTableCellDelegate {
 public:
  virtual ~AddMedicalConditionTableCellDelegate() = default;
  virtual void addMedicalCondition(const std::string& name) = 0;
};

class AddMedicalConditionTableCell : public platform::ui::TableViewCell,
                                     public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* reuseIdentifier = "AddMedicalConditionTableCell";
  static constexpr double height = 150;
  static std::shared_ptr<AddMedicalConditionTableCell> create();

  std::shared_ptr<platform::ui::Label> othersTitleLabel;
  std::shared_ptr<platform::ui::TextField> conditionsTextfield;
  std::shared_ptr<platform::ui::Button> addConditionButton;
  std::shared_ptr<ErrorView> errorMessageView;
  std::weak_ptr<AddMedicalConditionTableCellDelegate> delegate;

  void addConditionTapped();
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

 private:
  void build();
};

}  // namespace vantaline
