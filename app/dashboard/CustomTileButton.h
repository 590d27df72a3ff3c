// CustomTileButton: one tile of the dashboard's tile bar: an image over a title of up to two
// lines, drawn on (its selected image, white text on the selected colour) or off (its deselected
// image, dark text on the deselected colour, bordered in the selected colour), at half alpha when
// disabled. Setting any of its looks redraws it. Its tag is the tile id (-1 without one). A tap
// flips it and sends its touch-up-inside actions, once per tap however often it was redrawn.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vantaline {

class CustomTileButton : public platform::ui::Control {
 public:
  CustomTileButton();
  explicit CustomTileButton(platform::ui::Rect frame);

  // The tile's position in the bar.
  int index = 0;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::optional<platform::graphics::Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::optional<platform::graphics::Image> image);
  const std::optional<platform::graphics::Image>& deselectedImage() const {
    return deselectedImage_;
  }
  void setDeselectedImage(std::optional<platform::graphics::Image> image);
  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  bool isDisabled() const { return isDisabled_; }
  void setIsDisabled(bool disabled);
  platform::graphics::Color selectedColor() const { return selectedColor_; }
  void setSelectedColor(platform::graphics::Color color);
  platform::graphics::Color deselectedColor() const { return deselectedColor_; }
  void setDeselectedColor(platform::graphics::Color color);

  // Rebuilds the image view and the label and applies the look of the current state.
  void setupView();
  // The tap: flips isOn, redraws and sends the touch-up-inside actions.
  void handleTap();

  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return label_; }

  void layoutSubviews() override;

 private:
  void addTapRecognizer();

  std::string title_;
  std::optional<platform::graphics::Image> selectedImage_;
  std::optional<platform::graphics::Image> deselectedImage_;
  bool isOn_ = false;
  bool isDisabled_ = false;
  platform::graphics::Color selectedColor_;
  platform::graphics::Color deselectedColor_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<platform::ui::Label> label_;
  bool hasTapRecognizer_ = false;
};

}  // namespace vantaline
