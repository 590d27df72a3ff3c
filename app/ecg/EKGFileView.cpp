#include "ecg/EKGFileView.h"

#include <algorithm>
#include <cmath>

#include "RitmovaKitLite.h"
#include "ecg/EKGConnectivityManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace {
constexpr const char* kTraceColor = "#0168B5";
// At a vertical scale of 100 a millivolt is 10 mm of paper, 60 points; a strip keeps room for a
// swing of this many millivolts either side of its baseline (a tall R wave).
constexpr double kFileViewPointsPerMillivolt = 60;
constexpr double kFileViewStripMillivolts = 1.5;
}  // namespace

int64_t EKGFileView::verticalScaleFitting(double stripHeight, int64_t yScale) {
  if (!(stripHeight > 0) || !std::isfinite(stripHeight))
    return yScale;
  const double fitting =
      100 * stripHeight / (2 * kFileViewStripMillivolts * kFileViewPointsPerMillivolt);
  return std::clamp<int64_t>(std::min<int64_t>(yScale, static_cast<int64_t>(std::floor(fitting))),
                             1, std::max<int64_t>(yScale, 1));
}

void EKGFileView::loadContent(platform::ui::View& view, const std::string& nibName) {
  // Callers place the view by frame or by their own constraints. The trace needs no first layer:
  // without the nib in the bundle the view stays bare.
  if (!platform::Bundle::main().pathForResource(nibName, "nib"))
    return;
  auto content = loadViewFromNib(view, nibName);
  if (!content)
    return;
  content->setFrame(view.bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  view.addSubview(content);
}

void EKGFileView::addPinned(platform::ui::View& parent,
                            const std::shared_ptr<platform::ui::View>& child) {
  using platform::ui::LayoutAttribute;
  child->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent.addSubview(child);
  auto self = parent.shared_from_this();
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> edges;
  for (auto attribute : {LayoutAttribute::leading, LayoutAttribute::trailing, LayoutAttribute::top,
                         LayoutAttribute::bottom})
    edges.push_back(platform::ui::LayoutConstraint::create(
        child, attribute, platform::ui::LayoutRelation::equal, self, attribute));
  platform::ui::LayoutConstraint::activate(edges);
}

std::shared_ptr<EKGFileView> EKGFileView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGFileView>();
  view->setFrame(frame);
  // The kit draws whole strip segments, the last one reaching past the strip's end: the strip
  // shows only what lies within it.
  view->setClipsToBounds(true);
  loadContent(*view, "EKGFileView");
  return view;
}

void EKGFileView::configure(const EKGRecord& record, int64_t xScale, int64_t yScale) {
  const auto& children = subviews();
  auto trace = children.empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(children.back());
  const bool reused = trace != nullptr;
  if (reused)
    trace->reset();
  else
    trace = ritmova::KVQEcgFileView::create(bounds());
  // The trace is drawn only: a finger on it is a tap on this view (the kit's own view would take
  // it for its delegate, which the app does not set).
  trace->setUserInteractionEnabled(false);
  trace->renderEcg(EKGConnectivityManager::shared().kitRecord(record), xScale,
                   verticalScaleFitting(bounds().size.height, yScale), true);
  trace->setTraceColor(colorFromHexString(kTraceColor, 1));
  if (reused)
    trace->setNeedsDisplay();
  else
    addPinned(*this, trace);
}

std::shared_ptr<EKGFileView> EKGFileView::makeStrip(const EKGRecord& record,
                                                    int64_t xScale,
                                                    int64_t yScale,
                                                    const platform::graphics::Color& traceColor,
                                                    platform::ui::Rect frame) {
  auto view = create(frame);
  auto trace = ritmova::KVQEcgFileView::create(frame);
  trace->setUserInteractionEnabled(false);
  trace->renderEcg(EKGConnectivityManager::shared().kitRecord(record), xScale,
                   verticalScaleFitting(frame.size.height, yScale), true);
  trace->setTraceColor(traceColor);
  trace->setTranslatesAutoresizingMaskIntoConstraints(false);
  view->addSubview(trace);
  return view;
}

}  // namespace vantaline
