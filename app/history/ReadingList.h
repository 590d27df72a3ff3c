// The steps every history's readings list takes alike, for a vital's screen to compose: the delete
// swipe button and the row whose buttons are open, the pull past the table's end that loads the
// next page (the pages themselves are in ReadingPages.h), the section header and footer, the
// delete confirmation, and the write that marks a reading deleted. What a vital's list holds of
// its own (its record, cells, texts, analytics names, units) stays with its screen. Main thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CalendarDates.h"
#include "base/VitalDataCategory.h"
#include "history/ReadingPages.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class CustomAlertViewActionDelegate;

// A reading carried in a notification (the "selectedItem" of "deleteReadingAction").
template <class Record>
class ReadingItem : public platform::Object {
 public:
  explicit ReadingItem(Record value) : reading(std::move(value)) {}
  Record reading;
  std::string description() const override { return "<ReadingItem>"; }
};

// --- Rows

// Adds a right-side swipe button with no title: the region's "History" icon of that name (else the
// shipped image), the background colour, a white 2-point border, corner radius 4, 50 points wide.
std::shared_ptr<platform::ui::Button> addHistorySwipeButton(
    platform::ui::SwipeTableViewCell& cell,
    const std::string& icon,
    const std::string& backgroundHex,
    platform::ui::SwipeTableViewCell::Callback action);

// The "Delete" swipe button ("#BF1919") of a reading row.
std::shared_ptr<platform::ui::Button> addDeleteSwipeButton(
    platform::ui::SwipeTableViewCell& cell,
    platform::ui::SwipeTableViewCell::Callback action);

// Follows the row whose swipe buttons are open: `swiped` is the cell while its state is anything
// but closed, none once it closes.
void rememberSwipedCell(std::weak_ptr<platform::ui::SwipeTableViewCell>& swiped,
                        platform::ui::SwipeTableViewCell& cell,
                        platform::ui::SwipeState state);

// A reading row's manual mark (the navy "def_manual" in bold 12) and its health-store mark, added
// to the row's content; showReadingMarks shows the first for a manual reading and the second for
// one that came from the health store ("AH"), neither on the placeholder row.
std::shared_ptr<platform::ui::Label> addManualReadingMark(platform::ui::View& content);
template <class Record>
void showReadingMarks(const Record* reading,
                      platform::ui::View& manual,
                      platform::ui::View& store) {
  manual.setHidden(!reading || !reading->isManual());
  store.setHidden(!reading || reading->appData() != "AH");
}

// The section header of a vital's list: a dequeued "HistoryWeightExtendedTableHeader" set up for
// the category (none when the table has none registered); registerReadingListHeader registers it.
void registerReadingListHeader(platform::ui::TableView& table);
std::shared_ptr<platform::ui::View> readingListHeader(platform::ui::TableView& table,
                                                      VitalDataCategory category);
// The lists' section footer: an empty zero-size view.
std::shared_ptr<platform::ui::View> emptyReadingListFooter();

// --- Paging

// The user has pulled past the end of the list: its content is shorter than its vertical offset
// plus its frame height.
bool pulledPastEnd(const platform::ui::ScrollView& scroll);

// A pull past the end loads the next page unless a page is loading, every reading is shown
// already (`shown` of `total`) or all of them fit in one page.
bool shouldLoadNextPage(const platform::ui::ScrollView& scroll,
                        bool isPaging,
                        size_t shown,
                        size_t total,
                        size_t pageSize);

// The topmost and the bottom-most visible rows of the list; with none visible, the first row for
// both, or the first and the last of its `rows` with `noneVisibleMeansAll`.
struct VisibleRows {
  int64_t top = 0;
  int64_t bottom = 0;
};
VisibleRows visibleRows(platform::ui::TableView& table, size_t rows, bool noneVisibleMeansAll);

