// ZQEcgMonitorHUDCustomView: the content of the recording screen's overlay when it must stop the
// user with a message and one or two choices: an optional picture at the top and one or two
// pill-shaped buttons with the kit's green gradient, each calling its block. The top button
// exists only when both its title and its block are given; the bottom button always exists. The
// first button lies 8 points below the picture on a compact screen, 44 otherwise; with both a
// picture and a top button the bottom button lies 44 points below the top one. Buttons are at
// least 140 points wide. Nothing is laid out at zero bounds. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"

namespace ritmova {

class ZQEcgMonitorHUDCustomView : public PRJProjectableView {
 public:
  using TapHandler = std::function<void()>;

  // initWithImage:topButtonTitle:bottomButtonTitle:topButtonTapHandler:bottomButtonTapHandler:
  static std::shared_ptr<ZQEcgMonitorHUDCustomView> create(
      std::optional<platform::graphics::Image> image,
      std::optional<std::string> topButtonTitle,
      std::optional<std::string> bottomButtonTitle,
      TapHandler topButtonTapHandler,
      TapHandler bottomButtonTapHandler);

  static std::shared_ptr<platform::ui::Button> buttonWithTitle(
      const std::optional<std::string>& title,
      std::function<void()> action);
  static std::shared_ptr<platform::ui::GradientLayer> gradient();
  void topButtonTapped();
  void bottomButtonTapped();
  void updateBottomButtonTitle(const std::string& title);
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  bool compactScreen = false;
  std::shared_ptr<platform::ui::ImageView> imageView;
  TapHandler topButtonTapHandler;
  TapHandler bottomButtonTapHandler;
  std::shared_ptr<platform::ui::Button> topButton;
  std::shared_ptr<platform::ui::GradientLayer> topButtonGradient;
  std::shared_ptr<platform::ui::Button> bottomButton;
  std::shared_ptr<platform::ui::GradientLayer> bottomButtonGradient;

 private:
  ZQEcgMonitorHUDCustomView() { laysOutInSafeArea_ = true; }
};

}  // namespace ritmova
