// MorningEveningPopUpViewController: the pop-up in which the user sees and changes the four times
// of the morning and evening measurement windows. A tap on a time box opens a time picker; a
// picked time shows in its box and lives in the view model until Save. Save checks that the times
// form two ordered windows within one day (at most 1439 minutes from morning start to evening
// end): accepted windows are stored for the signed-in user and the pop-up closes; refused ones,
// or a store that fails, keep it open (a refusal with its message). Close and Cancel store
// nothing. Storyboard "MorningEveningPopUpViewController", identifier its class name, presented
// over the full screen; built in code. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"

namespace vantaline {

class ErrorView;

class MorningEveningPopUpViewController : public BaseViewController,
                                          public CustomTimeSelectionViewDelegate {
 public:
  MorningEveningPopUpViewController();

  std::shared_ptr<platform::ui::View> morningStartTimeView;
  std::shared_ptr<platform::ui::View> morningEndTimeView;
  std::shared_ptr<platform::ui::View> eveningStartTimeView;
  std::shared_ptr<platform::ui::View> eveningEndTimeView;
  std::shared_ptr<platform::ui::Button> saveButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::View> popupView;
  std::shared_ptr<platform::ui::Label> titleMessage;
  std::shared_ptr<platform::ui::Label> morningLabel;
  std::shared_ptr<platform::ui::Label> morningStartTimeLabel;
  std::shared_ptr<platform::ui::Label> morningEndTimeLabel;
  std::shared_ptr<platform::ui::Label> eveningLabel;
  std::shared_ptr<platform::ui::Label> eveningStartTimeLabel;
  std::shared_ptr<platform::ui::Label> eveningEndTimeLabel;
  std::shared_ptr<platform::ui::Label> morningToLabel;
  std::shared_ptr<platform::ui::Label> eveningToLabel;
  std::shared_ptr<ErrorView> timeErrorView;

  std::string type = "morningStartTime";
  std::string selectedType;
  bool isDateSelectedFromPicker = false;
  bool resetTime = false;
  double timeSelectionViewHeight = 300;
  platform::Date selectedDate;
  std::string selectedTime;
  std::string currentSelectedTime;
  MorningEveningType selectedTimeField = MorningEveningType::morningStartTime;
  std::shared_ptr<CustomTimeSelectionView> timePickerView;
  MorningEveningViewModel viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The four time boxes.
  void didPressMorningStart();
  void didPressMorningEnd();
  void didPressEveningStart();
  void didPressEveningEnd();
  // Save, and the two ways out without saving.
  void positiveButton();
  void closeButton();
  void destructiveButton();
  void timeSelected(platform::Date time) override;

  // The record Save would store from the chosen times (defaults for unset ones).
  UserTimePref collectTimePreference() const;
  // Stores accepted windows and closes; shows the refusal otherwise. False when nothing was
  // stored.
  bool validateAndSave(UserTimePref& preference);
  // The box's label of a time.
  std::shared_ptr<platform::ui::Label> label(MorningEveningType type) const;

 private:
  void didPressTime(MorningEveningType type);
  void openTimePicker(const std::optional<platform::Date>& current, HourMinute fallback);
};

}  // namespace vantaline
