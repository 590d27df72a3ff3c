/*
 * Reads pending records for upload and marks them once the server has answered, with an in-memory
 * table of handed-out timestamps linking the two steps. forUpload() or handOut() fills the table;
 * markSynced() or takeHandedOut() removes an entry as it uses it, so a record must be handed out
 * again before it can be marked again. One mutex guards the table for all kinds.
 */
#include "data/PendingSync.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/db/Database.h"
#include "platform/testing/Reset.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

// Per record kind: the key text of each record handed out for upload -> its updatedTimestamp
// then.
struct InFlight {
  std::mutex mutex;
  // Outer key: the record kind. Handing a record out again replaces its timestamp, so only the
  // latest hand-out counts.
  std::map<std::string, std::map<std::string, int64_t>> byKind;
};

// The state is made on first use and never deleted, so the pointer held by the registered reset
// stays valid.
InFlight& inFlight() {
  static InFlight* state = [] {
    auto* made = new InFlight;
    platform::testing::registerReset("PendingSync", [made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->byKind.clear();
    });
    return made;
  }();
  return *state;
}

// The prefixes keep the text "5" ("s:5") apart from the number 5 ("n:5"). An empty result means
// the value cannot name a record, and callers must not use it as a key.
std::string keyText(const platform::Value& value) {
  if (value.isString())
    return "s:" + value.stringValue();
  if (value.isNumber() && !value.isBool())
    return "n:" + std::to_string(value.longLongValue());
  return {};
}

std::shared_ptr<platform::db::Database> openPendingDatabase() {
  auto database = platform::db::Database::open();
  return database ? *database : nullptr;
}

}  // namespace

platform::Array PendingSync::forUpload(const SyncKind& kind,
                                       const platform::db::Predicate& pending,
                                       const std::string& sortField,
                                       int64_t limit) {
  platform::Array out;
  auto database = openPendingDatabase();
  if (!database || limit == 0)
    return out;
  // Sorting comes before the limit, so a limit of 10 takes the ten latest records.
  auto results = database->objects(kind.kind).filter(pending).sorted(sortField, false);
  if (limit > 0)
    results = results.prefix(static_cast<size_t>(limit));
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto& handed = state.byKind[kind.kind];
  for (const auto& record : results.toVector()) {
    // A record without a usable key is still uploaded, but it is not remembered, so markSynced()
    // cannot mark it.
    const std::string key = keyText(record.value(kind.keyField));
    if (!key.empty())
      handed[key] = record.value("updatedTimestamp").longLongValue();
    out.push_back(platform::Value(record.toDictionary()));
  }
  return out;
}

bool PendingSync::hasPending(const SyncKind& kind, const platform::db::Predicate& pending) {
  auto database = openPendingDatabase();
  return database && database->objects(kind.kind).filter(pending).first().has_value();
}

void PendingSync::markSynced(const SyncKind& kind, const platform::Array& results) {
  // What was handed out for the named records; each entry is used once.
  std::map<std::string, std::pair<platform::Value, int64_t>> named;
  {
    // The entries are taken in a block of their own, so the mutex is released before the database
    // is opened and written.
    auto& state = inFlight();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto& handed = state.byKind[kind.kind];
    for (const auto& result : results) {
      const auto* dictionary = result.asDictionary();
      if (!dictionary)
        continue;
      const platform::Value name = dictionary->get(kind.resultKey);
      const std::string key = keyText(name);
      auto it = handed.find(key);
      if (key.empty() || it == handed.end())
        continue;
      named.emplace(key, std::make_pair(name, it->second));
      // A second answer naming the same record finds no entry and is skipped. The entry is used up
      // even if the write below does not happen; the record then stays pending until it is handed
      // out again.
      handed.erase(it);
    }
  }
  if (named.empty())
    return;
  auto database = openPendingDatabase();
  if (!database)
    return;
  (void)database->write([&] {
    for (const auto& [key, entry] : named) {
      const auto& [name, handedTimestamp] = entry;
      // The comparison uses the answer's own value, not the prefixed key text, which exists only
      // in the table.
      auto matches = database->objects(kind.kind)
                         .filter(platform::db::FieldRef(kind.keyField) == name)
                         .toVector();
      for (auto& record : matches) {
        // Handed out at 1000 and edited at 2000, a record is skipped; still at 1000, it gets a
        // syncTimestamp of 1000.
        const int64_t updated = record.value("updatedTimestamp").longLongValue();
        if (updated != handedTimestamp)
          continue;  // changed while its batch was in flight: it stays pending
        record.set("syncTimestamp", platform::Value(updated));
      }
    }
  });
}

void PendingSync::handOut(const std::string& kind, const platform::Value& key, int64_t updated) {
  const std::string text = keyText(key);
  if (text.empty())
    return;
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.byKind[kind][text] = updated;
}

std::optional<int64_t> PendingSync::takeHandedOut(const std::string& kind,
                                                  const platform::Value& key) {
  const std::string text = keyText(key);
  auto& state = inFlight();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto& handed = state.byKind[kind];
  auto it = handed.find(text);
  if (text.empty() || it == handed.end())
    return std::nullopt;
  // The timestamp is copied first because erasing the entry invalidates the iterator.
  const int64_t updated = it->second;
  handed.erase(it);
  return updated;
}

std::vector<std::pair<int64_t, int64_t>> PendingSync::takeHandedOutStarts(
    const std::string& kind,
    const platform::Array& results,
    const std::string& startKey) {
  std::vector<std::pair<int64_t, int64_t>> named;
  for (const auto& result : results) {
    const auto* dictionary = result.asDictionary();
    const auto start = dictionary ? Utilities::integerValue(*dictionary, startKey) : std::nullopt;
    if (!start)
      continue;
    // The start is looked up as a number, so it matches only records handed out under a numeric
    // key. takeHandedOut() locks the mutex itself, so this loop must not hold it. A start repeated
    // in the answers is returned once.
    if (auto handed = takeHandedOut(kind, platform::Value(*start)))
      named.emplace_back(*start, *handed);
  }
  return named;
}

}  // namespace vantaline
