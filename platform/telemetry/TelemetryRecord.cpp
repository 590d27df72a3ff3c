#include "platform/telemetry/TelemetryRecord.h"

#include <cmath>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/TimeZone.h"

namespace platform::telemetry {

void TelemetryRecord::putStringField(std::optional<std::string_view> value, std::string_view key) {
  if (value)
    record_.set(key, platform::Value(*value));
}

void TelemetryRecord::putValueField(const platform::Value& value, std::string_view key) {
  if (!value.isAbsent())
    record_.set(key, value);
}

void TelemetryRecord::putDecimalField(std::shared_ptr<platform::DecimalNumber> value,
                                      std::string_view key) {
  if (value)
    record_.set(key, platform::Value(std::move(value)));
}

void TelemetryRecord::putIntField(int64_t value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void TelemetryRecord::putDoubleField(double value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void TelemetryRecord::putBoolField(bool value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void TelemetryRecord::putTimestampField(std::optional<platform::Date> date, std::string_view key) {
  if (!date)
    return;
  double ms = std::trunc(date->timeIntervalSince1970 * 1000.0);
  record_.set(key, platform::Value(static_cast<double>(platform::saturatingInt64(ms)) / 1000.0));
}

void TelemetryRecord::putDateTimeField(std::optional<platform::Date> date, std::string_view key) {
  if (!date)
    return;
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
  record_.set(key, platform::Value(formatter.string(*date)));
}

void TelemetryRecord::putRecordField(std::shared_ptr<TelemetryRecord> value, std::string_view key) {
  if (value)
    record_.set(key, platform::Value(std::move(value)));
}

void TelemetryRecord::putRecordArrayField(
    const std::vector<std::shared_ptr<TelemetryRecord>>& values,
    std::string_view key) {
  platform::Array out;
  out.reserve(values.size());
  for (const auto& v : values)
    out.emplace_back(v ? platform::Value(v) : platform::Value::null());
  record_.set(key, platform::Value(std::move(out)));
}

void TelemetryRecord::putStringArrayField(const std::vector<std::string>& values,
                                          std::string_view key) {
  platform::Array out(values.begin(), values.end());
  record_.set(key, platform::Value(std::move(out)));
}

void TelemetryRecord::putNumericArrayField(const platform::Array& values, std::string_view key) {
  record_.set(key, platform::Value(values));
}

void TelemetryRecord::putIntArrayField(const int64_t* values,
                                       int64_t length,
                                       std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void TelemetryRecord::putDoubleArrayField(const double* values,
                                          int64_t length,
                                          std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void TelemetryRecord::putBoolArrayField(const bool* values, int64_t length, std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void TelemetryRecord::addRecord(const std::shared_ptr<TelemetryRecord>& other) {
  if (other)
    record_.merge(other->record_);
}

std::string TelemetryRecord::getStringField(std::string_view defaultValue,
                                            std::string_view key) const {
  const platform::Value* v = record_.find(key);
  const std::string* s = v ? v->asString() : nullptr;
  return s ? *s : std::string(defaultValue);
}

int64_t TelemetryRecord::getIntField(int64_t defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isInteger() ? v->longLongValue() : defaultValue;
}

double TelemetryRecord::getDoubleField(double defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isDouble() ? v->doubleValue() : defaultValue;
}

bool TelemetryRecord::getBoolField(bool defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isBool() ? v->boolValue() : defaultValue;
}

std::shared_ptr<TelemetryRecord> TelemetryRecord::getRecordField(std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v ? v->objectAs<TelemetryRecord>() : nullptr;
}

std::string TelemetryRecord::description() const {
  return platform::Value(record_).description();
}

}  // namespace platform::telemetry
