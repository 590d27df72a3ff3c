#include "data/RecordTasks.h"

#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"

namespace vantaline {

void RecordTasks::saveInBackground(platform::db::Object record,
                                   std::function<void(bool)> completion) {
  TransferWriter::queue()->async([record = std::move(record),
                                  completion = std::move(completion)]() mutable {
    bool committed = false;
    if (auto database = platform::db::Database::open()) {
      auto& db = **database;
      committed = db.write([&] { db.add(record, platform::db::UpdatePolicy::all); }).has_value();
    } else {
      platform::Log::write(platform::LogLevel::Error, "RecordTasks",
                           "The database could not be opened; the reading was not stored: " +
                               database.error().description());
    }
    if (completion)
      completion(committed);
  });
}

void RecordTasks::fetchInBackground(
    std::string kind,
    platform::db::Predicate filter,
    std::string sortField,
    bool ascending,
    std::function<void(std::vector<platform::db::Object>)> completion) {
  TransferWriter::queue()->async([kind = std::move(kind), filter = std::move(filter),
                                  sortField = std::move(sortField), ascending,
                                  completion = std::move(completion)]() mutable {
    std::vector<platform::db::Object> copies;
    if (auto database = platform::db::Database::open()) {
      for (const auto& record :
           (*database)->objects(kind).filter(filter).sorted(sortField, ascending).toVector())
        copies.push_back(record.detachedCopy());
    }
    platform::DispatchQueue::main()->async(
        [copies = std::move(copies), completion = std::move(completion)]() mutable {
          if (completion)
            completion(std::move(copies));
        });
  });
}

}  // namespace vantaline
