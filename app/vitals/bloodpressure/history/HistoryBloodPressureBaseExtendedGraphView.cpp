/*
 * Wakes one child graph and then routes settings to it by its concrete type. The child starts as a
 * plain view, so bpGraphView is filled from construction on and the setters can run before
 * awakeFromNib picks the real graph. A setter keeps its value in the host and hands it to the
 * graph present at that moment; waking does not replay kept values, so settings meant for the
 * graph are made after awakeFromNib.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace vantaline {

HistoryBloodPressureBaseExtendedGraphView::HistoryBloodPressureBaseExtendedGraphView()
    : bpGraphView(std::make_shared<platform::ui::View>()) {}

std::shared_ptr<HistoryBloodPressureBaseExtendedGraphView>
HistoryBloodPressureBaseExtendedGraphView::create(platform::ui::Rect frame) {
  auto host = std::make_shared<HistoryBloodPressureBaseExtendedGraphView>();
  // The frame comes before awakeFromNib, because the graph takes its first size from the host's
  // bounds there.
  host->setFrame(frame);
  host->awakeFromNib();
  return host;
}

void HistoryBloodPressureBaseExtendedGraphView::awakeFromNib() {
  View::awakeFromNib();
  const platform::ui::Rect frame(0, 0, bounds().width(), bounds().height());
  switch (bloodPressureHistoryViewType()) {
    case FeatureType::EXTENDED:
      bpGraphView = HistoryBloodPressureExtendedGraphView::create(frame);
      break;
    case FeatureType::COMPRESSED:
      bpGraphView = HistoryBloodPressureCompressedGraphView::create(frame);
      break;
    case FeatureType::STANDARD:
      bpGraphView->setFrame(frame);
      break;
  }
  // Added after the switch, so a placeholder that was replaced never enters the view tree.
  addSubview(bpGraphView);
}

void HistoryBloodPressureBaseExtendedGraphView::layoutSubviews() {
  View::layoutSubviews();
  // Keeps the graph's origin and changes just its size; its own layout then runs within this same
  // pass.
  auto frame = bpGraphView->frame();
  bpGraphView->setFrame(
      platform::ui::Rect(frame.minX(), frame.minY(), bounds().width(), bounds().height()));
  bpGraphView->layoutSubviews();
}

void HistoryBloodPressureBaseExtendedGraphView::setHistoryBloodPressureViewModel(
    std::shared_ptr<HistoryBloodPressureViewModel> model) {
  viewModel_ = std::move(model);
  // A null model clears the host's copy but leaves the graph with the model it had.
  if (!viewModel_)
    return;
  if (auto extended = std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(bpGraphView))
    extended->historyBloodPressureViewModel = viewModel_;
  else if (auto compressed =
               std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(bpGraphView))
    if (auto model = std::dynamic_pointer_cast<HistoryBloodPressureCompressedViewModel>(viewModel_))
      compressed->historyBloodPressureViewModel = model;
}

void HistoryBloodPressureBaseExtendedGraphView::setGraphViewType(GraphType type) {
  // With a plain view inside neither cast matches, and the value is just kept for the getter.
  graphViewType_ = type;
  if (auto extended = std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(bpGraphView))
    extended->graphViewType = type;
  else if (auto compressed =
               std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(bpGraphView))
    compressed->graphViewType = type;
}

void HistoryBloodPressureBaseExtendedGraphView::setIsExpand(bool expand) {
  isExpand_ = expand;
  if (auto extended = std::dynamic_pointer_cast<HistoryBloodPressureExtendedGraphView>(bpGraphView))
    extended->isExpand = expand;
  else if (auto compressed =
               std::dynamic_pointer_cast<HistoryBloodPressureCompressedGraphView>(bpGraphView))
    compressed->isExpand = expand;
}

void HistoryBloodPressureBaseExtendedGraphView::hideSegmentControl(bool hide) {
  // Calling an empty std::function throws, so without a callback the request is dropped.
  if (hideSegmentControlFromExtentedGraphView)
    hideSegmentControlFromExtentedGraphView(hide);
}

void registerBloodPressureHistoryGraphClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<HistoryBloodPressureBaseExtendedGraphView>(
      HistoryBloodPressureBaseExtendedGraphView::className);
}

}  // namespace vantaline
