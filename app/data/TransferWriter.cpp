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

void TransferWriter::add(platform::db::Database& database,
                         std::vector<platform::db::Object>& records,
                         const std::optional<std::string>& uniqueField,
                         const RecordHook& afterEach) {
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
}

platform::Result<void> TransferWriter::write(platform::db::Database& database,
                                             std::vector<platform::db::Object>& records,
                                             const std::optional<std::string>& uniqueField,
                                             const RecordHook& afterEach) {
  return database.writeSilently([&] { add(database, records, uniqueField, afterEach); });
}

void TransferWriter::runInBackground(Write write, Completion completion) {
  queue()->async([write = std::move(write), completion = std::move(completion)] {
    platform::Result<void> result;
    if (auto database = platform::db::Database::open()) {
      result = write(**database);
      if (!result)
        platform::Log::write(
            platform::LogLevel::Error, "TransferWriter",
            "A write failed; nothing of it was stored: " + result.error().description());
    } else {
      platform::Log::write(platform::LogLevel::Error, "TransferWriter",
                           "The database could not be opened; nothing was stored: " +
                               database.error().description());
      result = platform::fail(database.error());
    }
    if (completion)
      completion(std::move(result));
  });
}

void TransferWriter::writeInBackground(std::vector<platform::db::Object> records,
                                       std::optional<std::string> uniqueField,
                                       Completion completion) {
  if (records.empty()) {
    // Answered on the queue all the same, after the writes queued before.
    if (completion)
      queue()->async([completion = std::move(completion)] { completion({}); });
    return;
  }
  runInBackground(
      [records = std::move(records),
       uniqueField = std::move(uniqueField)](platform::db::Database& database) mutable {
        return write(database, records, uniqueField);
      },
      std::move(completion));
}

}  // namespace vantaline
