/*
 * Loads the filter bar's parts from a nib, opens a picker over the options and turns the picked
 * title back into an option. The constructor fills filterOptions once, and the list then gives the
 * picker its rows, its starting position and the lookup of the reported title. A choice travels
 * from the picker through a small receiver to pickerView, which tells the delegate before it
 * changes the bar. Frames are set by hand in layoutSubviews, which does nothing until the nib has
 * supplied the parts.
 */
#include "ecg/history/EKGFiltersSelectionView.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

// The picker holds its delegate strongly; this small receiver keeps only a weak link back to the
// bar so that an open picker does not keep the bar alive.
class EKGFiltersSelectionView::PickerReceiver : public CustomDropDownPickerViewDelegate {
 public:
  explicit PickerReceiver(std::weak_ptr<EKGFiltersSelectionView> owner)
      : owner_(std::move(owner)) {}
  // The reported position is ignored; the bar finds the option by its title. Once the bar is gone,
  // a late report from an open picker does nothing.
  void pickerView(CustomDropDownPickerView&, const std::string& value, int) override {
    if (auto owner = owner_.lock())
      owner->pickerView(value);
  }

 private:
  std::weak_ptr<EKGFiltersSelectionView> owner_;
};

EKGFiltersSelectionView::EKGFiltersSelectionView(platform::ui::Rect frame)
    : View(frame), filterOptions(EKGDataManager::shared().filterOptions()) {
  // The outlets and the action are declared before setUpContent loads the nib, because that method
  // uses the connected parts right after the load.
  declareOutlet("filterLabel", filterLabel);
  declareOutlet("filterButton", filterButton);
  declareOutlet("filterBackgroundImageView", filterBackgroundImageView);
  declareOutlet("filterArrowImageView", filterArrowImageView);
  declareOutlet("filterByLabel", filterByLabel);
  declareAction("filterDropdownAction:", [this](platform::Object*) { filterDropdownAction(); });
  setUpContent();
}

void EKGFiltersSelectionView::setUpContent() {
  auto content = loadViewFromNib(*this, nibName);
  // Without the nib content_ stays empty, so layoutSubviews returns early and the bar remains a
  // blank view.
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  content_ = content;
  if (filterBackgroundImageView)
    filterBackgroundImageView->layer()->borderColor = colorFromHexString(borderColorHex, 1);
  // The bar's box is 32 pt high in a row of 44: the whole row's height takes the finger.
  if (filterButton)
    filterButton->minimumTouchSize = {44, 44};
  // Before a choice is made the label shows the first option's title, in step with selectedRow,
  // which then answers 0.
  if (filterLabel)
    filterLabel->setText(localized("ekg_filter_options_item_0_title"));
  if (filterByLabel)
    filterByLabel->setText(localized("ekg_history_filter_by"));
}

int EKGFiltersSelectionView::selectedRow() const {
  if (!selectedFilterOption)
    return 0;
  // An option is recognised by its id and type together, not by its title. With three options and
  // the last one chosen the distance is 2; a choice that is no longer listed gives 0 and not the
  // end position 3.
  auto found = std::find_if(filterOptions.begin(), filterOptions.end(), [&](const auto& option) {
    return option.optionid == selectedFilterOption->optionid &&
           option.optionType == selectedFilterOption->optionType;
  });
  return found == filterOptions.end() ? 0 : static_cast<int>(found - filterOptions.begin());
}

std::shared_ptr<CustomDropDownPickerView> EKGFiltersSelectionView::filterDropdownAction() {
  auto picker = CustomDropDownPickerView::create();
  for (const auto& option : filterOptions)
    picker->pickerListArray.push_back(option.option);
  // The bar must already be owned by a shared pointer here, because shared_from_this depends on
  // it.
  picker->delegate = std::make_shared<PickerReceiver>(
      std::static_pointer_cast<EKGFiltersSelectionView>(shared_from_this()));
  picker->pickerType = 0;
  // The rows are filled in before this, so the position refers to a list that exists, and it is
  // set before the scroll that uses it.
  picker->selectedIndex = selectedRow();
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, customSelectionViewHeight);
  pickerpopup::present(picker, nullptr);
  return picker;
}

void EKGFiltersSelectionView::pickerView(const std::string& value) {
  auto found = std::find_if(filterOptions.begin(), filterOptions.end(),
                            [&](const auto& option) { return option.option == value; });
  if (found == filterOptions.end())
    return;
  // A copy, because the delegate may change filterOptions during its call and leave the iterator
  // dangling.
  const EKGFilterOption chosen = *found;
  if (auto receiver = delegate.lock())
    receiver->filterSelectionViewDidSelect(*this, chosen);
  selectedFilterOption = chosen;
  if (filterLabel)
    filterLabel->setText(chosen.option);
}

void EKGFiltersSelectionView::layoutSubviews() {
  View::layoutSubviews();
  auto content = content_.lock();
  if (!content || !filterByLabel || !filterBackgroundImageView || !filterLabel ||
      !filterArrowImageView || !filterButton)
    return;
  using platform::ui::Rect;
  const double width = content->bounds().width();
  // Placed from the left as the bar reads left to right; right to left each frame stands as far
  // from the right edge.
  const double margin = 16, captionWidth = 90, gap = 4, arrowSize = 24;
  // For a width of 375 the box starts at 16 + 90 + 4 = 110 and is 375 - 16 - 110 = 249 wide,
  // ending at 359. The arrow then starts at 359 - 4 - 24 = 331 and the text runs from 120 for 249
  // - 10 - 39 = 200, ending at 320, clear of the arrow. The max calls keep widths from going
  // negative in a very narrow bar.
  const double boxX = margin + captionWidth + gap;
  const Rect box(boxX, 6, std::max(0.0, width - margin - boxX), 32);
  const auto place = [&](platform::ui::View& view, const Rect& fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, width));
  };
  place(*filterByLabel, Rect(margin, 12, captionWidth, 20));
  place(*filterBackgroundImageView, box);
  place(*filterButton, box);
  place(*filterArrowImageView,
        Rect(box.maxX() - 4 - arrowSize, box.minY() + 4, arrowSize, arrowSize));
  place(*filterLabel, Rect(box.minX() + 10, 12, std::max(0.0, box.width() - 10 - 39), 20));
  const auto leading = themedviews::leadingTextAlignment();
  filterByLabel->setTextAlignment(leading);
  filterLabel->setTextAlignment(leading);
}

void registerEKGFiltersSelectionViewClass(platform::ui::ClassRegistry& registry) {
  registry.registerClass<EKGFiltersSelectionView>("EKGFiltersSelectionView");
}

}  // namespace vantaline
