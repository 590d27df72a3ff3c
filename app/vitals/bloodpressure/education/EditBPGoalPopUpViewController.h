// EditBPGoalPopUpViewController: the modal pop-up in which the user sets the systolic and
// diastolic goal. The two number fields start from the stored goal; Save checks systolic 60-230
// and diastolic 40-160 (no check that systolic exceeds diastolic), stores the goal, starts a
// profile upload, closes and posts "updateHistoryBPGraphBackground". A goal that cannot be stored
// keeps the pop-up open with the error shown, posts nothing and is logged. Close and Cancel
// discard the input. Main thread only.
//
// BloodPressureGoalStore: the writer of the signed-in user's goals record (installed by the
// composition root).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ErrorView;

class BloodPressureGoalStore {
 public:
  virtual ~BloodPressureGoalStore() = default;
  // Stores the goal in the signed-in user's goals record (a copy of the stored one or a new one),
  // waiting for upload and stamped now; false when it could not be stored.
  virtual bool saveBloodPressureGoal(int64_t systolic, int64_t diastolic) = 0;

  static void install(std::shared_ptr<BloodPressureGoalStore> store);
  static std::shared_ptr<BloodPressureGoalStore> shared();
};

// The goal values the pop-up edits, loaded from the stored goal (a value of 0 counts as none).
struct BloodPressureGoalValues {
  std::optional<int64_t> systolicValue;
  std::optional<int64_t> diastolicValue;

  static BloodPressureGoalValues stored();
  // The key of the message of the first failed check; none when the goal is valid.
  std::optional<std::string> validate() const;
};

class EditBPGoalPopUpViewController : public BaseViewController {
 public:
  EditBPGoalPopUpViewController();
  ~EditBPGoalPopUpViewController() override;

  std::shared_ptr<platform::ui::Button> saveButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::View> popupView;
  std::shared_ptr<platform::ui::Label> titleMessage;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> systolicLabel;
  std::shared_ptr<platform::ui::Label> diastolicToLabel;
  std::shared_ptr<platform::ui::TextField> systolicTextField;
  std::shared_ptr<platform::ui::TextField> diastolicTextField;
  std::shared_ptr<ErrorView> bloodPressureErrorView;
  std::shared_ptr<platform::ui::LayoutConstraint> popviewXAxisConstraint;
  BloodPressureGoalValues goalViewModel = BloodPressureGoalValues::stored();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void positiveButton();
  void closeButton();
  // A tap anywhere on the pop-up outside a field: the typing ends.
  void tappedOnView();
  void textFieldDidChange(platform::ui::TextField& field);
  // Lifts the card, in a 0.2 s animation, until it ends a margin above the keyboard's end frame
  // (its top kept clear of the status bar); a notice without one leaves it in place.
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide();

 private:
  class FieldDelegate;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
  platform::NotificationCenter::Token keyboardShow_;
  platform::NotificationCenter::Token keyboardHide_;
  void hideError();
  void showError(const std::string& key);
  // Cancel and Save stand under the fields, or under the message while a failed check shows
  // one, and the card ends a margin under them.
  void fitCardToMessage();
};

}  // namespace vantaline
