/*
 * Fills itself from a nib, sizes itself to a reading and acts as data source and delegate of its
 * own table. configure() has to follow construction, with isViewForHistory set beforehand because
 * the height depends on it. The table's queries then read the stored reading each time, while
 * layoutSubviews() places the table by hand from the constraints' constants. Changing those
 * constants, as the history layout does, therefore also moves the list.
 */
#include "vitals/bloodpressure/QuorelView.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"
#include "vitals/bloodpressure/dashboard/QuorelTableViewCell.h"

namespace vantaline {

namespace quorelview {

constexpr const char* kScreen = "BP_DASHBOARD_LATEST_READING_SCREEN";
constexpr double kWidth = 335;

}  // namespace quorelview

QuorelView::QuorelView() : QuorelView(platform::ui::Rect(0, 0, quorelview::kWidth, 170)) {}

// The outlets and the action are declared before loadContent(), so that they are known by the time
// the nib is loaded. The strings are the names the nib connects by: a spelling changed here has to
// change there too.
QuorelView::QuorelView(platform::ui::Rect frame) : MessageView(frame) {
  declareOutlet("quorelViewHeightConstraint", quorelViewHeightConstraint);
  declareOutlet("quorelReadingTableView", quorelReadingTableView);
  declareOutlet("tileLabel", tileLabel);
  declareOutlet("cancelButton", cancelButton);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("quorelViewHeaderTopConstraint", quorelViewHeaderTopConstraint);
  declareOutlet("quorelViewLeadingConstaint", quorelViewLeadingConstaint);
  declareOutlet("quorelViewTrailingConstaint", quorelViewTrailingConstaint);
  declareOutlet("tableViewLeadingConstaint", tableViewLeadingConstaint);
  declareOutlet("tableViewTrailingConstaint", tableViewTrailingConstaint);
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
  loadContent();
}

// If the nib gives no content, the method stops early and popupConfig keeps its defaults.
void QuorelView::loadContent() {
  auto content = loadViewFromNib(*this, "QuorelView");
  if (!content)
    return;
  content->setFrame(bounds());
  // Lets the content follow when configure() changes this view's height.
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  popupConfig.position = platform::ui::MessagePosition::center;
  // Without a duration, and with taps and swipes ignored, the message stays up until hide() is
  // called, as closeButtonAction() does.
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.dimColor = colorFromHexString(dimColorHex, 1);
  popupConfig.dimAlpha = 0.7;
  popupConfig.dimTapHides = false;
  popupConfig.tapToHide = false;
  popupConfig.swipeToHide = false;
}

size_t QuorelView::subReadingCount() const {
  return bpReading ? bpReading->quorel().size() : 0;
}

// Can be called again with another reading: the height is recomputed and the table reloaded. It
// cannot be called from a constructor, since shared_from_this() needs an owning shared pointer.
void QuorelView::configure(const BloodPressure& reading) {
  auto& table = requiredOutlet(quorelReadingTableView, "QuorelView", "quorelReadingTableView");
  // Both classes must be registered before the reload, because the table queries dequeue them by
  // identifier.
  QuorelTableHeaderView::registerIn(table);
  QuorelTableViewCell::registerIn(table);
  // On the compact screen the table gives up its side margins to leave more width for the columns.
  if (platform::ui::Screen::main().nativeBounds().height() ==
      Utilities::compactScreenNativeHeight) {
    requiredOutlet(tableViewLeadingConstaint, "QuorelView", "tableViewLeadingConstaint")
        .setConstant(0);
    requiredOutlet(tableViewTrailingConstaint, "QuorelView", "tableViewTrailingConstaint")
        .setConstant(0);
  }
  // Must be stored before the height is computed, as subReadingCount() reads it. Three
  // measurements give 3 * 30 + 170 = 260 on the dashboard and 3 * 30 + 110 = 200 in the history.
  bpReading = reading;
  const double height = viewHeight(subReadingCount(), isViewForHistory);
  requiredOutlet(quorelViewHeightConstraint, "QuorelView", "quorelViewHeightConstraint")
      .setConstant(height);
  auto frame = this->frame();
  frame.size.height = height;
  setFrame(frame);
  auto self = std::static_pointer_cast<QuorelView>(shared_from_this());
  // Weak pointers, because this view holds the table; strong ones would make a cycle.
  table.setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  table.setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  table.reloadData();
  requiredOutlet(titleLabel, "QuorelView", "titleLabel")
      .setText(localized("bp_quorel_individual_readings_title"));
}

// Nothing in this class restores the earlier constants or the button, so a view switched to this
// layout stays in it.
void QuorelView::applyHistoryLayout() {
  for (auto* constraint :
       {&quorelViewLeadingConstaint, &quorelViewTrailingConstaint, &tableViewLeadingConstaint,
        &tableViewTrailingConstaint, &quorelViewHeaderTopConstraint})
    requiredOutlet(*constraint, "QuorelView", "constraint").setConstant(0);
  requiredOutlet(cancelButton, "QuorelView", "cancelButton").setHidden(true);
}

void QuorelView::closeButtonAction() {
  analyticsEvents().trackAction("QUOREL_HIDE_POPUP_ACTION", quorelview::kScreen);
  platform::ui::MessagePresenter::shared().hide();
}

void QuorelView::layoutSubviews() {
  MessageView::layoutSubviews();
  // Layout can run while outlets are still unset, for instance without nib content, so here they
  // are tested and not required.
  if (!quorelReadingTableView || !titleLabel || !tableViewLeadingConstaint ||
      !tableViewTrailingConstaint || !quorelViewHeaderTopConstraint)
    return;
  const auto body = quorelReadingTableView->superview();
  if (!body)
    return;
  const double width = body->bounds().width();
  // With a header gap of 20 and a title 24 high, the list starts at 20 + 24 + 8 = 52.
  const double top = quorelViewHeaderTopConstraint->constant() + titleLabel->frame().height() + 8;
  const double leading = tableViewLeadingConstaint->constant();
  const double trailing = tableViewTrailingConstaint->constant();
  const double tableWidth = std::max(0.0, width - leading - trailing);
  // The list is as tall as its titles and rows; what the body has left stays under it as the
  // dialog's bottom margin.
  const double content = QuorelTableHeaderView::bandHeight(tableWidth) +
                         rowHeight * static_cast<double>(subReadingCount());
  // The list is cut to the room below the title. The inner max keeps the upper limit from falling
  // below 0, a case in which std::clamp would be undefined.
  quorelReadingTableView->setFrame(
      {leading, top, tableWidth,
       std::clamp(content, 0.0, std::max(0.0, body->bounds().height() - top))});
}

int QuorelView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(subReadingCount());
}

