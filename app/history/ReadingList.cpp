/*
 * Supplies the non-template helpers that ReadingListScreen and the templates in the header call,
 * and keeps no state of its own: tables, cells and counts come in as arguments, and answers go
 * back as values or views. A deletion passes from the swipe button to the confirmation, then
 * through `writeSilently`, and reaches `queueReadingUpload` once the write has committed.
 * Scrolling goes through `shouldLoadNextPage`, which only decides; the caller loads the page. The
 * header type has to be registered on a table before `readingListHeader` can dequeue it there.
 */
#include "history/ReadingList.h"

#include <algorithm>

#include "history/HistoryNotesServices.h"
#include "history/HistoryWeightExtendedTableHeader.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {
// Registration and dequeuing both use this one constant, since a mismatch would leave the section
// without a header.
constexpr const char* kHeaderIdentifier = "HistoryWeightExtendedTableHeader";
}  // namespace

std::shared_ptr<platform::ui::Button> addHistorySwipeButton(
    platform::ui::SwipeTableViewCell& cell,
    const std::string& icon,
    const std::string& backgroundHex,
    platform::ui::SwipeTableViewCell::Callback action) {
  auto button = cell.addRightButton("", std::move(action));
  auto image = AppIconsManager::shared().image(icon, RegionImageFolder::history);
  button->setImage(image ? image : platform::ui::imageNamed(icon));
  button->setBackgroundColor(colorFromHexString(backgroundHex, 1));
  button->layer()->borderWidth = 2;
  button->layer()->borderColor = colorFromHexString("#FFFFFF", 1);
  button->layer()->cornerRadius = 4;
  // The width is set on the cell, not on this button, so the last value set holds for the cell.
  cell.buttonWidth = 50;
  return button;
}

std::shared_ptr<platform::ui::Button> addDeleteSwipeButton(
    platform::ui::SwipeTableViewCell& cell,
    platform::ui::SwipeTableViewCell::Callback action) {
  return addHistorySwipeButton(cell, "Delete", "#BF1919", std::move(action));
}

// The cell is held weakly, so remembering it doesn't keep it alive; callers lock the pointer
// before use. `shared_from_this` requires the cell to be owned by a shared_ptr already.
void rememberSwipedCell(std::weak_ptr<platform::ui::SwipeTableViewCell>& swiped,
                        platform::ui::SwipeTableViewCell& cell,
                        platform::ui::SwipeState state) {
  if (state == platform::ui::SwipeState::none)
    swiped.reset();
  else
    swiped = std::static_pointer_cast<platform::ui::SwipeTableViewCell>(cell.shared_from_this());
}

std::shared_ptr<platform::ui::Label> addManualReadingMark(platform::ui::View& content) {
  auto mark = dashboardcard::addLabel(content);
  // The same for every row (a language change builds the screens again).
  mark->setText(localized("def_manual"));
  mark->setFont(appFont(FontStyle::bold, 12));
  return mark;
}

void registerReadingListHeader(platform::ui::TableView& table) {
  table.registerHeaderFooter(kHeaderIdentifier,
                             [] { return HistoryWeightExtendedTableHeader::create(); });
}

std::shared_ptr<platform::ui::View> readingListHeader(platform::ui::TableView& table,
                                                      VitalDataCategory category) {
  // The cast gives null for an absent view or one of another type, and null is then returned
  // unconfigured.
  auto header = std::dynamic_pointer_cast<HistoryWeightExtendedTableHeader>(
      table.dequeueReusableHeaderFooterView(kHeaderIdentifier));
  if (header)
    header->configure(0, category);
  return header;
}

std::shared_ptr<platform::ui::View> emptyReadingListFooter() {
  return std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, 0));
}

int readingListPageSize(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
      return 50;
    case ReadingFetchType::monthly:
      return 100;
    case ReadingFetchType::yearly:
      return 600;
    // Any other period, including `all`, pages by 10.
    default:
      return 10;
  }
}

