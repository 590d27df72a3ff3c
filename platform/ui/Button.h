// Button: a control with a title (plain or attributed), title colour, image and background image
// for each state, falling back to the normal state's; content, title and image insets. Its title
// label and image view are subviews placed by layout, together in the content area: centred, or
// against its left or right edge as contentHorizontalAlignment asks (leading and trailing name the
// edge by the button's layout direction: leading is the right edge right to left); an image or
// title edge inset moves its part (by half the difference of opposite insets) without resizing it.
// Its intrinsic size is the title and image side by side plus the content insets. While highlighted
// (or disabled) the image is dimmed when the matching adjusts-image flag is on (both are, at
// first); a template image takes the image view's tint. A button laid over a tab bar's item slot (a
// "More" button in place of an item) may be given that slot: it then draws its picture and its
// one-line title as the bar draws its items, on the bar's item lines centred on the slot
// (TabBarController::itemPictureFrame, itemTitleFrame), and its title and image edge insets, which
// stack the two on a phone's own metrics, do not move them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

// A system button's title takes the tint when no colour is set for it; a custom button's is
// white.
enum class ButtonType { system, custom };

// Where a button's image and title sit, side by side, across its content area.
enum class ContentHorizontalAlignment { center, left, right, leading, trailing };

class Button : public Control {
 public:
  Button();
  explicit Button(Rect frame);
  explicit Button(ButtonType type);

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
  std::optional<std::string> titleForState(ControlState state) const;
  void setAttributedTitle(std::optional<AttributedString> title,
                          ControlState state = ControlState::normal);
  std::optional<AttributedString> attributedTitleForState(ControlState state) const;
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
  Color titleColorForState(ControlState state) const;
  void setImage(std::optional<Image> image, ControlState state = ControlState::normal);
  std::optional<Image> imageForState(ControlState state) const;
  // The image set for exactly that state, without falling back to the normal state's.
  std::optional<Image> imageSetForState(ControlState state) const;
  void setBackgroundImage(std::optional<Image> image, ControlState state = ControlState::normal);
  std::optional<Image> backgroundImageForState(ControlState state) const;

  // What the button shows in its current state.
  std::string currentTitle() const;
  std::optional<Image> currentImage() const;

  const std::shared_ptr<Label>& titleLabel();
  const std::shared_ptr<ImageView>& imageView();

  // The tab bar slot the button lies over, as `slot` in `in`'s coordinates (the bar's; nullptr:
  // the button's own), followed as the button moves.
  void setTabBarItemSlot(const std::shared_ptr<View>& in, Rect slot);
  // That slot in the button's coordinates; nullopt without one.
  std::optional<Rect> tabBarItemSlot() const;

  EdgeInsets contentEdgeInsets;
  EdgeInsets titleEdgeInsets;
  EdgeInsets imageEdgeInsets;
  ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::center;

  bool adjustsImageWhenHighlighted = true;
  bool adjustsImageWhenDisabled = true;

  void setEnabled(bool on) override;
  void setSelected(bool on) override;
  void setHighlighted(bool on) override;
  void tintColorDidChange() override { refresh(); }
  Size intrinsicContentSize() const override;
  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  // The title's size when it may take `available` points across (0: not known yet).
  Size titleSize(double available) const;
  template <class T>
  std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state) const;
  void refresh();

  std::map<unsigned, std::string> titles_;
  std::map<unsigned, AttributedString> attributedTitles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Image> images_;
  std::map<unsigned, Image> backgrounds_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  ButtonType type_ = ButtonType::system;
  std::weak_ptr<View> slotView_;
  bool slotInOwnBounds_ = false;
  std::optional<Rect> tabBarItemSlot_;
};

}  // namespace platform::ui
