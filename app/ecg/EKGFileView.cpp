#include "ecg/EKGFileView.h"

#include "RitmovaKitLite.h"
#include "ecg/EKGConnectivityManager.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

std::shared_ptr<EKGFileView> EKGFileView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGFileView>();
  view->setFrame(frame);
  return view;
}

void EKGFileView::configure(const EKGRecord& record, int64_t xScale, int64_t yScale) {
  const auto& children = subviews();
  auto trace = children.empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(children.back());
  const bool reused = trace != nullptr;
  if (reused) {
    trace->reset();
  } else {
    trace = ritmova::KVQEcgFileView::create(bounds());
    trace->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  }
  if (!record.originalPath().empty())
    // The standard file, filtered for display (the kit's filter type 2).
    trace->renderEcgAtPath(record.originalPath(), 2, false, xScale, yScale, true);
  trace->setTraceColor(colorFromHexString("#0168B5", 1));
  if (!reused)
    addSubview(trace);
  trace->setNeedsDisplay();
}

std::shared_ptr<EKGFileView> EKGFileView::make(const EKGRecord& record,
                                               int64_t xScale,
                                               int64_t yScale,
                                               const platform::graphics::Color& traceColor,
                                               platform::ui::Rect frame) {
  auto view = create(frame);
  auto kit = EKGConnectivityManager::shared().kitRecord(record);
  if (!kit)
    return view;
  auto trace = ritmova::KVQEcgFileView::create(view->bounds());
  trace->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  trace->setTraceColor(traceColor);
  trace->renderEcg(kit, xScale, yScale, true);
  view->addSubview(trace);
  return view;
}

}  // namespace vantaline
