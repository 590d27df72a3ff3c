// The kit's button styles. ZQButton makes the primary, secondary, tertiary and drop-down buttons
// on the newer palette; ZQButtons the older styles on the Helvetica Neue faces; ZQAppearance
// paints a plain colour as a button's per-state background (clipped by its corner radius);
// ZQPickerView makes the kit's picker. Every button is a SizeableButton of the custom type whose
// action (when given) runs on touch-up-inside.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "SizeableButton.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"

namespace ritmova {

using ButtonAction = platform::ui::Control::Action;

class ZQButton {
 public:
  static std::shared_ptr<SizeableButton> primaryButtonWithImage(std::optional<Image> image,
                                                                ButtonAction action);
  static std::shared_ptr<SizeableButton> secondaryButtonBase();
  // Styles 0 (teal on white) and 1 (blue on translucent grey); any other style draws as 0.
  static std::shared_ptr<SizeableButton> secondaryButtonStyle(long style,
                                                              std::optional<Image> image,
                                                              ButtonAction action);
  static std::shared_ptr<SizeableButton> tertiaryButtonWithImage(std::optional<Image> image,
                                                                 ButtonAction action);
  static std::shared_ptr<SizeableButton> dropdownButton(ButtonAction action);
};

// The older styles.
class ZQButtons {
 public:
  static std::shared_ptr<SizeableButton> zqPrimaryButton();
  static std::shared_ptr<SizeableButton> zqPrimaryButtonWithImage(std::optional<Image> image);
  static std::shared_ptr<SizeableButton> zqPrimaryButtonWithColor(const Color& color);
  static std::shared_ptr<SizeableButton> zqPrimaryButtonWithColor(const Color& color,
                                                                  std::optional<Image> image);
  static std::shared_ptr<SizeableButton> zqPrimaryButtonWithColor(const Color& color,
                                                                  std::optional<Image> image,
                                                                  double cornerRadius);
  static std::shared_ptr<SizeableButton> zqPrimaryButtonSquareCornersWithColor(const Color& color);
  static std::shared_ptr<SizeableButton> zqSecondaryButtonBase();
  static std::shared_ptr<SizeableButton> zqSecondaryButtonLight();
  static std::shared_ptr<SizeableButton> zqSecondaryButtonLightWithImage(
      std::optional<Image> image);
  static std::shared_ptr<SizeableButton> zqSecondaryButtonDark();
  static std::shared_ptr<SizeableButton> zqTextOnlyButtonWithColor(const Color& color,
                                                                   std::optional<Image> image);
  static std::shared_ptr<SizeableButton> zqTextOnlyPulsorBlueButton();
  static std::shared_ptr<SizeableButton> zqTextOnlyPulsorBlueButtonWithImage(
      std::optional<Image> image);
  static std::shared_ptr<SizeableButton> zqDropdownButton();
  // With the image on the right, the title, the image view and the button are mirrored so that
  // the image shows after the title while both still read normally.
  static std::shared_ptr<SizeableButton> buttonWithTitle(const std::string& title,
                                                         std::optional<Image> image,
                                                         bool imageOnRight,
                                                         ButtonAction action);
  static std::shared_ptr<SizeableButton> buttonWithTitle(const std::string& title,
                                                         ButtonAction action);
};

class ZQAppearance {
 public:
  static void zq_setBackgroundColor(platform::ui::Button& button,
                                    const Color& color,
                                    ControlState state);
  // The platform's fitting size plus the title insets.
  static Size zqSizeThatFits(const platform::ui::Button& button, Size size);
};

class ZQPickerView {
 public:
  static std::shared_ptr<platform::ui::PickerView> pickerViewWithDelegate(
      std::weak_ptr<platform::ui::PickerViewDelegate> delegate,
      std::weak_ptr<platform::ui::PickerViewDataSource> dataSource);
};

}  // namespace ritmova
