// CustomUserSelection: a row of equally wide buttons, one per user number (1 ... numberOfUsers,
// or titled by buttonTitles), with which the user-number selection screen asks which numbers
// the user takes on a multi-user device. Registered numbers look unavailable (light grey,
// "UserWhite", white title) but stay tappable; chosen ones look selected ("#0168B5"). One choice,
// or several with allowMultiUserSelection (a tap on a chosen number takes it out again).
//
// Every tap is reported once through the control's touch-up-inside actions, also a tap that
// empties the choice, so that the screen always hears the current selectedUsers.
// Setting a design-time property through its setter rebuilds the buttons; a rebuild keeps
// selectedUsers but draws every button unselected or unavailable. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace platform::ui {
class Button;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class CustomUserSelection : public platform::ui::Control {
 public:
  using Color = platform::graphics::Color;

  CustomUserSelection();

  // The fill of a number that is registered already (the screen's key shows it too).
  static Color unavailableColor();

  std::vector<int> selectedUsers;
  platform::graphics::Font font;
  double width = 30;
  bool allowMultiUserSelection = false;
  std::optional<std::vector<std::string>> buttonTitles;
  std::vector<std::shared_ptr<platform::ui::Button>> buttons;
  std::vector<int32_t> registeredUsers;
  std::shared_ptr<platform::ui::StackView> stackView;
  // What assistive technology reads, in order (the screen sets the buttons).
  std::vector<std::shared_ptr<platform::ui::View>> accessibilityElements;

  int numberOfUsers() const { return numberOfUsers_; }
  void setNumberOfUsers(int count);
  double borderRadius() const { return borderRadius_; }
  void setBorderRadius(double radius);
  double buttonBorderWidth() const { return buttonBorderWidth_; }
  void setButtonBorderWidth(double width);
  Color buttonBorderColor() const { return buttonBorderColor_; }
  void setButtonBorderColor(Color color);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  Color textSelectedColor() const { return textSelectedColor_; }
  void setTextSelectedColor(Color color);
  const std::optional<std::string>& image() const { return image_; }
  void setImage(std::optional<std::string> name);
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> color);

  void setupButtons();
  void buttonTapped(const platform::ui::Button& button);
  void updateViewForUnavailableSpot(platform::ui::Button& button);
  void resetButtonStyles();

 private:
  void applySelectedStyle(platform::ui::Button& button);
  void applyUnselectedStyle(platform::ui::Button& button);
  bool isRegistered(int userNumber) const;

  int numberOfUsers_ = 0;
  double borderRadius_ = 3;
  double buttonBorderWidth_ = 1;
  Color buttonBorderColor_;
  double spacing_ = 15;
  Color textColor_;
  Color textSelectedColor_;
  std::optional<std::string> image_ = std::string("UserGray");
  std::optional<Color> color_;
};

}  // namespace vantaline
