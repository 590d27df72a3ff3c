// CompatibleDevicesTableViewCell: one model of the compatible devices list: its picture and its
// name in "Lato-Bold" 15, the picture leading (at the right under right-to-left). configure() shows
// the view model's texts (nothing without one; the picture is left as it is when the model names
// none). Selecting it shows no highlight.
#pragma once

#include <memory>
#include <optional>

#include "devices/pairing/CompatibleDevicesTableViewCellViewModel.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CompatibleDevicesTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifierName = "CompatibleDevicesTableViewCell";

  CompatibleDevicesTableViewCell();

  std::shared_ptr<platform::ui::Label> deviceNameLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::optional<CompatibleDevicesTableViewCellViewModel> viewModel;

  void configure();
  void setSelected(bool selected, bool animated) override;
  void layoutSubviews() override;
};

}  // namespace vantaline
