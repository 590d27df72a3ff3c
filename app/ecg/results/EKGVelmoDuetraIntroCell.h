// EKGVelmoDuetraIntroCell: a row of the combined monitor's introduction: one text with an
// optional bullet. The note row hides the bullet and moves the text to the bullet's place.
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class EKGVelmoDuetraIntroCell : public platform::ui::TableViewCell {
 public:
  EKGVelmoDuetraIntroCell();
  std::shared_ptr<platform::ui::Label> labelDescription;
  std::shared_ptr<platform::ui::View> viewBulletPoint;
  std::shared_ptr<platform::ui::LayoutConstraint> bulletViewLeftConstraint;
  const double bulletViewLeadingConstraint = 5.0;
};

}  // namespace vantaline
