// TransferWriter: where the records of a device transfer are written. Every write runs on one
// shared serial background queue, never on the caller's (main) queue, and each batch is one
// silent write transaction: the whole batch is stored or none of it, and the write notifies no
// change observer (the screens learn of new readings from the save path's own notifications).
//
// Every queued write answers through its completion, exactly once and on the background queue,
// after its transaction committed or failed: a caller reports a save (or stores what depends on
// it, such as a transfer's resume point) only from that answer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"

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
  // The answer of a queued write: a value when the transaction committed (or there was nothing
  // to write), otherwise the database's error (it could not be opened, or the write failed and
  // nothing of it was stored).
  using Completion = std::function<void(platform::Result<void>)>;
  // A write on the background queue's handle on the default database.
  using Write = std::function<platform::Result<void>(platform::db::Database&)>;

  // The shared background queue of transfer writes.
  static const std::shared_ptr<platform::DispatchQueue>& queue();

  // Queues `write` with a handle on the default database; `completion` (if any) gets what it
  // returned, or the error of opening the database.
  static void runInBackground(Write write, Completion completion = nullptr);

  // Queues one write of `records` to the default database. When `uniqueField` is given, a record
  // whose value of that field is already stored (or earlier in the batch) is not added again;
  // otherwise a record replaces every field of a stored record with the same primary key. An
  // empty batch writes nothing and answers success.
  static void writeInBackground(std::vector<platform::db::Object> records,
                                std::optional<std::string> uniqueField = std::nullopt,
                                Completion completion = nullptr);
  // The same for the records `make` builds of the transferred models; true exactly when there
  // were models (the transfer brought data, whether or not a record was new).
  template <typename Model, typename Make>
  static bool writeModelsInBackground(const std::vector<Model>& models,
                                      Make make,
                                      std::optional<std::string> uniqueField = std::nullopt,
                                      Completion completion = nullptr) {
    std::vector<platform::db::Object> records;
    records.reserve(models.size());
    for (const auto& model : models)
      records.push_back(make(model));
    writeInBackground(std::move(records), std::move(uniqueField), std::move(completion));
    return !models.empty();
  }

  // The same for detached copies of `records`: the caller's records stay its own and unmanaged.
  template <typename Record>
  static void writeCopiesInBackground(const std::vector<Record>& records,
                                      std::optional<std::string> uniqueField,
                                      Completion completion) {
    std::vector<platform::db::Object> copies;
    copies.reserve(records.size());
    for (const auto& record : records)
      copies.push_back(record.detachedCopy());
    writeInBackground(std::move(copies), std::move(uniqueField), std::move(completion));
  }

  // Adds the records inside the write transaction open on `database`, as writeInBackground
  // describes.
  static void add(platform::db::Database& database,
                  std::vector<platform::db::Object>& records,
                  const std::optional<std::string>& uniqueField,
                  const RecordHook& afterEach = nullptr);
  // The write itself, in one silent transaction on `database`: a value when it committed.
  static platform::Result<void> write(platform::db::Database& database,
                                      std::vector<platform::db::Object>& records,
                                      const std::optional<std::string>& uniqueField,
                                      const RecordHook& afterEach = nullptr);
};

}  // namespace vantaline
