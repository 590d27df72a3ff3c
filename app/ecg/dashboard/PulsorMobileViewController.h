// PulsorMobileViewController: the introduction of a chosen stand-alone ECG recorder: its picture
// and headline (the six-lead recorder has its own), the illustrated steps of a recording joined
// by dots, a button that stores the recorder as the user's and pushes the recording screen, and
// the link to the ECG help videos. Cancel and the recording screen's two menu choices close the
// whole presented flow; the menu choices then post "ekgSettingsChanged" or "ekgDeviceChanged".
// Made from the storyboard "EKGRecording". Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "ecg/EKGDeviceModel.h"
#include "ecg/PulsorMobileViewModel.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class PulsorMobileViewController : public BaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public EKGBaseKVQEcgMonitorViewControllerDelegate {
 public:
  static constexpr const char* cellIdentifier = "PulsorMobileIntroductionCell";

  PulsorMobileViewController();

  std::shared_ptr<platform::ui::TableView> introductionListTableView;
  std::shared_ptr<platform::ui::ImageView> selectDeviceImage;
  std::shared_ptr<platform::ui::Label> deviceTitle;
  std::shared_ptr<platform::ui::Button> beginRecordingButton;
  std::shared_ptr<platform::ui::Button> recordEKGButton;
  std::shared_ptr<platform::ui::View> recordEKGReadingView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  EKGDeviceModel selectDeviceElement;
  PulsorMobileViewModel viewModel;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void cancelButtonAction();
  void beginRecordingButtonPressed();
  void howToRecordEKGButtonAction();
  void ekgSettingsOptionsAction() override;
  void ekgDeviceListAction() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;

 private:
  void setUpView();
  void track(const char* action);
  void dismissThenPost(const char* notification);
};

}  // namespace vantaline
