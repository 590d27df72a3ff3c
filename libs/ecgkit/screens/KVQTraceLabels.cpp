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
// Paper between the widest lead name and the traces right of the names' column.
constexpr double kLeadNameColumnGap = 4;

// A lead name's box: its text and 4 points either side, 40 points at most.
double traceLeadLabelWidth(const platform::ui::Label& label) {
  return std::min(std::ceil(label.sizeThatFits({40, kTraceLabelsLeadHeight}).width) + 8, 40.0);
}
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
    label->setBackgroundColor(platform::graphics::Color::white(1, kLeadLabelBackingAlpha));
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
      // Each name stands just above its lead's baseline, as wide as its text.
      double y = m == 1 ? h / 2 - (largeLayout ? 50 : 20) - c + c * d
                        : h / 2 + c * double(float((d - 5) / 5)) - kTraceLabelsLeadHeight - 2;
      labels[i]->setFrame(
          platform::ui::Rect(x, y, traceLeadLabelWidth(*labels[i]), kTraceLabelsLeadHeight));
      labels[i]->setTextAlignment(platform::graphics::TextAlignment::center);
      labels[i]->setHidden(false);
    }
    labels[i]->setNeedsDisplay();
  }
}

double leadNameColumnRight(double x, double widest) {
  return std::ceil(x + widest + kLeadNameColumnGap);
}

double leadNameColumnWidth(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                           const KVQEcgFileView& fileView,
                           double x) {
  if (fileView.displayMode() == 0)
    return 0;
  // As wide as the widest name whichever names the display mode shows, so the strip starts at
  // the same x for every multi-lead record.
  double widest = 0;
  for (const auto& l : labels)
    widest = std::max(widest, traceLeadLabelWidth(*l));
  return leadNameColumnRight(x, widest);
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
  // A backing of its own, so a beat scrolling under the scale passes behind its letters.
  label->setBackgroundColor(platform::graphics::Color::whiteColor());
  return label;
}

double leadInForScaleLabel(const platform::ui::Label& label,
                           KVQEcgFileView& fileView,
                           const platform::graphics::Rect& strip) {
  const platform::ui::Rect box = label.frame();
  if (label.isHidden() || box.maxY() <= strip.minY())
    return 0;
  // The label's rows with a line's width to spare, and its columns with 4 points to spare, in
  // the file view's coordinates at rest.
  const double below = box.maxY() - strip.minY() + 2;
  const double left = box.minX() - strip.minX() - 4, right = box.maxX() - strip.minX() + 4;
  if (!fileView.firstRiseAbove(below, left, right))
    return 0;
  const auto first = fileView.firstRiseAbove(below, 0, right);
  return first ? std::ceil(right - *first) : 0;
}

void lowerTraceBelowLabels(KVQEcgFileView& fileView,
                           const platform::graphics::Rect& strip,
                           const std::vector<std::shared_ptr<platform::ui::View>>& boxes) {
  if (fileView.displayMode() != 0) {
    fileView.setBaselineShift(0);
    return;
  }
  double covered = 0;
  for (const auto& box : boxes)
    if (box && !box->isHidden())
      covered = std::max(covered, box->frame().maxY() - strip.minY());
  const double shift = fileView.baselineShift();
  const auto span = fileView.traceSpan();
  if (!span || covered <= 0) {
    fileView.setBaselineShift(0);
    return;
  }
  // The trace as the display mode places it, then lowered to clear the boxes with a line's width
  // to spare, but no further than its lowest point can go inside the strip.
  const double top = span->first - shift, bottom = span->second - shift;
  const double room = std::max(0.0, std::floor(strip.size.height - 2 - bottom));
  fileView.setBaselineShift(std::clamp(std::ceil(covered + 2 - top), 0.0, room));
}

namespace {
// A length in millimetres as the scale label writes it: whole, or to a tenth ("12.5").
std::string millimetres(double mm) {
  const auto tenths = static_cast<int64_t>(std::llround(mm * 10));
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0)
    text += "." + std::to_string(std::abs(tenths % 10));
  return text;
}
}  // namespace

std::string scaleLabelText(const KVQEcgFileView& fileView) {
  if (fileView.xScale() == 100 && fileView.yScale() == 100)
    return kScaleLabelText;
  // At scales of 100 a second is 25 mm of paper and a millivolt 10 mm.
  return millimetres(25.0 * double(fileView.xScale()) / 100) + "mm/s  " +
         millimetres(10.0 * double(fileView.yScale()) / 100) + "mm/mV";
}

void placeScaleLabel(PRJMapping& mapping,
                     const std::shared_ptr<platform::ui::Label>& label,
                     PRJRect& strip,
                     bool sixLeads,
                     platform::graphics::Size boundsSize) {
  PRJRect& r = mapping[label];
  r.setSize(label->sizeThatFits(boundsSize));
  r.setTop(strip.top() + 8);
  if (!sixLeads) {
    r.setLeft(strip.left() + 16);
    return;
  }
  // Six stacked leads leave no room above the first one: its R waves rise towards the strip's
  // top edge. The scale stands in a row of its own over the strip, where no beat can reach it.
  r.setCenterX(strip.centerX());
  const double bottom = strip.bottom();
  strip.setTop(r.bottom() + 4);
  strip.setBottom(bottom);
}

}  // namespace ritmova
