// RefreshControl: the pull-to-refresh control of a scroll view. A pull (what the user's drag past
// the top does, and what tests call) starts refreshing and sends valueChanged; a pull while
// refreshing does nothing. The owner ends refreshing when its work is done. Tint and attributed
// title are what the control shows while pulled. Main thread only.
#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace platform::ui {

class RefreshControl : public Control {
 public:
  RefreshControl() = default;

  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing() { refreshing_ = true; }
  void endRefreshing() { refreshing_ = false; }
  // The user's pull: starts refreshing and tells the targets; ignored while refreshing.
  void pull() {
    if (refreshing_)
      return;
    refreshing_ = true;
    sendActions(ControlEvent::valueChanged);
  }

  const std::optional<AttributedString>& attributedTitle() const { return title_; }
  void setAttributedTitle(std::optional<AttributedString> title) { title_ = std::move(title); }

 private:
  bool refreshing_ = false;
  std::optional<AttributedString> title_;
};

}  // namespace platform::ui
