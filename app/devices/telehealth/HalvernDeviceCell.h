// The rows of the remote patient monitoring programme's screens.
//
// HalvernDeviceCellViewModel: one device's row text ("<display name> - <name>") and picture, from
// a telehealth or a catalogue model.
// HalvernDeviceCell: a device list row found by device identifier: a telehealth model of that
// identifier wins over a catalogue one; an identifier found in neither shows an empty row, also
// in a reused cell.
// HalvernCell: a plain row with a text and a picture that its screen fills.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairDeviceModel;
class TeleHealthPairDeviceModel;

class HalvernDeviceCellViewModel {
 public:
  explicit HalvernDeviceCellViewModel(const TeleHealthPairDeviceModel& deviceModel);
  explicit HalvernDeviceCellViewModel(const PairDeviceModel& deviceModel);

  std::optional<std::string> deviceName;
  std::optional<platform::graphics::Image> deviceImage;
};

class HalvernDeviceCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* identifier = "HalvernDeviceCell";

  HalvernDeviceCell();

  std::shared_ptr<platform::ui::Label> deviceNameLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::optional<HalvernDeviceCellViewModel> viewModel;

  void configure(const std::string& deviceIdentifier);
  void layoutSubviews() override;
};

class HalvernCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* identifier = "HalvernCell";

  HalvernCell();

  std::shared_ptr<platform::ui::Label> optionLabel;
  std::shared_ptr<platform::ui::ImageView> optionImageView;

  void layoutSubviews() override;
};

}  // namespace vantaline
