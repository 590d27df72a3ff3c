/*
 * Stores records built from cloud downloads and reads the loosely typed values such downloads
 * carry. The array form of save builds a record from each dictionary and hands the list to the
 * vector form, which compares each keyed record with its stored counterpart before writing. The
 * two timestamps of a stored record decide that comparison, so markTakenFromCloud and
 * keepsLocalChange have to agree on their meaning.
 */
#include "data/DownloadedRecords.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "data/Record.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace {

// The stored record would lose a local change the cloud has not seen yet.
bool keepsLocalChange(const platform::db::Object& stored, const DownloadedRecord& downloaded) {
  const int64_t updated = stored.value("updatedTimestamp").longLongValue();
  const int64_t synced = stored.value("syncTimestamp").longLongValue();
  // A record marked by markTakenFromCloud has equal timestamps and ends here, so a later download
  // may replace it.
  if (synced >= updated)
    return false;  // nothing waits for upload
  // With updated 2000 and synced 1500, a cloud time of 1800 or 2000 keeps the stored record and
  // 2500 lets the download replace it. A missing cloud time also keeps it.
  return !downloaded.cloudModified || *downloaded.cloudModified <= updated;
}

}  // namespace

void DownloadedRecords::markTakenFromCloud(platform::db::Object& record) {
  // One clock reading serves both fields; with two, updatedTimestamp could come out later and the
  // record would count as waiting for upload.
  const platform::Value now(currentTimeMilliseconds());
  record.set("updatedTimestamp", now);
  record.set("syncTimestamp", now);
}

// `failed` is only ever set to true here, never cleared, so the caller must start it as false. An
// empty list returns before the database is opened.
size_t DownloadedRecords::save(std::vector<DownloadedRecord> records, bool* failed) {
  if (records.empty())
    return 0;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "DownloadedRecords",
                         "The database could not be opened; downloaded records were not stored: " +
                             database.error().description());
    if (failed)
      *failed = true;
    return 0;
  }
  auto& db = **database;
  // Inside a write transaction: whether the record was written (a newer local change stays).
  auto store = [&db](DownloadedRecord& downloaded) {
    auto& record = downloaded.record;
    // A record kind without a primary key has no stored counterpart to find, so it is added
    // without a comparison.
    const auto key = record.schema().primaryKeyIndex();
    if (key) {
      auto stored = db.object(record.schema().name(), record.value(*key));
      if (stored && keepsLocalChange(*stored, downloaded))
        return false;
    }
    db.add(record, platform::db::UpdatePolicy::all);
    return true;
  };
  // The records go in one transaction; when it fails, each is written on its own (from a copy
  // of what it holds, the failed transaction having taken it in) so that one that cannot be
  // written leaves the others stored.
  size_t written = 0;
  if (db.writeSilently([&] {
        written = 0;
        for (auto& downloaded : records)
          written += store(downloaded) ? 1 : 0;
      }))
    return written;
  // The count made inside the failed transaction no longer applies.
  written = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    DownloadedRecord one{records[i].record.detachedCopy(), records[i].cloudModified};
    bool stored = false;
    // A write that succeeds with `stored` still false means a newer local change was kept: it is
    // neither counted nor reported as a failure.
    if (!db.writeSilently([&] { stored = store(one); })) {
      if (failed)
        *failed = true;
    } else if (stored) {
      ++written;
    }
  }
  return written;
}

size_t DownloadedRecords::save(
    const platform::Array& downloaded,
    const std::function<platform::db::Object(const platform::Dictionary&)>& build,
    bool* failed) {
  std::vector<DownloadedRecord> records;
  for (const auto& item : downloaded)
    if (const auto* dictionary = item.asDictionary())
      records.push_back({build(*dictionary), cloudModified(*dictionary)});
  return save(std::move(records), failed);
}

platform::Error DownloadedRecords::notStoredError() {
  return platform::db::makeError(platform::db::ErrorCode::failed,
                                 "Downloaded records were not all stored");
}

int64_t DownloadedRecords::leadingInteger(const platform::Value& value) {
  return value.isString() ? Record::integerFromText(value.stringValue()) : 0;
}

std::string DownloadedRecords::text(const platform::Value& value) {
  return value.isString() ? value.stringValue() : std::string();
}

int64_t DownloadedRecords::integerOrText(const platform::Value& value) {
  if (value.isInteger())
    return value.longLongValue();
  return leadingInteger(value);
}

std::optional<double> DownloadedRecords::decimalText(const platform::Value& value) {
  if (!value.isString())
    return std::nullopt;
  const std::string text = value.stringValue();
  // strtod would skip leading white space, so it is refused beforehand.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
    return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // The end test refuses trailing text such as "12kg"; the finite test refuses "inf", "nan" and a
  // number too large for a double, such as "1e999".
  if (end != text.c_str() + text.size() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

int64_t DownloadedRecords::localMilliseconds(int64_t start, const std::string& timeZone) {
  // The offset is in seconds and the start in milliseconds: a start of 1000000 with "3600" gives
  // 1000000 + 3600000 = 4600000.
  return saturatingAdd(start, saturatingMultiply(Record::integerFromText(timeZone), 1000));
}

std::optional<int64_t> DownloadedRecords::cloudModified(const platform::Dictionary& cloudRecord) {
  const platform::Value modified = cloudRecord.get("modifiedDate");
  // A date that is not an integer counts as unknown, which makes keepsLocalChange keep a stored
  // record that waits for upload.
  return modified.isInteger() ? std::optional<int64_t>(modified.longLongValue()) : std::nullopt;
}

}  // namespace vantaline
