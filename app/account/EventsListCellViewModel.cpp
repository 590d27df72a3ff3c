#include "account/EventsListCellViewModel.h"

#include "network/RequestTypeProtocol.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "sync/SynchronizationManager.h"
#include "ui/Localization.h"

namespace vantaline {

platform::graphics::AttributedString EventsListCellViewModel::addNoteButtonTitle() const {
  return platform::graphics::AttributedString(
      localized(notesText.empty() ? "add_notes_events" : "edit_notes_events"));
}

void EventsListCellViewModel::saveNote() {
  if (!record)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "EventsList",
                         "Note not saved: " + database.error().description());
    return;
  }
  Record changed(record->detachedCopy());
  changed.updateNotes(notesText);
  auto written =
      (*database)->write([&] { (*database)->add(changed, platform::db::UpdatePolicy::all); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "EventsList",
                         "Note not saved: " + written.error().description());
    return;
  }
  record = changed;
  SynchronizationManager::shared().syncVitalData({VitalDataCategory::record}, HTTPMethod::post);
}

}  // namespace vantaline
