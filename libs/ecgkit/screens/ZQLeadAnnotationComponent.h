// ZQLeadAnnotationComponent: the small parts with which the kit annotates its electrode pictures:
// a caption in the label style lblDark (clear background, tropical rain forest green), a dot in
// caribbean green that clips to its bounds (the caller sizes and rounds it) and a line in the
// same green.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ritmova {

class ZQLeadAnnotationComponent {
 public:
  static std::shared_ptr<platform::ui::Label> textLabelWithTitle(const std::string& title);
  static std::shared_ptr<platform::ui::View> dotView();
  static std::shared_ptr<platform::ui::View> lineView();
};

}  // namespace ritmova
