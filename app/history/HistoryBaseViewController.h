// HistoryBaseViewController: the base of the compact history screens (one graph, one readings
// list). A stack view holds the top (graph) area and the list area: stacked, the graph is the
// list's first row (graphInTable, graphIndex 1); side by side (a tablet in landscape) and in the
// full-screen graph, the graph is the stack view's first arranged view. updateLayout(landscape)
// is the only place that switches the axis and graphInTable; it reloads the list unless the graph
// is full screen, and sizes the areas (side by side: ratioOfGraphAndTable of the width for the
// graph, the rest for the list). graphSideMargin() is the cells' and headers' side margin. The
// subclass provides the graph, the list's data source (shifting its sections by graphIndex) and
// its share flow. Main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class LayoutConstraint;
class StackView;
class TableView;
class View;
}  // namespace platform::ui

namespace vantaline {

class HistoryBaseViewController : public BaseViewController, public CustomAlertViewActionDelegate {
 public:
  // The screen turns with the device except while one of its pop-ups shows.
  bool isRotationRequired = true;
  bool shouldAutorotate() override { return isRotationRequired; }

  // The delete confirmation of the reading the screen has selected: the screen stops turning
  // while it shows and turns again after any answer; "def_yes" runs readingDeletionConfirmed.
  void askToDeleteReading();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  std::shared_ptr<platform::ui::StackView> readingsStackView;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  std::shared_ptr<platform::ui::View> graphContainerView;
  std::shared_ptr<platform::ui::LayoutConstraint> contentViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> contentViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> topViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> topViewHeightConstraint;

  bool graphInTable = true;
  bool graphIsFullScreen = false;
  int graphIndex = 1;
  double graphHeight = 300.0;
  double topViewHeight = 100.0;
  double ratioOfGraphAndTable = 0.65;

  // The share button ("def_menu_share", "Share") on the right of the navigation bar.
  void viewDidLoad() override;
  void shareAction() override {}

  // Without the stack view, or the list where it must be reloaded, a programming error.
  virtual void updateLayout(bool landscape);
  // Moves graphContainerView out of the list into the stack view at index 0; nothing when it is
  // not inside the list.
  virtual void moveGraphIntoStackView();

  // 16.5 % of the main screen's width on a tablet held upright; 5 otherwise.
  static double graphSideMargin();

 protected:
  // Deletes the reading the confirmation was asked for (nothing here).
  virtual void readingDeletionConfirmed() {}
};

}  // namespace vantaline
