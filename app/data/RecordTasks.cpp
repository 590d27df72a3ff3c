#include "data/RecordTasks.h"

#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

void RecordTasks::saveInBackground(platform::db::Object record,
                                   std::function<void(bool)> completion) {
  TransferWriter::runInBackground(
      [record = std::move(record)](platform::db::Database& database) mutable {
        return database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
      },
      [completion = std::move(completion)](platform::Result<void> committed) {
        if (completion)
          completion(committed.has_value());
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
