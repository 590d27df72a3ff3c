#include "data/TransferWriter.h"

#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"

namespace vantaline {

const std::shared_ptr<platform::DispatchQueue>& TransferWriter::queue() {
  static const std::shared_ptr<platform::DispatchQueue> queue =
      platform::DispatchQueue::create("VitalDataManager.background");
  return queue;
}

bool TransferWriter::write(platform::db::Database& database,
                           std::vector<platform::db::Object>& records,
                           const std::optional<std::string>& uniqueField,
                           const RecordHook& afterEach) {
  auto result = database.writeSilently([&] {
    for (size_t i = 0; i < records.size(); ++i) {
      auto& record = records[i];
      if (uniqueField) {
        const platform::Value key = record.value(*uniqueField);
        if (database.objects(record.kind())
                .filter(platform::db::FieldRef(*uniqueField) == key)
                .first())
          continue;
      }
      // Without a unique field a record replaces the stored one with its primary key, if any.
      database.add(record, platform::db::UpdatePolicy::all);
      if (afterEach)
        afterEach(i);
    }
  });
  return result.has_value();
}

void TransferWriter::writeInBackground(std::vector<platform::db::Object> records,
                                       std::optional<std::string> uniqueField) {
  if (records.empty())
    return;
  queue()->async([records = std::move(records), uniqueField = std::move(uniqueField)]() mutable {
    auto database = platform::db::Database::open();
    if (!database) {
      platform::Log::write(platform::LogLevel::Error, "TransferWriter",
                           "The database could not be opened; the transfer was not stored: " +
                               database.error().description());
      return;
    }
    if (!write(**database, records, uniqueField))
      platform::Log::write(platform::LogLevel::Error, "TransferWriter",
                           "The write of a transfer failed; nothing of it was stored");
  });
}

}  // namespace vantaline
