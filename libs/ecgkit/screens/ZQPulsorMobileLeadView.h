// ZQPulsorMobileLeadView: the single-lead recorder's picture with where the fingers go: "Logo Up"
// above a dot and a line down to the device, "Left hand" and "Right hand" on its upper corners.
// While the monitor initialises the active picture lies over the inactive one. Lays out in its
// safe area (nothing at zero bounds); its fitting size is its content's plus 48 points of width.
#pragma once

#include <memory>

#include "../ui/PRJMapping.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQPulsorMobileLeadView : public PRJProjectableView {
 public:
  // initWithFrame:
  static std::shared_ptr<ZQPulsorMobileLeadView> create(const Rect& frame = Rect());

  void setInitializing(bool initializing);
  Size sizeThatFits(Size size) const override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Label> logoUpLabel, leftHandLabel, rightHandLabel;
  std::shared_ptr<platform::ui::View> dotView, lineView;
  std::shared_ptr<platform::ui::ImageView> deviceInactiveImageView, deviceActiveImageView;

 private:
  ZQPulsorMobileLeadView() { laysOutInSafeArea_ = true; }
};

}  // namespace ritmova
