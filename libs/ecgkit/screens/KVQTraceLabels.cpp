#include "screens/KVQTraceLabels.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Application.h"
#include "screens/ECGView.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQLabel.h"

namespace ritmova {

using platform::ui::InterfaceOrientation;

namespace {
constexpr double kTraceLabelsLeadHeight = 18;
}  // namespace

bool kvqStatusBarIsLandscape() {
  auto o = platform::ui::Application::shared().statusBarOrientation();
  return o == InterfaceOrientation::landscapeLeft || o == InterfaceOrientation::landscapeRight;
}

std::vector<std::shared_ptr<platform::ui::Label>> makeLeadLabels(platform::ui::View& parent) {
  std::vector<std::shared_ptr<platform::ui::Label>> labels;
  auto font = platform::graphics::FontRegistry::shared().systemFont(
      12, platform::graphics::SystemFontWeight::bold);
  for (const char* text : kLeadLabelText) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(text);
    label->setFont(font);
    parent.addSubview(label);
    labels.push_back(label);
  }
  return labels;
}

void layoutLeadLabels(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                      const KVQEcgFileView& fileView,
                      bool largeLayout,
                      double x) {
  int32_t m = fileView.displayMode();
  double h = fileView.bounds().size.height;
  if (m == 0) {
    for (auto& l : labels)
      l->setHidden(true);
    return;
  }
  double c = m == 3 ? h / 3 : h / 6;
  if (m == 2)
    c = h / 4;
  for (size_t i = 0; i < labels.size(); ++i) {
    double d = 2.0 * double(i);
    if (m == 1 && i >= 2) {
      labels[i]->setHidden(true);
    } else {
      // Each name stands just above its lead's baseline, as wide as its text, so the flat line of
      // the trace passes under it rather than through it.
      double y = m == 1 ? h / 2 - (largeLayout ? 50 : 20) - c + c * d
                        : h / 2 + c * double(float((d - 5) / 5)) - kTraceLabelsLeadHeight - 2;
      double w = std::ceil(labels[i]->sizeThatFits({40, kTraceLabelsLeadHeight}).width) + 8;
      labels[i]->setFrame(platform::ui::Rect(x, y, std::min(w, 40.0), kTraceLabelsLeadHeight));
      // A pale backing, so a beat scrolling under the name cannot run through its letters.
      labels[i]->setBackgroundColor(platform::graphics::Color::rgba(1, 1, 1, 0.85));
      labels[i]->setTextAlignment(platform::graphics::TextAlignment::center);
      labels[i]->setHidden(false);
    }
    labels[i]->setNeedsDisplay();
  }
}

platform::graphics::AttributedString invertLabelWithNavyString(const std::string& navy,
                                                               const std::string& teal) {
  using platform::graphics::TextAttributes;
  std::string text = navy + ": " + teal;
  size_t at = teal.empty() ? std::string::npos : text.find(teal);
  platform::graphics::AttributedString title;
  if (at == std::string::npos) {
    title.append(text, TextAttributes(ZQFont::am(), ZQColor::navy()));
    return title;
  }
  title.append(text.substr(0, at), TextAttributes(ZQFont::am(), ZQColor::navy()));
  title.append(teal, TextAttributes(ZQFont::am(), ZQColor::teal()));
  title.append(text.substr(at + teal.size()), TextAttributes(ZQFont::am(), ZQColor::navy()));
  return title;
}

std::shared_ptr<platform::ui::Label> makeScaleLabel() {
  auto label = ZQLabel::smDark();
  label->setText(kScaleLabelText);
  return label;
}

void placeScaleLabel(PRJMapping& mapping,
                     const std::shared_ptr<platform::ui::Label>& label,
                     const PRJRect& strip,
                     bool sixLeads,
                     platform::graphics::Size boundsSize) {
  PRJRect& r = mapping[label];
  r.setSize(label->sizeThatFits(boundsSize));
  if (sixLeads)
    r.setCenterX(strip.centerX());
  else
    r.setLeft(strip.left() + 16);
  r.setTop(strip.top() + 8);
}

}  // namespace ritmova