// The comparison is strict: with content 2000 high in a 500-high frame, offset 1500 rests exactly
// at the end and doesn't count, while 1501 does. Content shorter than the frame counts even at
// offset 0, so callers need further conditions.
bool pulledPastEnd(const platform::ui::ScrollView& scroll) {
  return scroll.contentSize().height < scroll.contentOffset().y + scroll.frame().height();
}

bool shouldLoadNextPage(const platform::ui::ScrollView& scroll,
                        bool isPaging,
                        size_t shown,
                        size_t total,
                        size_t pageSize) {
  // With a page size of 50, 50 readings in total never page, while 120 with 50 shown do.
  // `isPaging` stops the many scroll events of one pull from each loading a page.
  return pulledPastEnd(scroll) && !isPaging && shown < total && pageSize < total;
}

VisibleRows visibleRows(platform::ui::TableView& table, size_t rows, bool noneVisibleMeansAll) {
  const auto visible = table.indexPathsForVisibleRows();
  // Takes the first and last paths as top and bottom, so it relies on the table listing them in
  // row order.
  if (!visible.empty())
    return {visible.front().row, visible.back().row};
  if (noneVisibleMeansAll && rows > 0)
    return {0, static_cast<int64_t>(rows) - 1};
  return {};
}

std::optional<size_t> rowForGraphPosition(platform::ui::TableView& table,
                                          size_t rows,
                                          size_t total,
                                          double firstRowHeight) {
  // Must come first: `rows - 1` below is unsigned and would wrap around for zero rows.
  if (rows == 0)
    return std::nullopt;
  const auto visible = table.indexPathsForVisibleRows();
  // Clamping before the cast keeps a negative row from turning into a huge unsigned index.
  size_t row = visible.empty() ? 0 : static_cast<size_t>(std::max(0, visible.front().row));
  // With a first row 60 high, offset 59 keeps row 0, while offset 150 with row 2 on top gives row
  // 3. If only three rows are listed, the last line brings that 3 back to 2.
  if (table.contentOffset().y >= firstRowHeight && total > 1)
    ++row;
  return std::min(row, rows - 1);
}

void addPullToRefresh(platform::ui::TableView& table,
                      const std::shared_ptr<platform::ui::RefreshControl>& control) {
  table.addSubview(control);
  control->setTintColor(platform::graphics::Color::black());
  control->setAttributedTitle(platform::graphics::AttributedString(
      localized("pull_to_refresh"),
      platform::graphics::TextAttributes(std::nullopt, platform::graphics::Color::black())));
}

bool uploadPendingOnRefresh(bool pending, VitalDataCategory category) {
  // Returning false before any sync starts tells the caller that it has to end the refresh itself.
  if (!pending || !UserProfileManager::isCloudFeatureEnabled())
    return false;
  HistoryNotesServices::shared()->syncVitalData({category}, "POST");
  return true;
}

void showDeleteReadingConfirmation(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                   bool shouldAutorotate,
                                   int tag,
                                   std::function<void()> didHide) {
  auto alert = CustomAlertView::create();
  alert->setTag(tag);
  alert->popupConfig.shouldAutorotate = shouldAutorotate;
  alert->configure(localized("delete_reading_alert_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive, std::nullopt,
                   std::nullopt, std::string(), false);
  alert->delegate = delegate;
  // The delegate and `didHide` are set before `show`, which receives this same configuration.
  alert->popupConfig.didHide = std::move(didHide);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

bool writeSilently(const std::function<void(platform::db::Database&)>& change) {
  auto database = platform::db::Database::open();
  // When opening fails, `change` never runs, so `deleteListedReading` sees false and leaves its
  // lists untouched.
  if (!database)
    return false;
  return static_cast<bool>((*database)->writeSilently([&] { change(**database); }));
}

void queueReadingUpload(VitalDataCategory category) {
  // Only the category is captured, by value, so the queued work doesn't depend on the screen still
  // existing. The call returns without waiting, so the caller learns nothing of the upload's
  // outcome.
  platform::DispatchQueue::global()->async(
      [category] { HistoryNotesServices::shared()->syncVitalData({category}, "POST"); });
}

}  // namespace vantaline
