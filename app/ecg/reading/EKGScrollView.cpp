/*
 * Hosts a sideways-scrolling ECG trace. create and awakeFromNib both lead to setUp, which loads
 * the nib content once; configure then builds the trace, wraps it in a scroll view and pins that
 * inside this view.
 */
#include "ecg/reading/EKGScrollView.h"

#include "RitmovaKitLite.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

std::shared_ptr<EKGScrollView> EKGScrollView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGScrollView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void EKGScrollView::awakeFromNib() {
  View::awakeFromNib();
  setUp();
}

void EKGScrollView::setUp() {
  if (isSetUp_)
    return;
  isSetUp_ = true;
  EKGFileView::loadContent(*this, "EKGScrollView");
}

void EKGScrollView::configure(const std::optional<EKGRecord>& record,
                              int64_t xScale,
                              int64_t yScale) {
  // The trace takes its size from the current bounds, so the view needs its frame before this
  // call.
  auto trace = ritmova::KVQEcgFileView::create(bounds());
  if (displayModeSixLead && record) {
    auto config = record->config();
    // Six-lead display needs both the caller's flag and a record whose leads config is 2, and it
    // is set before the trace is rendered.
    if (config && config->leadsConfig() == 2)
      trace->setMaximumDisplayMode(kSixLeadDisplayMode);
  }
  trace->renderEcg(EKGConnectivityManager::shared().kitRecord(record), xScale, yScale, false);
  // Kept so that the graph screen can render again or invert this same trace later.
  mainFileView = trace;
  trace->setTraceColor(colorFromHexString("#0168B5", 1));
  auto container = ritmova::KVQScrollView::create(trace);
  container->setScrollEnabled(true);
  EKGFileView::addPinned(*this, container);
}

}  // namespace vantaline
