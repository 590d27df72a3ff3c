// RemindersEditViewController: changes the time of day and the kind of one entry of the reminders
// list and hands an unsaved copy back through ReminderEditDelegate on Done; it stores nothing.
// Five kinds as radio buttons on tappable rows (the general row only with an active paired
// watch-type monitor, resting heart rate only where the region offers ECG) and a time field that
// opens the time wheel. Done is enabled while the picked time or the kind differs from the entry.
// RemindersEditViewModel makes the copy. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserReminder.h"
#include "platform/foundation/Date.h"
#include "screen/BaseViewController.h"
#include "ui/TimeSelectionView.h"

namespace platform::ui {
class Label;
class TextField;
}  // namespace platform::ui

namespace vantaline {

class CustomRadioButton;

class ReminderEditDelegate {
 public:
  virtual ~ReminderEditDelegate() = default;
  virtual void reminderEdited(const UserReminder& reminder) = 0;
};

class RemindersEditViewModel {
 public:
  // An unsaved copy with the kind when one is given and the picked time's hour and minute.
  UserReminder editedReminder(const UserReminder& from,
                              const std::optional<platform::Date>& selectedDate,
                              const std::string& selectedType) const;
};

class RemindersEditViewController : public BaseViewController {
 public:
  static constexpr const char* screenName = "EDIT_REMINDER";
  // The kinds in radio-button order (tags 100 to 104).
  static constexpr const char* optionTypes[] = {"measure", "medication", "normal", "weight",
                                                "restingHeartRate"};

  RemindersEditViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void timeSelectionAction();
  void didSelectRadioButtonAction(platform::ui::Button& button);
  void optionViewClick(size_t position);
  void timeSelected(platform::Date date);
  bool isDoneEnabled() const;
  void doneButtonAction();
  void cancelButtonAction();

  double timeSelecitonViewHeight = 300;
  std::optional<UserReminder> reminder;
  std::optional<RemindersEditViewModel> reminderEditViewModel;
  std::shared_ptr<platform::ui::TextField> timeTextField;
  std::vector<std::shared_ptr<CustomRadioButton>> radioButtons;
  // In radio-button order: measurement, medication, general, weight, resting heart rate.
  std::vector<std::shared_ptr<platform::ui::View>> optionViews;
  std::shared_ptr<platform::ui::Label> kvDisclaimerTextLabel;
  std::string selectedType;
  std::optional<platform::Date> selectedDate;
  std::weak_ptr<ReminderEditDelegate> reminderEditDelegate;

 private:
  void buildContent();
  void selectRadioButton(size_t position);
  void updateDoneButton();
  std::string timeText(platform::Date date) const;
  platform::Date entryTime() const;
  std::shared_ptr<platform::ui::View> content_;
  std::shared_ptr<platform::ui::BarButtonItem> doneButton_;
};

}  // namespace vantaline
