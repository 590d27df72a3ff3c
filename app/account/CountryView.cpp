/*
 * Offers the countries in a wheel and passes a pick on to the delegate. The view is both data
 * source and delegate of its own wheel, so row count, titles and picks all read the one countries
 * list, with the row as its index. The constructor only builds and nests the subviews; the wheel
 * and the background respond once create() has connected them.
 */
#include "account/CountryView.h"

#include "ui/ControlActions.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"

namespace vantaline {

std::shared_ptr<CountryView> CountryView::create() {
  auto view = std::make_shared<CountryView>();
  // Connected here because this needs a shared pointer to the view, which does not exist yet while
  // the constructor runs.
  view->countryPicker->setDataSource(
      std::static_pointer_cast<platform::ui::PickerViewDataSource>(view));
  view->countryPicker->setDelegate(
      std::static_pointer_cast<platform::ui::PickerViewDelegate>(view));
  onViewTap(*view->backgroundArea, std::weak_ptr<CountryView>(view),
            &CountryView::backgroundAction);
  return view;
}

CountryView::CountryView() {
  setFrame(pickerpopup::sheetFrame());
  setBackgroundColor(platform::graphics::Color::clear());
  pickerHolderView = pickerpopup::makeHolderView();
  countryPicker = std::make_shared<platform::ui::PickerView>();
  backgroundArea = std::make_shared<platform::ui::View>();
  addSubview(backgroundArea);
  addSubview(pickerHolderView);
  pickerHolderView->addSubview(countryPicker);
}

void CountryView::valueChanged() {}

void CountryView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
  CustomMessageOverlayViewController::dismissCurrent();
}

int CountryView::numberOfComponents(platform::ui::PickerView&) {
  return 1;
}

int CountryView::numberOfRowsInComponent(platform::ui::PickerView&, int) {
  return static_cast<int>(countries.size());
}

std::string CountryView::titleForRow(platform::ui::PickerView&, int row, int) {
  if (row < 0 || static_cast<size_t>(row) >= countries.size())
    return "";
  return localized(countries[static_cast<size_t>(row)].countryName);
}

void CountryView::didSelectRow(platform::ui::PickerView&, int row, int) {
  if (row < 0 || static_cast<size_t>(row) >= countries.size())
    return;
  // Copied first: a delegate may change the list while it is told.
  const Country picked = countries[static_cast<size_t>(row)];
  // The delegate is tested before each of the three reports because the report before it may have
  // cleared the member.
  if (delegate)
    delegate->didSelectCountryName(picked.countryName);
  if (delegate)
    delegate->didSelectCountryCode(picked.countryCode);
  if (delegate)
    delegate->didSelectCountryRow(row);
}

void CountryView::layoutSubviews() {
  MessageView::layoutSubviews();
  pickerpopup::layoutWheelSheet(*this, *backgroundArea, *pickerHolderView, *countryPicker);
  // The holder is not an accessibility element itself, as that would hide the wheel inside it from
  // assistive technology.
  pickerHolderView->isAccessibilityElement = false;
  countryPicker->isAccessibilityElement = true;
  accessibilityElements = {countryPicker};
}

}  // namespace vantaline
