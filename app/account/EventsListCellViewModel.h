// EventsListCellViewModel: one event of the profile's events list: its note and time as text and
// the event's record. Saving writes the note into the stored record (marked changed) and asks the
// synchronisation to upload and download the record category. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "data/Record.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class EventsListCellViewModel {
 public:
  // The note; empty when none.
  std::string notesText;
  // The event's time as text.
  std::string notesTimeText;
  std::optional<Record> record;

  // "add_notes_events" without a note, "edit_notes_events" with one.
  platform::graphics::AttributedString addNoteButtonTitle() const;
  // Nothing without a record; a database that does not open or a failed write is logged and
  // nothing is synchronised.
  void saveNote();
};

}  // namespace vantaline
