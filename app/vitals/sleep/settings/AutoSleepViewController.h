// AutoSleepViewController: the watch's automatic sleep (storyboard "Profile", identifier = the
// class name): a switch in the navigation bar and the start and end hour, each opening the hour
// picker. It opens from the profile's options (pushed, with a back button) or from the
// dashboard's sleep views (presented, with Cancel, which only closes: every change is saved at
// once). The model is read again each time the screen is about to show; leaving it after a
// change syncs the profile and starts the watches' transfers. The opener is told after Cancel
// (held weakly). Built in code as its scene would make it; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/settings/AutoSleepViewModel.h"
#include "vitals/sleep/settings/AutosleepTimeView.h"

namespace vantaline {

class AutoSleepViewControllerDelegate {
 public:
  virtual ~AutoSleepViewControllerDelegate() = default;
  // The presented screen was closed: the opener shows the automatic sleep again.
  virtual void reloadSleepAfterAutoSleepChange() = 0;
};

enum class AutoSleepViewTag { startTime = 1, endTime = 2 };

class AutoSleepViewController : public BaseViewController, public AutosleepViewDelegate {
 public:
  static constexpr const char* analyticsScreen = "AUTO_SLEEP";
  // Opened from the profile's settings, or to change the setting from a sleep view.
  enum class ViewType { settings, edit };

  AutoSleepViewController();

  ViewType viewType = ViewType::settings;
  std::weak_ptr<AutoSleepViewControllerDelegate> delegate;
  std::shared_ptr<platform::ui::Switch> autoSleepSwitch;
  std::shared_ptr<AutoSleepViewModel> viewModel;
  double timeSelecitonViewHeight = 300;
  std::shared_ptr<platform::ui::Label> autoSleepInfoLabel;
  std::shared_ptr<platform::ui::Label> startTitleLabel;
  std::shared_ptr<platform::ui::Label> endTitleLabel;
  std::shared_ptr<platform::ui::Label> startTimeLabel;
  std::shared_ptr<platform::ui::Label> startTimeMeridianLabel;
  std::shared_ptr<platform::ui::Label> endTimeLabel;
  std::shared_ptr<platform::ui::Label> endTimeMeridianLabel;
  std::shared_ptr<platform::ui::Button> startTimeSelectionButton;
  std::shared_ptr<platform::ui::Button> endTimeSelectionButton;
  std::optional<AutoSleepViewTag> autoSleepViewTag;
  // The picker while it is shown.
  std::weak_ptr<AutosleepTimeView> timePickerView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void refreshView();
  void switchChanged(platform::ui::Switch& sender);
  void startTimeButtonAction();
  void endTimeButtonAction();
  void showTimePicker();
  void cancelTapped();

  void didSelectHour(const std::string& hour) override;
  void didSelectMeridian(const std::string& meridian, bool isAM) override;

 private:
  bool editsStart() const { return autoSleepViewTag == AutoSleepViewTag::startTime; }
  void setUpCancelButton();
  void setUpSwitch();
  // The time buttons take touches, and their hours read as active, only while automatic sleep
  // is on.
  void setTimesEnabled(bool on);
};

}  // namespace vantaline
