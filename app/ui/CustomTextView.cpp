#include "ui/CustomTextView.h"

#include "platform/graphics/AttributedString.h"

namespace vantaline {

bool CustomTextView::pointInside(platform::ui::Point point) const {
  const auto index = characterIndexAt(point);
  if (!index)
    return false;
  for (const auto& link : links())
    if (*index >= link.range.location && *index < link.range.location + link.range.length)
      return true;
  size_t start = 0;
  const auto shown = attributedText();
  for (const auto& run : shown.runs()) {
    if (*index >= start && *index < start + run.text.size())
      return run.attributes.link.has_value();
    start += run.text.size();
  }
  return false;
}

}  // namespace vantaline
