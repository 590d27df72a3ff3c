#include "ui/SelectionView.h"

#include "platform/foundation/Error.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

SelectionView::SelectionView() {
  declareOutlet("dateLabel", dateLabel);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("segmentControl", segmentControl);
  declareAction("previousDateAction:", [this](platform::Object*) { previousDateAction(); });
  declareAction("nextDateAction:", [this](platform::Object*) { nextDateAction(); });
  declareAction("changeSegmentedControlAction:",
                [this](platform::Object* sender) { changeSegmentedControlAction(sender); });
}

std::shared_ptr<SelectionView> SelectionView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<SelectionView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void SelectionView::setUp() {
  auto content = loadViewFromNib(*this, "SelectionView");
  if (!content || !dateLabel)
    throw platform::Exception("NSInternalInconsistencyException",
                              "SelectionView: the nib has no date label");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  showDay();
  updateSpacing();
}

void SelectionView::layoutSubviews() {
  View::layoutSubviews();
  updateSpacing();
}

void SelectionView::updateSpacing() {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  if (spaceConstraints.empty())
    throw platform::Exception("NSInternalInconsistencyException",
                              "SelectionView: no spacing constraints");
  double width = screen.bounds().size.width;
  double spacing = (width - 0.67 * width) / 2;
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != spacing)
      constraint->setConstant(spacing);
}

void SelectionView::showDay() {
  dateLabel->setText(viewModel ? viewModel->readingDateText() : std::string());
}

void SelectionView::previousDateAction() {
  if (viewModel)
    viewModel->showPreviousDay();
  showDay();
  updateSpacing();
  if (auto listener = delegate.lock())
    listener->reloadView(true);
}

void SelectionView::nextDateAction() {
  if (viewModel)
    viewModel->showNextDay();
  showDay();
  updateSpacing();
  if (auto listener = delegate.lock())
    listener->reloadView(true);
}

void SelectionView::changeSegmentedControlAction(platform::Object* sender) {
  auto listener = delegate.lock();
  if (auto* control = dynamic_cast<CustomSegmentedControl*>(sender); listener && control)
    listener->segmentedControlDidChange(*control);
}

}  // namespace vantaline
