// DownloadedRecords: how the record managers store records taken from the cloud. Each record is
// written in its own silent write transaction (a long download never holds one long
// transaction, and a failed write drops only that record), replacing every field of the stored
// record with the same primary key, except that a stored record still waiting for upload is kept
// when it changed after the cloud's copy did: a download never overwrites a newer local change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct DownloadedRecord {
  platform::db::Object record;
  // When the cloud's copy last changed (milliseconds since 1970), if the download says so.
  std::optional<int64_t> cloudModified;
};

class DownloadedRecords {
 public:
  // Marks a record built from a download as synchronised now (updatedTimestamp and syncTimestamp
  // equal).
  static void markTakenFromCloud(platform::db::Object& record);

  // Stores the records in the default database (see above); the number of records written.
  // `failed`, when given, is set when the database did not open or a record's write failed (a
  // record kept for its newer local change is no failure).
  static size_t save(std::vector<DownloadedRecord> records, bool* failed = nullptr);
  // The same for the records `build` makes of the downloaded dictionaries (other items are
  // skipped), each with the cloud's time of change its dictionary gives.
  static size_t save(const platform::Array& downloaded,
                     const std::function<platform::db::Object(const platform::Dictionary&)>& build,
                     bool* failed = nullptr);

  // The error a store step answers with when `failed` was set.
  static platform::Error notStoredError();

  // The leading decimal number of a text value (Record::integerFromText); 0 for a value that is
  // no text.
  static int64_t leadingInteger(const platform::Value& value);
  // A text value, or empty text.
  static std::string text(const platform::Value& value);
  // An integer value, or the leading decimal number of a text value; 0 otherwise.
  static int64_t integerOrText(const platform::Value& value);
  // A text value that is as a whole a finite decimal number; nothing otherwise.
  static std::optional<double> decimalText(const platform::Value& value);
  // The local wall-clock time (milliseconds) of a start given with its offset from GMT in
  // seconds as decimal text (an empty or unreadable text counts as offset 0).
  static int64_t localMilliseconds(int64_t start, const std::string& timeZone);
  // The cloud's time of change of a downloaded record ("modifiedDate"), if it says.
  static std::optional<int64_t> cloudModified(const platform::Dictionary& cloudRecord);
};

}  // namespace vantaline
