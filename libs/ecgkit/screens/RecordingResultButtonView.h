// RecordingResultButtonView: a result action as a picture above a caption of at most two lines,
// the whole area one button. ZQRecordingResultButtonContainerView: a row of such views, each at
// its fitting size, the free width shared equally by a spring before, between and after them.
// Both lay out with the kit's toolkit (nothing at zero bounds) and fit the hull of their layout.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../ui/PRJMapping.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class RecordingResultButtonView : public PRJProjectableView {
 public:
  // initWithTitle:image:target:selector:
  static std::shared_ptr<RecordingResultButtonView> create(
      const std::string& title,
      std::optional<platform::graphics::Image> image,
      platform::ui::Control::Action action);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Button> button;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ImageView> imageView;

 private:
  RecordingResultButtonView() = default;
};

class ZQRecordingResultButtonContainerView : public PRJProjectableView {
 public:
  // initWithButtons:
  static std::shared_ptr<ZQRecordingResultButtonContainerView> create(
      std::vector<std::shared_ptr<platform::ui::View>> buttons);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::vector<std::shared_ptr<platform::ui::View>> buttons;

 private:
  ZQRecordingResultButtonContainerView() = default;
};

}  // namespace ritmova
