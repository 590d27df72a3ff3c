// TransferWriter: where the records of a device transfer are written. Every write runs on one
// shared serial background queue, never on the caller's (main) queue, and each batch is one
// silent write transaction: the whole batch is stored or none of it, and the write notifies no
// change observer (the screens learn of new readings from the save path's own notifications).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace platform {
class DispatchQueue;
}
namespace platform::db {
class Database;
}

namespace vantaline {

class TransferWriter {
 public:
  // Called after each record is added, inside the transaction (index in the batch).
  using RecordHook = std::function<void(size_t)>;

  // The shared background queue of transfer writes.
  static const std::shared_ptr<platform::DispatchQueue>& queue();

  // Queues one write of `records` to the default database. When `uniqueField` is given, a record
  // whose value of that field is already stored (or earlier in the batch) is not added again;
  // otherwise a record replaces every field of a stored record with the same primary key.
  static void writeInBackground(std::vector<platform::db::Object> records,
                                std::optional<std::string> uniqueField = std::nullopt);
  // The same for the records `make` builds of the transferred models; true exactly when there
  // were models (the transfer brought data, whether or not a record was new).
  template <typename Model, typename Make>
  static bool writeModelsInBackground(const std::vector<Model>& models,
                                      Make make,
                                      std::optional<std::string> uniqueField = std::nullopt) {
    std::vector<platform::db::Object> records;
    records.reserve(models.size());
    for (const auto& model : models)
      records.push_back(make(model));
    writeInBackground(std::move(records), std::move(uniqueField));
    return !models.empty();
  }

  // The write itself, in one silent transaction on `database`: true when it committed.
  static bool write(platform::db::Database& database,
                    std::vector<platform::db::Object>& records,
                    const std::optional<std::string>& uniqueField,
                    const RecordHook& afterEach = nullptr);
};

}  // namespace vantaline
