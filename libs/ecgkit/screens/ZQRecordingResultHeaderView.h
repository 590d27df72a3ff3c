// ZQRecordingResultHeaderView: a strip with one button in the kit's secondary dark style at its
// top-right (16 in from the right, 8 down), sending the given action when tapped. The title label
// and image view are part of the strip's interface but never filled. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQRecordingResultHeaderView : public PRJProjectableView {
 public:
  using Action = std::function<void(platform::ui::Control&)>;
  // initWithTitle:target:selector:
  static std::shared_ptr<ZQRecordingResultHeaderView> create(const std::string& title,
                                                             Action action);
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Button> button;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ImageView> imageView;

 private:
  ZQRecordingResultHeaderView() = default;
};

}  // namespace ritmova
