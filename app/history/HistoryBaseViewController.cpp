#include "history/HistoryBaseViewController.h"

#include "history/ReadingList.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"

namespace vantaline {

void HistoryBaseViewController::askToDeleteReading() {
  isRotationRequired = false;
  showDeleteReadingConfirmation(
      std::shared_ptr<CustomAlertViewActionDelegate>(
          shared_from_this(), static_cast<CustomAlertViewActionDelegate*>(this)),
      shouldAutorotate());
}

void HistoryBaseViewController::positiveButtonActionInView(CustomAlertView&) {
  isRotationRequired = true;
  readingDeletionConfirmed();
}

void HistoryBaseViewController::closeButtonActionInView(CustomAlertView&) {
  isRotationRequired = true;
}

void HistoryBaseViewController::destructiveButtonActionInView(CustomAlertView&) {
  isRotationRequired = true;
}

void HistoryBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setRightBarButton(localized("def_menu_share"), "Share", RightBarButtonType::shareAction, true);
}

void HistoryBaseViewController::updateLayout(bool landscape) {
  auto& stack = requiredOutlet(readingsStackView, "HistoryBaseViewController", "readingsStackView");
  stack.axis = landscape ? platform::ui::LayoutConstraintAxis::horizontal
                         : platform::ui::LayoutConstraintAxis::vertical;
  graphInTable = !landscape;
  if (!graphIsFullScreen)
    requiredOutlet(readingsTableView, "HistoryBaseViewController", "readingsTableView")
        .reloadData();
  if (landscape)
    moveGraphIntoStackView();

  double height = topViewHeight;
  if (readingsTableView && readingsTableView->isHidden())
    height = stack.bounds().height();
  if (topViewHeightConstraint)
    topViewHeightConstraint->setConstant(landscape ? stack.bounds().height() : height);
  const double width = view()->bounds().width();
  if (topViewWidthConstraint)
    topViewWidthConstraint->setConstant(landscape ? width * ratioOfGraphAndTable : width);
  if (contentViewWidthConstraint)
    contentViewWidthConstraint->setConstant(landscape ? width * (1 - ratioOfGraphAndTable) : width);
  stack.setNeedsLayout();
}

void HistoryBaseViewController::moveGraphIntoStackView() {
  auto& graph =
      requiredOutlet(graphContainerView, "HistoryBaseViewController", "graphContainerView");
  auto& table = requiredOutlet(readingsTableView, "HistoryBaseViewController", "readingsTableView");
  if (!graph.isDescendantOf(&table))
    return;
  auto moved = graphContainerView;
  moved->removeFromSuperview();
  requiredOutlet(readingsStackView, "HistoryBaseViewController", "readingsStackView")
      .insertArrangedSubview(moved, 0);
}

double HistoryBaseViewController::graphSideMargin() {
  auto& screen = platform::ui::Screen::main();
  const auto bounds = screen.bounds();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad &&
      bounds.width() / bounds.height() < 1)
    return (bounds.width() - bounds.width() * 0.67) * 0.5;
  return 5;
}

}  // namespace vantaline