// The moment of the reading a row shows, in a list showing the `oldestFirst` readings newest
// first: its start in whole seconds; none for a row past the readings.
template <class Record>
std::optional<platform::Date> rowStartDate(const std::vector<Record>& oldestFirst, int64_t row) {
  const int64_t index = static_cast<int64_t>(oldestFirst.size()) - 1 - row;
  if (index < 0 || row < 0)
    return std::nullopt;
  return platform::Date(
      static_cast<double>(oldestFirst[static_cast<size_t>(index)].startDate() / 1000));
}

// The row whose reading the graph moves to when the list gives way to it: the topmost visible
// row (the first without one), or the one below it once the list has scrolled by the first row's
// height and the period holds more than one reading (`total`); the last of the `rows` stands for
// any row past them. None without rows.
std::optional<size_t> rowForGraphPosition(platform::ui::TableView& table,
                                          size_t rows,
                                          size_t total,
                                          double firstRowHeight);

// --- Pull to refresh

// The list's pull-to-refresh control, black with the "pull_to_refresh" title, added to the table.
void addPullToRefresh(platform::ui::TableView& table,
                      const std::shared_ptr<platform::ui::RefreshControl>& control);

// A pull to refresh: for a cloud user with readings waiting (`pending`), their upload of the
// category is queued ("POST") and its end notice ends the refresh; answers whether it was (else
// nothing runs that would end the refresh, and the screen ends it).
bool uploadPendingOnRefresh(bool pending, VitalDataCategory category);

// --- Deleting

// The "delete_reading_alert_message" confirmation ("def_yes", "def_no"), rotating as the screen
// allows, answered to the delegate; the tag tells it apart from the delegate's other pop-ups.
// `didHide` runs whenever it goes, answered or not.
void showDeleteReadingConfirmation(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                   bool shouldAutorotate,
                                   int tag = 0,
                                   std::function<void()> didHide = {});

// Marks a copy of the reading deleted in the default database, in one write that notifies no
// observer (`Record::markDeleted`); answers whether the write committed.
// Runs the change in one write of the default database that notifies no observer; answers
// whether it committed (false when the database does not open).
bool writeSilently(const std::function<void(platform::db::Database&)>& change);

template <class Record>
bool markReadingDeleted(const Record& reading) {
  Record copy = Record::unmanagedCopies({reading}).front();
  return writeSilently(
      [&](platform::db::Database& database) { Record::markDeleted(copy, database); });
}

// Drops every reading with that start from the list, the others keeping their order.
template <class Record>
void dropReading(std::vector<Record>& list, int64_t startDate) {
  std::erase_if(list, [startDate](const Record& r) { return r.startDate() == startDate; });
}

// A reading's moment for a shared report, on the phone's calendar: its wall-clock time (its start
// in whole seconds plus its time-zone text read as seconds) taken as a time of the phone's zone,
// so that the report's days are the days its rows show (for a reading of the phone's own zone,
// its start); none when that text is not a number.
template <class Record>
std::optional<platform::Date> readingShareDate(const Record& reading) {
  const std::string& text = reading.timeZone();
  if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
    return std::nullopt;
  return removingLocalTimeZoneOffset(platform::Date(
      static_cast<double>(reading.startDate() / 1000 + platform::Value(text).integerValue())));
}

// Queues the upload of the category's changed records ("POST") on a background queue.
void queueReadingUpload(VitalDataCategory category);

// The lists of a history that a deletion changes: the loaded readings, every reading of the
// period (newest first) and the rows on show.
template <class Record>
struct ReadingLists {
  std::vector<Record>& loaded;
  std::vector<Record>& all;
  std::vector<Record>& rows;
};

// Marks the reading deleted (markReadingDeleted); once the write committed, the lists lose it,
// the rows become every remaining reading of the period and the category's upload is queued.
// Answers whether the write committed; a failed write changes nothing.
template <class Record>
bool deleteListedReading(const Record& reading,
                         ReadingLists<Record> lists,
                         VitalDataCategory category) {
  if (!markReadingDeleted(reading))
    return false;
  dropReading(lists.loaded, reading.startDate());
  dropReading(lists.all, reading.startDate());
  lists.rows = lists.all;
  queueReadingUpload(category);
  return true;
}

}  // namespace vantaline
