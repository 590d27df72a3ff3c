// TelemetryRecord: one telemetry record: texts, numbers, booleans, decimals, nested records and
// arrays of these under text keys. A put on an existing key replaces its value; a put with a
// missing value stores nothing. The getters answer their default unless the stored value has the
// asked kind. Nested records are held by reference and travel inside the record as objects; a
// decimal travels as a DecimalNumber object. The request formatter (TelemetryFormatter) turns a
// record into the JSON body of an upload.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/DecimalNumber.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::telemetry {

class TelemetryRecord : public platform::Object {
 public:
  TelemetryRecord() = default;

  const platform::Dictionary& record() const { return record_; }

  void putStringField(std::optional<std::string_view> value, std::string_view key);
  // Stores any value as it is (the absent value stores nothing): a field whose declared kind is
  // text may hold another object, which the formatter then keeps or leaves out by its kind.
  void putValueField(const platform::Value& value, std::string_view key);
  void putIntField(int64_t value, std::string_view key);
  void putDoubleField(double value, std::string_view key);
  void putBoolField(bool value, std::string_view key);
  // Stores the decimal; the formatter writes it as its text.
  void putDecimalField(std::shared_ptr<platform::DecimalNumber> value, std::string_view key);
  // Seconds since 1970 with the milliseconds kept and anything finer dropped.
  void putTimestampField(std::optional<platform::Date> date, std::string_view key);
  // The date as "yyyy-MM-dd HH:mm:ss.SSS" in the phone's time zone ("en_US_POSIX" digits).
  void putDateTimeField(std::optional<platform::Date> date, std::string_view key);
  void putRecordField(std::shared_ptr<TelemetryRecord> value, std::string_view key);
  void putRecordArrayField(const std::vector<std::shared_ptr<TelemetryRecord>>& values,
                           std::string_view key);
  void putStringArrayField(const std::vector<std::string>& values, std::string_view key);
  void putNumericArrayField(const platform::Array& values, std::string_view key);
  // length values read from the buffer; nothing for a missing buffer or a length below 1.
  void putIntArrayField(const int64_t* values, int64_t length, std::string_view key);
  void putDoubleArrayField(const double* values, int64_t length, std::string_view key);
  void putBoolArrayField(const bool* values, int64_t length, std::string_view key);
  // Copies every key and value of the other record into this one.
  void addRecord(const std::shared_ptr<TelemetryRecord>& other);

  std::string getStringField(std::string_view defaultValue, std::string_view key) const;
  int64_t getIntField(int64_t defaultValue, std::string_view key) const;
  double getDoubleField(double defaultValue, std::string_view key) const;
  bool getBoolField(bool defaultValue, std::string_view key) const;
  // The nested record under the key, or nullptr.
  std::shared_ptr<TelemetryRecord> getRecordField(std::string_view key) const;

  std::string description() const override;

 private:
  platform::Dictionary record_;
};

}  // namespace platform::telemetry
