// ZQEcgMonitorHUDView: the floating card the recording screen lays over the trace to tell the
// user something: a title (or, in its place, a spinner), a message (two stacked labels so that a
// new message cross-fades over the old one), an optional custom view, and one button: a plain
// secondary button or a link with an arrow on its right; tapping it runs the handler. The card
// keeps the title it was made with: updateTitle only switches between that title and the spinner
// (the marker text). In portrait everything is stacked and centred; in any other orientation of
// the status bar the custom view sits on the right and the texts in a column on its left. On a
// compact screen the text styles, margins and button title are smaller. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace ritmova {

inline constexpr const char* ZQEcgMonitorHudViewSpinner = "ZQEcgMonitorHudViewSpinner";

class ZQEcgMonitorHUDView : public PRJProjectableView {
 public:
  using TapHandler = std::function<void()>;

  // initWithTitle:message:customView:secondaryButtonTitle:secondaryButtonTapHandler:
  static std::shared_ptr<ZQEcgMonitorHUDView> createWithSecondaryButton(
      const std::optional<std::string>& title,
      const std::optional<std::string>& message,
      std::shared_ptr<platform::ui::View> customView,
      const std::optional<std::string>& secondaryButtonTitle,
      TapHandler secondaryButtonTapHandler);
  // initWithTitle:message:customView:linkTitle:linkTapHandler:
  static std::shared_ptr<ZQEcgMonitorHUDView> createWithLink(
      const std::optional<std::string>& title,
      const std::optional<std::string>& message,
      std::shared_ptr<platform::ui::View> customView,
      const std::optional<std::string>& linkTitle,
      TapHandler linkTapHandler);

  void updateTitle(const std::string& title);
  void updateMessage(const std::string& message);
  void helpButtonTapped();
  std::string title() const { return titleLabel->text(); }
  const std::shared_ptr<platform::ui::View>& customView() const { return customView_; }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  bool compactScreen = false;
  TapHandler secondaryButtonTapHandler;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ActivityIndicatorView> spinnerView;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Label> messageTwoLabel;
  std::shared_ptr<platform::ui::Button> helpButton;
  std::shared_ptr<platform::ui::GradientLayer> gradientLayer;

 private:
  ZQEcgMonitorHUDView() = default;
  static std::shared_ptr<ZQEcgMonitorHUDView> create(const std::optional<std::string>& title,
                                                     const std::optional<std::string>& message,
                                                     std::shared_ptr<platform::ui::View> customView,
                                                     const std::optional<std::string>& buttonTitle,
                                                     bool link,
                                                     TapHandler handler);
  bool isPortrait() const;
  double verticalMargin() const { return compactScreen ? 8 : 16; }
  std::shared_ptr<platform::ui::Label> visibleMessageLabel() const;
  void portraitMapping(PRJMapping& mapping, const Rect& bounds) const;
  void landscapeMapping(PRJMapping& mapping, const Rect& bounds) const;

  std::shared_ptr<platform::ui::View> customView_;
};

}  // namespace ritmova
