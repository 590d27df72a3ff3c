// HistoryBloodPressureBaseExtendedGraphView: the graph host of the extended blood-pressure history
// screen. It makes the graph of the region's history type (the extended graph for EXTENDED, the
// compressed graph for COMPRESSED, a plain empty view for STANDARD), sizes it to itself on every
// layout, and passes the screen's settings on to it (a view model only when one is given, and to
// the compressed graph only a compressed view model). The compressed graph asks it to hide or
// show the screen's graph-type selector. Made by the screen's layout file (its class name is
// registered); main thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace vantaline {

class HistoryBloodPressureViewModel;

class HistoryBloodPressureBaseExtendedGraphView : public platform::ui::View {
 public:
  static constexpr const char* className = "HistoryBloodPressureBaseExtendedGraphView";

  HistoryBloodPressureBaseExtendedGraphView();
  // A host as its layout file makes it, with the graph of the region's type inside.
  static std::shared_ptr<HistoryBloodPressureBaseExtendedGraphView> create(
      platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> bpGraphView;
  std::function<void(bool hide)> hideSegmentControlFromExtentedGraphView;

  const std::shared_ptr<HistoryBloodPressureViewModel>& historyBloodPressureViewModel() const {
    return viewModel_;
  }
  void setHistoryBloodPressureViewModel(std::shared_ptr<HistoryBloodPressureViewModel> model);
  GraphType graphViewType() const { return graphViewType_; }
  void setGraphViewType(GraphType type);
  bool isExpand() const { return isExpand_; }
  void setIsExpand(bool expand);

  void hideSegmentControl(bool hide);

  void awakeFromNib() override;
  void layoutSubviews() override;

 private:
  std::shared_ptr<HistoryBloodPressureViewModel> viewModel_;
  GraphType graphViewType_ = GraphType::bloodPressure;
  bool isExpand_ = false;
};

// Registers the blood-pressure history graph classes that layout files name.
void registerBloodPressureHistoryGraphClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
