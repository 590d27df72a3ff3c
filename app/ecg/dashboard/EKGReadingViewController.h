// The ECG recorder selection screen: the region's recorder models, one row each; the user picks a
// row and taps Proceed, which opens the stand-alone recorder's introduction, the combined
// monitor's introduction when that monitor is paired (active, of this app), or, while a
// telehealth device is active, the alert that it has to be removed first, else the monitor's
// pairing introduction. The buy link opens the recorder shop (the no-connection message when the
// network is unreachable). Cancel closes the screen. Proceed acts only on a row that was selected
// and is still in the list. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ecg/EKGDeviceModel.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class EKGReadingViewModel {
 public:
  EKGReadingViewModel();
  std::optional<std::vector<EKGDeviceModel>> ekgDeviceConfigList;
};

class EKGDeviceModelTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EKGDeviceModelTableViewCell";
  EKGDeviceModelTableViewCell();

  std::shared_ptr<platform::ui::ImageView> ekgDeviceImageView;
  std::shared_ptr<platform::ui::Label> ekgDeviceName;
  std::shared_ptr<platform::ui::View> backView;

  const std::optional<EKGDeviceModel>& ekgDeviceModel() const { return ekgDeviceModel_; }
  // A present model fills the name and image; an absent one changes nothing.
  void setEkgDeviceModel(std::optional<EKGDeviceModel> model);

 private:
  std::optional<EKGDeviceModel> ekgDeviceModel_;
};

class EKGReadingViewController : public BaseViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  std::shared_ptr<platform::ui::TableView> ekgDeviceListTableView;
  std::shared_ptr<platform::ui::Label> ekgReadingViewTitleLabel;
  std::shared_ptr<platform::ui::Label> doNotHaveDeviceLabel;
  std::shared_ptr<platform::ui::Button> proceedButton;
  std::shared_ptr<platform::ui::Button> buyEKGDeviceButton;
  int selectedIndex = -1;
  EKGReadingViewModel viewModel;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 80; }

  void proceedActionButton();
  void buyEKGDeviceButtonAction();
  void cancelButtonAction();

 private:
  void setUpView();
  // The pairing introduction of the combined monitor's catalogue model, pushed; nothing when the
  // catalogue has none.
  void showDuetraPairing(const EKGDeviceModel& model);
  void showNext(const char* className, const EKGDeviceModel& model, bool paired);
};

}  // namespace vantaline
