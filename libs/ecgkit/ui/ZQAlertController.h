// ZQAlertController puts a kit alert card on the application's key window over a dimmed layer
// (ZQAlertContainerView, which keeps the card centred at the size the card asks for) and takes it
// away. While the alert is on screen the window holds the container and the container holds the
// controller, so an alert that nobody else keeps lives until it is dismissed or its window goes;
// the controller then knows the container only weakly. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ritmova {

class ZQAlertController;

class ZQAlertContainerView : public platform::ui::View {
 public:
  explicit ZQAlertContainerView(platform::graphics::Rect frame = platform::graphics::Rect());

  std::shared_ptr<platform::ui::View> view;
  std::shared_ptr<ZQAlertController> controller;

  void layoutSubviews() override;
};

class ZQAlertController : public std::enable_shared_from_this<ZQAlertController> {
 public:
  static std::shared_ptr<ZQAlertController> create() {
    return std::make_shared<ZQAlertController>();
  }

  const std::shared_ptr<platform::ui::View>& alertView() const { return alertView_; }
  // Replaces the card and its container.
  void setAlertView(std::shared_ptr<platform::ui::View> alertView);
  // The container, while it is waiting to be shown or on screen.
  std::shared_ptr<ZQAlertContainerView> containerView() const;

  // Fades the container in over 0.3 s on the key window (at once when not animated).
  void showAnimated(bool animated);
  // Takes the container off the window at once.
  void dismiss();

 private:
  void takeDownContainer();

  std::shared_ptr<platform::ui::View> alertView_;
  // Held here until it is shown; afterwards the window owns it (holding it here as well would
  // keep the container and this controller alive for each other after the window went).
  std::shared_ptr<ZQAlertContainerView> unshownContainer_;
  std::weak_ptr<ZQAlertContainerView> containerView_;
};

}  // namespace ritmova
