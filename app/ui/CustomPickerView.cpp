/*
 * Feeds a single-column wheel from `items` and passes picks on to a weakly held delegate. The
 * constructor builds the view tree, and create() then connects the wheel and the background tap,
 * which need a shared pointer to the finished view. The wheel asks for the row count and titles
 * through the data source and delegate calls, while layoutSubviews() places the parts and sets
 * what accessibility sees.
 */
#include "ui/CustomPickerView.h"
#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"

#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"

namespace vantaline {

std::shared_ptr<CustomPickerView> CustomPickerView::create() {
  auto view = std::make_shared<CustomPickerView>();
  view->pickerView->setDataSource(
      std::static_pointer_cast<platform::ui::PickerViewDataSource>(view));
  view->pickerView->setDelegate(std::static_pointer_cast<platform::ui::PickerViewDelegate>(view));
  onViewTap(*view->backgroundArea, std::weak_ptr<CustomPickerView>(view),
            &CustomPickerView::backgroundAction);
  return view;
}

CustomPickerView::CustomPickerView() {
  setFrame(pickerpopup::sheetFrame());
  setBackgroundColor(platform::graphics::Color::clear());
  pickerHolderView = pickerpopup::makeHolderView();
  pickerView = std::make_shared<platform::ui::PickerView>();
  backgroundArea = std::make_shared<platform::ui::View>();
  // Added before the panel, so the panel lies above it and takes the touches where the two
  // overlap.
  addSubview(backgroundArea);
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(pickerView);
}

void CustomPickerView::valueChanged() {}

void CustomPickerView::backgroundAction() {
  // Both ways of showing the sheet are closed, as the view does not record which one was used;
  // dismissCurrent() does nothing when no overlay is remembered.
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
}

int CustomPickerView::numberOfComponents(platform::ui::PickerView&) {
  return 1;
}

int CustomPickerView::numberOfRowsInComponent(platform::ui::PickerView&, int) {
  return static_cast<int>(items.size());
}

std::string CustomPickerView::titleForRow(platform::ui::PickerView&, int row, int) {
  // The negative test comes first because the cast to size_t would turn -1 into a huge number.
  if (row < 0 || static_cast<size_t>(row) >= items.size())
    return "";
  const auto* label = items[static_cast<size_t>(row)]["LABEL"].asString();
  return localized(label ? *label : std::string());
}

void CustomPickerView::didSelectRow(platform::ui::PickerView&, int row, int component) {
  if (row < 0 || static_cast<size_t>(row) >= items.size())
    return;
  // A delegate that has gone away makes the pick a no-op.
  if (auto listener = delegate.lock())
    listener->customPickerView(*this, row, component);
}

void CustomPickerView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutWheelSheet(*this, *backgroundArea, *pickerHolderView, *pickerView);
  // The panel must not be an element itself, or it would stand in for the wheel inside it.
  pickerHolderView->isAccessibilityElement = false;
  pickerView->isAccessibilityElement = true;
  accessibilityElements = {pickerView};
}

}  // namespace vantaline
