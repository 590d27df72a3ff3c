#include "ui/DropDownArrow.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"

namespace vantaline::dropdownarrow {

std::shared_ptr<platform::ui::ImageView> add(const std::shared_ptr<platform::ui::View>& box,
                                             platform::graphics::Color color) {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  using platform::ui::LayoutRelation;
  auto arrow = std::make_shared<platform::ui::ImageView>(platform::ui::imageNamed("DownArrow"));
  arrow->isTemplate = true;
  arrow->setTintColor(color);
  arrow->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  arrow->setUserInteractionEnabled(false);
  arrow->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->addSubview(arrow);
  LayoutConstraint::activate({
      LayoutConstraint::create(arrow, LayoutAttribute::trailing, LayoutRelation::equal, box,
                               LayoutAttribute::trailing, 1, -inset),
      LayoutConstraint::create(arrow, LayoutAttribute::centerY, LayoutRelation::equal, box,
                               LayoutAttribute::centerY),
      LayoutConstraint::constant(arrow, LayoutAttribute::width, size),
      LayoutConstraint::constant(arrow, LayoutAttribute::height, size),
  });
  return arrow;
}

}  // namespace vantaline::dropdownarrow
