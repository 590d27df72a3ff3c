// EventsListCellViewModel: one event of the profile's events list: its note, date and time as text
// and the event's record. Saving writes the note into the stored record (marked changed) and asks
// the synchronisation to upload the record category. It also gives the look of tappable link
// texts. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "data/Record.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class EventsListCellViewModel {
 public:
  EventsListCellViewModel() = default;
  // The record's note, and its date and time at the record's own offset ("--" for a start time
  // below 1; a time zone that is no number counts as GMT).
  explicit EventsListCellViewModel(const Record& record);
  // The same with the user's 24-hour choice already read (a list reads it once).
  EventsListCellViewModel(const Record& record, std::optional<bool> is24HourTime);

  std::optional<platform::Date> notesDate;
  std::string notesDateText = "--";
  // The zone of the record's offset, at which notesDateText and notesTimeText read the start.
  std::optional<platform::TimeZone> notesZone;
  // The note; empty when none.
  std::string notesText;
  // The event's time as text.
  std::string notesTimeText = "--";
  std::optional<Record> record;

  // "add_notes_events" without a note, "edit_notes_events" with one, as a link.
  platform::graphics::AttributedString notesButtonTitle() const;
  // Stores the note (the record then waits for upload) and uploads the record category; the
  // record. None without a record; a database that does not open or a failed write is logged,
  // nothing is uploaded and the record stays as it was.
  std::optional<Record> saveNotes();
  // "Lato-Bold" 13 in "#0168B5", underlined: the look of tappable link texts.
  static platform::graphics::TextAttributes linkTextAttributes();
};

}  // namespace vantaline
