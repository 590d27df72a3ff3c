// ConnectedDeviceCollectionViewCell: the card of one paired device on the my-devices screen: its
// name (renamed in place after the edit action: Return ends editing, at most 30 user-perceived
// characters, stored as typed), the user numbers the phone holds on the device, its picture, the
// automatic-transfer switch (on: segment 1, off: segment 2) and the settings, edit, unpair and
// sync-all-data buttons. Name and switch changes go to its view model; unpair and settings run
// the closures the screen installs; sync all data goes to the view model's delegate with the
// button's tag as row. The card's views are built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class ConnectedDevicesViewModel;
class CustomAddOrEditButton;
class CustomSegmentedControl;
class DefaultLabel;

class ConnectedDeviceCollectionViewCell : public platform::ui::CollectionViewCell,
                                          public platform::ui::TextViewDelegate {
 public:
  static constexpr const char* reuseIdentifierName = "ConnectedDeviceCollectionViewCell";
  static constexpr size_t kMaximumNameLength = 30;

  ConnectedDeviceCollectionViewCell();

  std::shared_ptr<platform::ui::TextView> deviceNameTextView;
  std::shared_ptr<platform::ui::StackView> userNumberStackView;
  std::shared_ptr<DefaultLabel> userNumberLabel;
  std::shared_ptr<platform::ui::Button> unPairButton;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::View> editView;
  std::shared_ptr<platform::ui::View> settingsView;
  std::shared_ptr<platform::ui::StackView> autoSyncStackView;
  std::shared_ptr<platform::ui::Label> autoSyncLabel;
  std::shared_ptr<CustomSegmentedControl> autoSyncSegmentControl;
  std::shared_ptr<platform::ui::Label> autoSyncLabelWhenEnabledByDefault;
  std::shared_ptr<platform::ui::View> syncAllView;
  double deviceImageViewHeight = 0;
  std::shared_ptr<CustomAddOrEditButton> settingsButton;
  std::shared_ptr<CustomAddOrEditButton> editButton;
  std::shared_ptr<CustomAddOrEditButton> syncAllDataButton;
  std::shared_ptr<CustomAddOrEditButton> settingsImageButton;
  std::shared_ptr<CustomAddOrEditButton> editImageButton;
  std::function<void()> unPairActionBlock;
  std::function<void()> settingsActionBlock;
  bool isEditing = false;
  std::shared_ptr<ConnectedDevicesViewModel> viewModel;

  // Fills the card from the view model.
  void configure();

  void unPairButtonClicked();
  void editButtonClicked();
  void settingsButtonClicked();
  void connectedDeviceSegmentValueChanged();
  void syncAllDataButtonClicked();

  bool textViewShouldBeginEditing(platform::ui::TextView& textView);
  bool shouldChangeTextIn(platform::ui::TextView& textView,
                          platform::ui::TextRange range,
                          const std::string& replacement) override;
  void textViewDidEndEditing(platform::ui::TextView& textView);

  // The user-number text of a device on a model for `noOfUsers` users.
  static std::string userNumberText(const class ConnectedDevice& device, int64_t noOfUsers);

  void layoutSubviews() override;

 private:
  void buildViews();
  void wireActions();
  bool wired_ = false;
};

}  // namespace vantaline
