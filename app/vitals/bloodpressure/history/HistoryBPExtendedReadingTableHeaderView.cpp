/*
 * Builds the header above the readings list from a nib and connects its controls to a view model
 * of its own and to callbacks set by the owner. Construction declares the outlets and actions
 * first and then loads the nib, because loading fills the outlets by name. The all-notes and reset
 * buttons just call their blocks. The morning/evening filter opens a picker with this view as its
 * delegate, and the choice comes back through pickerView, which updates the label and the model.
 */
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/DecorativeViews.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

constexpr const char* kNibName = "HistoryBPExtendedReadingTableHeaderView";

}  // namespace

// The view has to be owned by a shared pointer, since morningEveningDropdownButton calls
// shared_from_this to make itself the picker's delegate.
std::shared_ptr<HistoryBPExtendedReadingTableHeaderView>
HistoryBPExtendedReadingTableHeaderView::create(platform::ui::Rect frame) {
  return std::make_shared<HistoryBPExtendedReadingTableHeaderView>(frame);
}

HistoryBPExtendedReadingTableHeaderView::HistoryBPExtendedReadingTableHeaderView(
    platform::ui::Rect frame)
    : View(frame), viewModel(HistoryBloodPressureCompressedViewModel::create()) {
  declareOutlet("systolicDiastolicLabel", systolicDiastolicLabel);
  declareOutlet("pulseLabel", pulseLabel);
  declareOutlet("afibDetectionViewInList", afibDetectionViewInList);
  declareOutlet("afibDetectionViewInListHeight", afibDetectionViewInListHeight);
  declareOutlet("afibDetectionInListLabel", afibDetectionInListLabel);
  declareOutlet("systolicDiastolicBPUnitLabel", systolicDiastolicBPUnitLabel);
  declareOutlet("allNotesToggleButton", allNotesToggleButton);
  declareOutlet("allNotesLabel", allNotesLabel);
  declareOutlet("customDateRangeView", customDateRangeView);
  declareOutlet("customReadingDateRange", customReadingDateRange);
  declareOutlet("resetDateButton", resetDateButton);
  declareOutlet("filterLabel", filterLabel);
  declareOutlet("filterDropDownButton", filterDropDownButton);
  declareOutlet("resetHeightconstraint", resetHeightconstraint);
  // The actions capture a plain `this`; they are registered on this same view and are not meant to
  // outlive it.
  declareAction("allNotesToggleAction:", [this](platform::Object*) { allNotesToggleAction(); });
  declareAction("resetDateButton:", [this](platform::Object*) { resetDateAction(); });
  declareAction("morningEveningDropdownButton:",
                [this](platform::Object*) { morningEveningDropdownButton(); });
  setUp();
}

// Runs once, from the constructor. If the nib can't be loaded it stops at once, leaving the
// outlets unset and the view empty.
void HistoryBPExtendedReadingTableHeaderView::setUp() {
  auto content = loadViewFromNib(*this, kNibName);
  if (!content)
    return;
  // The filter, range and column-title rows are drawn left to right; in a right-to-left language
  // the filter box, the range's dates and the pressure's title go to the right, the all-notes box,
  // the reset and the pulse's title to the left, over the rows' columns.
  for (const auto& row :
       {requiredOutlet(filterDropDownButton, kNibName, "filterDropDownButton").superview(),
        customDateRangeView,
        requiredOutlet(systolicDiastolicLabel, kNibName, "systolicDiastolicLabel").superview()})
    if (row)
      mirrorSubviewsForLayoutDirection(*row);
  // The filter's arrow stands at the box's end, away from its text; the all-notes box keeps to
  // the margin inside its fingertip-sized button.
  if (themedviews::appearanceIsRightToLeft()) {
    // Used without another check because requiredOutlet has already looked this button up for the
    // mirroring above.
    auto& dropDown = *filterDropDownButton;
    dropDown.contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
    // Mirroring moves whole views, not the padding inside a button, so the insets are exchanged by
    // hand: left 0 and right 10 become left 10 and right 0.
    std::swap(dropDown.contentEdgeInsets.left, dropDown.contentEdgeInsets.right);
    auto& toggle = requiredOutlet(allNotesToggleButton, kNibName, "allNotesToggleButton");
    std::swap(toggle.contentEdgeInsets.left, toggle.contentEdgeInsets.right);
  }
  // The content fills this view and then follows its size through the autoresizing mask, so later
  // changes of the header's frame need no code here.
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  auto& pulse = requiredOutlet(pulseLabel, kNibName, "pulseLabel");
  auto& values = requiredOutlet(systolicDiastolicLabel, kNibName, "systolicDiastolicLabel");
  pulse.setFont(values.font());
  requiredOutlet(systolicDiastolicBPUnitLabel, kNibName, "systolicDiastolicBPUnitLabel")
      .setText(localized("def_mm_hg"));
  requiredOutlet(allNotesLabel, kNibName, "allNotesLabel")
      .setText(localized("bp_history_all_note"));
  // The toggle shows its state as the extended headers' all-notes boxes do: ticked when on.
  auto& toggle = requiredOutlet(allNotesToggleButton, kNibName, "allNotesToggleButton");
  toggle.setImage(platform::ui::imageNamed("CheckboxDeselected"));
  toggle.setImage(platform::ui::imageNamed("CheckboxSelected"),
                  platform::ui::ControlState::selected);
  values.setText(localized("bp_history_chart_type"));
  pulse.setText(localized("def_pulse"));
  // The range row starts hidden. setCustomDateRange fills in its text but does not show it, so
  // that is left to the owner.
  requiredOutlet(customDateRangeView, kNibName, "customDateRangeView").setHidden(true);
  requiredOutlet(filterDropDownButton, kNibName, "filterDropDownButton")
      .setImage(platform::ui::imageNamed("DownArrow"));
  auto& filter = requiredOutlet(filterLabel, kNibName, "filterLabel");
  filter.setFont(fontNamed("Lato-Regular", 15));
  // The first option stands as the initial choice, matching index 0, which pickerView also falls
  // back to. An empty list leaves the nib's text in place.
  if (!viewModel->filterOptionsArray.empty())
    filter.setText(viewModel->filterOptionsArray.front());
  requiredOutlet(afibDetectionInListLabel, kNibName, "afibDetectionInListLabel")
      .setFont(fontNamed("Lato-Bold", 16));
}

