// CustomCheckBox: a square control whose inner square is filled when checked, with two disabled
// looks that show the state without taking taps. The box always draws its outline (1 pt in
// "#0168B5" where its owner gave none) and keeps the inner square clear of it, filled in the
// same blue unless the owner chose another colour: a checked box never reads as a grey block. The
// box keeps one tap recogniser of its own, enabled exactly while the status is checked or unchecked
// (recognisers that others added stay); a tap toggles checked and unchecked, redraws, tells
// didChecked and sends valueChanged. Setting the status in code (setStatus) redraws and tells
// didChecked, without an event. The theme step paints a white background and inner background and a
// "#0168B5" border; a disabled status paints the border "#B0BECC" until then. The box stops
// observing "themeChange" when it goes away.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class CustomCheckBox : public platform::ui::Control, public ThemeChangeObserver {
 public:
  enum class CustomCheckBoxStatus { checked, unchecked, checkedDisabled, uncheckedDisabled };

  CustomCheckBox();
  explicit CustomCheckBox(platform::ui::Rect frame);
  ~CustomCheckBox() override;

  // The inner square, rebuilt on every redraw.
  std::shared_ptr<platform::ui::View> selector;
  std::function<void(CustomCheckBoxStatus)> didChecked;

  CustomCheckBoxStatus status() const { return status_; }
  // Redraws, then tells didChecked.
  void setStatus(CustomCheckBoxStatus status);
  // True only for `checked`; true sets checked, false unchecked.
  bool checked() const { return status_ == CustomCheckBoxStatus::checked; }
  void setChecked(bool on);

  double padding() const { return padding_; }
  void setPadding(double padding);
  double checkedCornerRadius() const { return checkedCornerRadius_; }
  void setCheckedCornerRadius(double radius);
  platform::graphics::Color checkedColor() const { return checkedColor_; }
  void setCheckedColor(platform::graphics::Color color);
  platform::graphics::Color uncheckedColor() const { return uncheckedColor_; }
  void setUncheckedColor(platform::graphics::Color color);

  // The redraw: background, a new inner square pinned at the padding, colours by status.
  void updateView();
  void handleTap();
  void themeChangeAction() override;
  void applyDefaultBackground();
  void applyDefaultUncheckedColor();
  void applyDefaultBorderColor();

  // The box's own tap recogniser (made at the first redraw or status change).
  std::shared_ptr<platform::ui::GestureRecognizer> tapRecognizer() const { return tap_; }

  bool setInspectableValue(const std::string& key, const platform::Value& value) override;
  // A box shown in a window takes taps (for its status) before its first redraw.
  void didMoveToWindow() override;
  // The inner square keeps the padding on every side, and at least 2 pt clear of the outline.
  void layoutSubviews() override;

 private:
  void updateTapRecognizer();
  void placeSelector();

  CustomCheckBoxStatus status_ = CustomCheckBoxStatus::unchecked;
  double padding_ = 0;
  double checkedCornerRadius_ = 0;
  platform::graphics::Color checkedColor_;
  platform::graphics::Color uncheckedColor_ = platform::graphics::Color::whiteColor();
  std::shared_ptr<platform::ui::GestureRecognizer> tap_;
};

}  // namespace vantaline
