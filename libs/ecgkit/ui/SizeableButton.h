// SizeableButton: a button that sizes itself from its title, image and insets, never below a
// minimum size, and keeps one colour per control state for its border and for its image tint
// (white stands in for a missing colour). With image templating on, every image set becomes a
// template image tinted per state. States are looked up exactly: a combined state such as
// highlighted and selected (5) finds no colour unless one was stored for it, which clears the
// border and leaves a template image without a tint of its own.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/ui/Button.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Size;
using platform::ui::ControlState;

class SizeableButton : public platform::ui::Button {
 public:
  // type 0 (custom) is the only type the kit uses.
  static std::shared_ptr<SizeableButton> buttonWithType(int type = 0);
  SizeableButton();

  static Color defaultColor();

  Size minimumSize{0, 0};
  bool supportsImageTemplating() const { return supportsImageTemplating_; }
  void setSupportsImageTemplating(bool on);
  std::map<unsigned, Color> borderColorStates;
  std::map<unsigned, Color> imageColorStates;

  void setBorderColor(std::optional<Color> color, ControlState state);
  void setImageColor(std::optional<Color> color, ControlState state);
  void setImageAndTitleColor(std::optional<Color> color, ControlState state);
  using View::setTintColor;
  void setTintColor(std::optional<Color> color, ControlState state);
  void setImage(std::optional<Image> image, ControlState state = ControlState::normal);

  void setHighlighted(bool on) override;
  void setEnabled(bool on) override;
  void updateBorderColorForCurrentState();
  void updateImageViewTintForCurrentState();

  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const override { return sizeThatFits(bounds().size); }

 private:
  void updateImageForState(ControlState state, platform::graphics::ImageRenderingMode mode);
  bool supportsImageTemplating_ = false;
};

}  // namespace ritmova
