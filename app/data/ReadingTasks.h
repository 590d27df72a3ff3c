// ReadingTasks: the background work the reading records share: a silent save of one reading, the
// health-store mark of a stored reading, and the list of readings matching a selection, each on
// the transfer writer's queue with its own database handle, answered on the main queue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/PeriodEnd.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline::readingtasks {

// The readings matching `valid` whose local measurement date lies between the two instants (in
// milliseconds, both moved to local time, both included, the end with the whole of its last
// second), in local-date order; none when the store holds no reading at all.
template <class Reading>
std::optional<std::vector<Reading>> readingsInLocalRange(int64_t fromMilliseconds,
                                                         int64_t toMilliseconds,
                                                         bool ascending,
                                                         const platform::db::Predicate& valid,
                                                         platform::db::Database& database) {
  using platform::db::field;
  if (!database.objects<Reading>().first())
    return std::nullopt;
  const platform::Value from(Utilities::localTimestamp(fromMilliseconds));
  const platform::Value to(Utilities::localTimestamp(periodEndThroughLastSecond(toMilliseconds)));
  return database.objects<Reading>()
      .filter(field("measurementLocalDate") >= from && field("measurementLocalDate") <= to && valid)
      .sorted("measurementLocalDate", ascending)
      .toVector();
}

// Every reading in start-date order; none when there is none.
template <class Reading>
std::optional<std::vector<Reading>> allReadings(bool ascending, platform::db::Database& database) {
  auto list = database.objects<Reading>().sorted("startDate", ascending).toVector();
  if (list.empty())
    return std::nullopt;
  return list;
}

inline void answerOnMain(const std::function<void(bool)>& completion, bool answer) {
  if (completion)
    platform::DispatchQueue::main()->async([completion, answer] { completion(answer); });
}

// Stores an unmanaged copy of the reading (replacing the stored one of its key); `completion`
// gets whether it committed. A failure is logged.
template <class Reading>
void save(const Reading& reading,
          std::function<void(bool)> completion,
          const platform::Logger& log) {
  Reading copy(reading.detachedCopy());
  TransferWriter::runInBackground(
      [copy](platform::db::Database& database) mutable {
        return database.writeSilently([&] { database.add(copy, platform::db::UpdatePolicy::all); });
      },
      [completion = std::move(completion), &log](platform::Result<void> committed) {
        if (!committed)
          log.error("A reading was not stored: " + committed.error().localizedDescription());
        answerOnMain(completion, committed.has_value());
      });
}

// Sets isHealthAppSynced of the stored reading `find` gives for the key: false at once when none
// is stored (or the database does not open), otherwise on the main queue whether the write
// committed and still found it.
template <class Reading, class Key, class Find>
void setHealthAppSynced(Key key,
                        bool synced,
                        std::function<void(bool)> completion,
                        const std::shared_ptr<platform::db::Database>& database,
                        Find find) {
  if (!database || !find(key, *database)) {
    if (completion)
      completion(false);
    return;
  }
  auto marked = std::make_shared<bool>(false);
  TransferWriter::runInBackground(
      [key, synced, marked, find](platform::db::Database& database) -> platform::Result<void> {
        return database.writeSilently([&] {
          // Gone meanwhile: nothing to mark, and the answer is false.
          auto stored = find(key, database);
          if (!stored)
            return;
          stored->setIsHealthAppSynced(synced);
          *marked = true;
        });
      },
      [completion = std::move(completion), marked](platform::Result<void> committed) {
        answerOnMain(completion, committed.has_value() && *marked);
      });
}

// The readings `select` gives on the background queue's default database (none when `open`
// gives no database), as unmanaged copies, to `completion` on the main queue.
template <class Reading>
void fetchAsync(std::function<std::shared_ptr<platform::db::Database>()> open,
                std::function<std::vector<Reading>(platform::db::Database&)> select,
                std::function<void(std::vector<Reading>)> completion) {
  TransferWriter::queue()->async(
      [open = std::move(open), select = std::move(select), completion = std::move(completion)] {
        std::vector<Reading> list;
        if (auto database = open())
          for (const auto& reading : select(*database))
            list.emplace_back(reading.detachedCopy());
        platform::DispatchQueue::main()->async([completion, list = std::move(list)]() mutable {
          if (completion)
            completion(std::move(list));
        });
      });
}

}  // namespace vantaline::readingtasks