// The button's state is flipped before the callback, so the owner receives the new state: a first
// tap on an unticked box reports true.
void HistoryBPExtendedReadingTableHeaderView::allNotesToggleAction() {
  auto& button = requiredOutlet(allNotesToggleButton, kNibName, "allNotesToggleButton");
  button.setSelected(!button.isSelected());
  if (allNotesToggleActionBlock)
    allNotesToggleActionBlock(button.isSelected());
}

// Reports the tap and changes nothing itself; clearing the range and hiding its row are up to the
// owner.
void HistoryBPExtendedReadingTableHeaderView::resetDateAction() {
  if (resetButtonActionBlock)
    resetButtonActionBlock();
}

// The arrow points up while the picker is open, and pickerView turns it down again.
std::shared_ptr<CustomDropDownPickerView>
HistoryBPExtendedReadingTableHeaderView::morningEveningDropdownButton() {
  requiredOutlet(filterDropDownButton, kNibName, "filterDropDownButton")
      .setImage(platform::ui::imageNamed("UpArrow"));
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = viewModel->filterOptionsArray;
  picker->delegate =
      std::dynamic_pointer_cast<CustomDropDownPickerViewDelegate>(shared_from_this());
  picker->pickerType = 0;
  // The list and the selected index must both be set before scrollToSelectedRow, which works from
  // them. The index is the one stored by the last choice, so the picker reopens on it.
  picker->selectedIndex = viewModel->bpReadingsFilterSelectedIndex;
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, viewModel->filterSelectionViewHeight);
  pickerpopup::present(picker, nullptr);
  return picker;
}

// The picker's answer. The arrow is reset before the empty check, so an answer without a value
// still closes the filter visibly while the label and the filter stay unchanged.
void HistoryBPExtendedReadingTableHeaderView::pickerView(CustomDropDownPickerView&,
                                                         const std::string& value,
                                                         int) {
  requiredOutlet(filterDropDownButton, kNibName, "filterDropDownButton")
      .setImage(platform::ui::imageNamed("DownArrow"));
  if (value.empty())
    return;
  const auto& rows = viewModel->filterOptionsArray;
  // The index is found from the text, and the picker's own number is ignored. The third option
  // gives 2, repeated texts give the first match, and an unknown text gives 0 although the label
  // still shows it.
  const auto found = std::find(rows.begin(), rows.end(), value);
  const int index = found == rows.end() ? 0 : static_cast<int>(found - rows.begin());
  requiredOutlet(filterLabel, kNibName, "filterLabel").setText(value);
  // The filter is applied before the index is stored, so during this call the model still holds
  // the previous choice.
  viewModel->applyMorningEveningFilter(index);
  viewModel->bpReadingsFilterSelectedIndex = index;
}

void HistoryBPExtendedReadingTableHeaderView::setCustomDateRange(platform::Date start,
                                                                 platform::Date end) {
  auto& range = requiredOutlet(customReadingDateRange, kNibName, "customReadingDateRange");
  range.setFont(fontNamed("Lato-Bold", 13));
  auto& reset = requiredOutlet(resetDateButton, kNibName, "resetDateButton");
  reset.setTitle(localized("def_reset"));
  reset.titleLabel()->setFont(fontNamed("Lato-Regular", 10));
  reset.titleLabel()->adjustsFontSizeToFitWidth = true;
  // With size adjustment on, a long translation of the reset title can shrink from 10 points to no
  // less than 5 before it is cut off.
  reset.titleLabel()->minimumScaleFactor = 0.5;
  range.setText(customDateRangeString(start, end));
}

}  // namespace vantaline
