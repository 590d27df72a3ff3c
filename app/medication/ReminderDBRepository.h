// ReminderDBRepository: the reminders changed after the last sync and not synchronised since.
#pragma once

#include "data/DBRepository.h"
#include "medication/Reminder.h"

namespace vantaline {

class ReminderDBRepository : public RecordRepository<Reminder> {
 public:
  explicit ReminderDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