std::shared_ptr<platform::ui::TableViewCell> QuorelView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QuorelTableViewCell>(
      table.dequeueReusableCell(QuorelTableViewCell::reuseIdentifier));
  // A local copy is sorted for each cell, so the reading keeps its stored order: measurements
  // stored as 3, 1, 2 are listed as 1, 2, 3. The stable sort leaves equal numbers in stored order,
  // so each row query sees the same sequence.
  auto subReadings = bpReading ? bpReading->quorel() : std::vector<BloodPressureWithQuorel>{};
  // In the order they were taken, whatever order they were stored in.
  std::stable_sort(subReadings.begin(), subReadings.end(), [](const auto& a, const auto& b) {
    return a.consecutiveMeasurement() < b.consecutiveMeasurement();
  });
  const auto row = static_cast<size_t>(indexPath.row);
  // The table must get a cell in any case; a failed dequeue or a row past the end gives a blank
  // one.
  if (!cell || row >= subReadings.size())
    return std::make_shared<platform::ui::TableViewCell>();
  if (cell->separatorView) {
    const bool lastInHistory = isViewForHistory && row + 1 == subReadings.size();
    // Set for each row and not just the last, since a reused cell may still carry the hidden state
    // of its former row.
    cell->separatorView->setHidden(lastInHistory);
    drawDashedLine(*cell->separatorView, colorFromHexString(separatorColorHex, 1), false);
  }
  cell->configure(subReadings[row]);
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

double QuorelView::heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) {
  return rowHeight;
}

double QuorelView::heightForHeaderInSection(platform::ui::TableView& table, int) {
  // The band is as tall as its titles need, never more than the header's room.
  return std::min(headerHeight(isViewForHistory),
                  QuorelTableHeaderView::bandHeight(table.bounds().width()));
}

// Falls back to an empty view when no header can be dequeued. The titles are set on each request,
// as a header may be reused.
std::shared_ptr<platform::ui::View> QuorelView::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  auto header = std::dynamic_pointer_cast<QuorelTableHeaderView>(
      table.dequeueReusableHeaderFooterView(QuorelTableHeaderView::reuseIdentifier));
  if (!header)
    return std::make_shared<platform::ui::View>();
  header->showTitles();
  return header;
}

}  // namespace vantaline
