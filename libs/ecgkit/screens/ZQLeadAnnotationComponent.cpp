/*
 * Makes the caption, dot and line as separate views; each call returns a new one without a frame,
 * and the caller adds and places it.
 */
#include "screens/ZQLeadAnnotationComponent.h"

#include "ui/ZQColor.h"
#include "ui/ZQLabel.h"

namespace ritmova {

std::shared_ptr<platform::ui::Label> ZQLeadAnnotationComponent::textLabelWithTitle(
    const std::string& title) {
  auto label = ZQLabel::lblDark();
  label->setBackgroundColor(Color::clear());
  // Set after the style has made the label, so this colour is the one that stays.
  label->setTextColor(ZQColor::tropicalRainForest());
  label->setText(title);
  return label;
}

std::shared_ptr<platform::ui::View> ZQLeadAnnotationComponent::dotView() {
  auto dot = std::make_shared<platform::ui::View>();
  dot->setBackgroundColor(ZQColor::caribbeanGreen());
  dot->setClipsToBounds(true);
  return dot;
}

std::shared_ptr<platform::ui::View> ZQLeadAnnotationComponent::lineView() {
  auto line = std::make_shared<platform::ui::View>();
  line->setBackgroundColor(ZQColor::caribbeanGreen());
  return line;
}

}  // namespace ritmova
