#include "ecg/results/EKGResultTraceView.h"

#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGRecordParts.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

std::shared_ptr<EKGResultTraceView> EKGResultTraceView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGResultTraceView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void EKGResultTraceView::awakeFromNib() {
  View::awakeFromNib();
  setUp();
}

void EKGResultTraceView::setUp() {
  if (isSetUp_)
    return;
  isSetUp_ = true;
  // The trace block's information button takes touches past this view's top edge.
  passesTouchesToSubviews = true;
  if (auto content = loadViewFromNib(*this, "EKGResultTraceView")) {
    content->setFrame(bounds());
    content->setBackgroundColor(platform::graphics::Color::clear());
    content->passesTouchesToSubviews = true;
    content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    addSubview(content);
  }
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void EKGResultTraceView::configure(const std::optional<EKGRecord>& record,
                                   int64_t xScale,
                                   int64_t yScale,
                                   bool largeLayout) {
  auto fileView = ritmova::KVQEcgFileView::create();
  const auto config = record ? record->config() : std::nullopt;
  if (config && config->leadsConfig() == 2)
    fileView->setMaximumDisplayMode(3);
  auto& connectivity = EKGConnectivityManager::shared();
  fileView->renderEcg(connectivity.kitRecord(record), xScale, yScale, false);
  fileView->setTraceColor(colorFromHexString("#0168B5", 1));
  auto self = std::dynamic_pointer_cast<EKGResultTraceView>(shared_from_this());
  auto traceView = ritmova::KVQRecordingResultTraceView::create(
      connectivity.kitRecord(record), fileView, largeLayout, true,
      std::static_pointer_cast<ritmova::KVQRecordingResultTraceViewDelegate>(self));
  if (!traceView)
    return;
  // Fills this view and follows its size. Edge constraints held here would tie this view to the
  // kit view's own frame when the screen lays this view out, so the kit view resizes with it.
  traceView->setFrame(bounds());
  traceView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  analysisMainView = traceView;
  addSubview(traceView);
}

void EKGResultTraceView::recordingResultTraceViewPressedAlgorithmInfoButton() {
  if (auto listener = delegate.lock())
    listener->didPressAlgorithmInfo();
}

void EKGResultTraceView::recordingResultTraceViewPressedInvertEcgButton() {
  if (auto listener = delegate.lock())
    listener->didPressInvertEcg();
}

}  // namespace vantaline
