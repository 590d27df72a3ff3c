// CustomTextView: a text view that takes touches only on its links; a touch anywhere else in it
// goes to the views behind it. Main thread only.
#pragma once

#include "platform/ui/TextView.h"

namespace vantaline {

class CustomTextView : public platform::ui::TextView {
 public:
  using TextView::TextView;
  // True when the character under the point lies in a link.
  bool pointInside(platform::ui::Point point) const override;
};

}  // namespace vantaline
