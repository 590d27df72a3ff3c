// DashedView: a thin decorative view that draws one horizontal dashed line in "#E5EFF7" across
// itself after each layout and on each theme change. Its corner radius, border width and border
// colour are design-time values it keeps and does not use. Main thread only.
#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class DashedView : public ThemeObservingView<platform::ui::View> {
 public:
  using ThemeObservingView::ThemeObservingView;

  double viewCornerRadius = 0;
  double viewBorderWidth = 0;
  platform::graphics::Color viewBorderColor = platform::graphics::Color::clear();

  void layoutSubviews() override;
  void themeChangeAction() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;
};

}  // namespace vantaline
