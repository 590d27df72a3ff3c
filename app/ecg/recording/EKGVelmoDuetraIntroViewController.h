// EKGVelmoDuetraIntroViewController: the combined blood-pressure and ECG monitor's introduction
// before a recording: a title (paired or not), the device picture, the steps to follow with the
// note, the disclaimer with its manual link (outside Europe, the Middle East and Africa, until the
// user's first recording with the monitor), and buttons to the instruction videos, the do's and
// don'ts and the recording intro.
#pragma once

#include <memory>
#include <vector>

#include "ecg/EKGDeviceModel.h"
#include "ecg/EKGVelmoDuetraDisclaimerCell.h"
#include "ecg/PulsorMobileViewModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class EKGVelmoDuetraIntroViewController : public BaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate,
                                          public EKGVelmoDuetraDisclaimerCellDelegate {
 public:
  EKGVelmoDuetraIntroViewController();

  std::shared_ptr<platform::ui::Label> labelFollowInstruction;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Label> labelTitle;
  std::shared_ptr<platform::ui::Button> btnBeginRecording;
  std::shared_ptr<platform::ui::Button> btnHowToRecordEKG;
  std::shared_ptr<platform::ui::TableView> introTableView;
  std::shared_ptr<platform::ui::Button> buttonRecordingInstructions;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  bool isDevicePairedInRecordingFlow = false;
  EKGDeviceModel selectDeviceElement;
  std::shared_ptr<PulsorMobileViewModel> viewModel = std::make_shared<PulsorMobileViewModel>();
  platform::graphics::TextAttributes howToRecordAttributeText;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void cancelButtonAction();
  void btnHowToRecordEKGClicked();
  void dosAndDontClicked();
  void btnBeginRecordingClicked();
  void openInstructionManual(const std::string& address) override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
};

}  // namespace vantaline
