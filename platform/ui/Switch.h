// Switch: an on/off control. A person's tap flips it and sends valueChanged; setOn from code
// sends nothing.
#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

class Switch : public Control {
 public:
  Switch() : Control(Rect(0, 0, 51, 31)) {}
  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<Color> onTintColor;
  std::optional<Color> thumbTintColor;

  void tapped() override;
  Size intrinsicContentSize() const override { return {51, 31}; }
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  bool on_ = false;
};

}  // namespace platform::ui
