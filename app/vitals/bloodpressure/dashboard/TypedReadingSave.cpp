#include "vitals/bloodpressure/dashboard/TypedReadingSave.h"

#include <string>

#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"

namespace vantaline {

namespace typedreadingsave {

std::function<void()>& finish() {
  static std::function<void()> installed;
  return installed;
}

// Moves the reading past every millisecond that holds a reading not entered by hand.
void keepOtherSourcesReadings(platform::db::Database& database, BloodPressure& reading) {
  const auto first = database.object<BloodPressure>(platform::Value(reading.startDate()));
  if (!first || first->isManual())
    return;
  int64_t shift = 1;
  while (database.object<BloodPressure>(platform::Value(reading.startDate() + shift)))
    ++shift;
  reading.setStartDate(reading.startDate() + shift);
  reading.setTransferDate(reading.transferDate() + shift);
  reading.setMeasurementLocalDate(reading.measurementLocalDate() + shift);
}

}  // namespace typedreadingsave

void saveTypedReading(const BloodPressure& reading, std::function<void(bool stored)> completion) {
  TransferWriter::runInBackground(
      [copy = BloodPressure(reading.detachedCopy())](platform::db::Database& database) mutable {
        return database.writeSilently([&] {
          typedreadingsave::keepOtherSourcesReadings(database, copy);
          BloodPressureSyncTimeModifierCase::make(database.shared_from_this()).modifySyncTime(copy);
          database.add(copy, platform::db::UpdatePolicy::all);
        });
      },
      [completion = std::move(completion)](platform::Result<void> committed) {
        if (!committed)
          platform::Log::write(
              platform::LogLevel::Error, "Vantaline/BloodPressure",
              "A typed reading was not stored: " + committed.error().description());
        platform::DispatchQueue::main()->async([completion, stored = committed.has_value()] {
          if (const auto& step = typedreadingsave::finish())
            step();
          if (completion)
            completion(stored);
        });
      });
}

void setTypedReadingSaveFinish(std::function<void()> finish) {
  typedreadingsave::finish() = std::move(finish);
}

}  // namespace vantaline
