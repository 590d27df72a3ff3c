// DeviceModelTableViewCell: the row of one device model in the pairing device lists: its picture,
// its name and a background view that marks the selected row. Storing a model shows its display
// name and picture; storing none changes nothing.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairDeviceModel;

class DeviceModelTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifierName = "DeviceModelTableViewCell";

  DeviceModelTableViewCell();

  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Label> deviceName;
  std::shared_ptr<platform::ui::View> backView;

  const std::shared_ptr<PairDeviceModel>& deviceModel() const { return deviceModel_; }
  void setDeviceModel(std::shared_ptr<PairDeviceModel> model);

  void layoutSubviews() override;

 private:
  std::shared_ptr<PairDeviceModel> deviceModel_;
};

}  // namespace vantaline
