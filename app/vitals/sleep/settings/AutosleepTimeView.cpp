/*
 * Fills a picker wheel from a list of hours and reports each pick to the delegate as the text of
 * its row. hourTitle() supplies both the shown titles and the reported ones, so the two cannot
 * differ. Views have to come from create(), which connects the wheel to its data source and
 * delegate.
 */
#include "vitals/sleep/settings/AutosleepTimeView.h"

#include <algorithm>

#include "platform/ui/MessagePresenter.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<AutosleepTimeView> AutosleepTimeView::create(bool twelveHourMode) {
  auto view = std::make_shared<AutosleepTimeView>(twelveHourMode);
  // The wheel needs shared pointers to this view, which do not exist while the constructor runs.
  // The reload comes last so that it asks the connected data source.
  view->timePicker->setDataSource(std::static_pointer_cast<PickerViewDataSource>(view));
  view->timePicker->setDelegate(std::static_pointer_cast<PickerViewDelegate>(view));
  view->timePicker->reloadAllComponents();
  return view;
}

AutosleepTimeView::AutosleepTimeView(bool twelveHourMode)
    : MessageView(pickerpopup::defaultFrame()),
      meridianArray{localized("def_am"), localized("def_pm")},
      selectedMeridian(localized("def_am")),
      twelveHourMode_(twelveHourMode) {
  backgroundView()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setFont(fontNamed("Lato-Bold", 17));
  titleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  titleLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  backgroundView()->addSubview(titleLabel);
  timePicker = std::make_shared<platform::ui::PickerView>(bounds());
  backgroundView()->addSubview(timePicker);
  // In 12-hour mode row 0 is hour 1, so row 8 reads "9"; otherwise the row number is the hour. The
  // 12 or 24 entries must match numberOfRowsInComponent().
  for (int64_t hour = twelveHourMode ? 1 : 0; hour <= (twelveHourMode ? 12 : 23); ++hour)
    contents.push_back(hour);
}

std::string AutosleepTimeView::hourTitle(int row, int component) const {
  if (component == 0)
    return row >= 0 && size_t(row) < contents.size() ? std::to_string(contents[size_t(row)]) : "";
  return row >= 0 && size_t(row) < meridianArray.size() ? meridianArray[size_t(row)] : "";
}

void AutosleepTimeView::rowSelected(int row, int component) {
  // didEndPresentation() drops the delegate, so a pick arriving after closing is ignored.
  if (!delegate)
    return;
  const std::string title = hourTitle(row, component);
  // An empty title means the row is out of range.
  if (title.empty())
    return;
  if (component == 0)
    delegate->didSelectHour(title);
  else
    delegate->didSelectMeridian(title, row == 0);
}

void AutosleepTimeView::backgroundAction() {
  platform::ui::MessagePresenter::shared().hide();
}

int AutosleepTimeView::numberOfComponents(platform::ui::PickerView&) {
  return twelveHourMode_ ? 2 : 1;
}

int AutosleepTimeView::numberOfRowsInComponent(platform::ui::PickerView&, int component) {
  if (component == 0)
    return twelveHourMode_ ? 12 : 24;
  return 2;
}

void AutosleepTimeView::layoutSubviews() {
  MessageView::layoutSubviews();
  const auto card = backgroundView()->bounds();
  constexpr double inset = 16, headingHeight = 24;
  titleLabel->setFrame({inset, inset, std::max(0.0, card.width() - 2 * inset), headingHeight});
  const double top = inset + headingHeight;
  // On a card 320 wide, two columns take 160 of the 288 available, so the wheel runs from 80 to
  // 240.
  const double width =
      std::min(std::max(0.0, card.width() - 2 * inset), columnWidth * (twelveHourMode_ ? 2 : 1));
  timePicker->setFrame({card.midX() - width / 2, top, width, std::max(0.0, card.height() - top)});
}

}  // namespace vantaline
