// ContainerView: the root view of a container screen; its layout calls back into the container
// (which places the bars and the child's view) before the constraint layout of the rest.
#pragma once

#include <functional>

#include "platform/ui/View.h"

namespace platform::ui {

class ContainerView : public View {
 public:
  explicit ContainerView(Rect frame, std::function<void()> onLayout = nullptr)
      : View(frame), onLayout(std::move(onLayout)) {}
  std::function<void()> onLayout;
  void layoutSubviews() override {
    if (onLayout)
      onLayout();
    View::layoutSubviews();
  }
};

}  // namespace platform::ui
