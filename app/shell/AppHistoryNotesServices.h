// AppHistoryNotesServices: the note editor's services answered by the blood-pressure records,
// the cloud upload and the synchronisation manager.
#pragma once

#include "history/HistoryNotesServices.h"

namespace vantaline {

class AppHistoryNotesServices : public HistoryNotesServices {
 public:
  bool updateBloodPressureNotes(int64_t startDate, const std::string& notes) override;
  void uploadBloodPressure(std::function<void()> completion) override;
  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override;
  void syncProfile() override;
  void reminderSyncActionCancel(ReminderType type, bool savedAnyNewReading) override;
};

}  // namespace vantaline
