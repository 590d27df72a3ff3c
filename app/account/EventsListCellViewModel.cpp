#include "account/EventsListCellViewModel.h"

#include "ui/UnderlinedTitle.h"

#include <map>
#include <memory>

#include "base/AppLanguage.h"
#include "network/RequestTypeProtocol.h"
#include "platform/db/Database.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

EventsListCellViewModel::EventsListCellViewModel(const Record& source)
    : EventsListCellViewModel(source, UserProfileManager::is24HourTime()) {}

EventsListCellViewModel::EventsListCellViewModel(const Record& source,
                                                 std::optional<bool> is24HourTime)
    : notesText(source.notes()), record(source) {
  if (source.startDate() < 1)
    return;
  notesDate = platform::Date(static_cast<double>(source.startDate() / 1000));
  int offset = 0;
  try {
    size_t used = 0;
    const std::string zone = source.timeZone();
    offset = std::stoi(zone, &used);
    if (used != zone.size())
      offset = 0;
  } catch (const std::exception&) {
    offset = 0;
  }
  const std::string language = appLocalizedLanguage();
  notesTimeText = convertTimeString(timeString(*notesDate, offset), is24HourTime, language);
  // The day is read at the offset the time is shown at: the row and its day heading tell the
  // moment as it was where the event happened. It is written as the history screens write a day,
  // the form the day heading reads back.
  notesZone =
      platform::TimeZone::createWithSecondsFromGMT(offset).value_or(platform::TimeZone::current());
  notesDateText = formatDate(*notesDate, offset, language, false);
}

platform::graphics::TextAttributes EventsListCellViewModel::linkTextAttributes() {
  return vantaline::linkTextAttributes();
}

platform::graphics::AttributedString EventsListCellViewModel::notesButtonTitle() const {
  return platform::graphics::AttributedString(
      localized(notesText.empty() ? "add_notes_events" : "edit_notes_events"),
      linkTextAttributes());
}

std::optional<Record> EventsListCellViewModel::saveNotes() {
  if (!record)
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "EventsList",
                         "Note not saved: " + database.error().description());
    return record;
  }
  // The note goes onto the event as it is stored now, not onto the copy the row was built from:
  // what a download changed since (a deletion on another phone, say) is kept.
  Record changed(record->detachedCopy());
  bool gone = false;
  auto written = (*database)->write([&] {
    auto stored = Record::find(record->startDate(), **database);
    if (!stored) {
      gone = true;
      return;
    }
    stored->updateNotes(notesText);
    changed = Record(stored->detachedCopy());
  });
  if (written && gone) {
    platform::Log::write(platform::LogLevel::Error, "EventsList",
                         "Note not saved: the event is no longer stored");
    return record;
  }
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "EventsList",
                         "Note not saved: " + written.error().description());
    return record;
  }
  record = changed;
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::record}, HTTPMethod::post);
  return record;
}

}  // namespace vantaline
