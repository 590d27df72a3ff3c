#include "tracking/BQRecord.h"

#include <cmath>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Numeric.h"
#include "platform/foundation/TimeZone.h"

namespace velmo {

void BQRecord::putStringField(std::optional<std::string_view> value, std::string_view key) {
  if (value)
    record_.set(key, platform::Value(*value));
}

void BQRecord::putIntField(int64_t value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void BQRecord::putDoubleField(double value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void BQRecord::putBoolField(bool value, std::string_view key) {
  record_.set(key, platform::Value(value));
}

void BQRecord::putTimestampField(std::optional<platform::Date> date, std::string_view key) {
  if (!date)
    return;
  double ms = std::trunc(date->timeIntervalSince1970 * 1000.0);
  record_.set(key, platform::Value(static_cast<double>(platform::saturatingInt64(ms)) / 1000.0));
}

void BQRecord::putDateTimeField(std::optional<platform::Date> date, std::string_view key) {
  if (!date)
    return;
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss.SSS");
  record_.set(key, platform::Value(formatter.string(*date)));
}

void BQRecord::putRecordField(std::shared_ptr<BQRecord> value, std::string_view key) {
  if (value)
    record_.set(key, platform::Value(std::move(value)));
}

void BQRecord::putRecordArrayField(const std::vector<std::shared_ptr<BQRecord>>& values,
                                   std::string_view key) {
  platform::Array out;
  out.reserve(values.size());
  for (const auto& v : values)
    out.emplace_back(v ? platform::Value(v) : platform::Value::null());
  record_.set(key, platform::Value(std::move(out)));
}

void BQRecord::putStringArrayField(const std::vector<std::string>& values, std::string_view key) {
  platform::Array out(values.begin(), values.end());
  record_.set(key, platform::Value(std::move(out)));
}

void BQRecord::putNumericArrayField(const platform::Array& values, std::string_view key) {
  record_.set(key, platform::Value(values));
}

void BQRecord::putIntArrayField(const int64_t* values, int64_t length, std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void BQRecord::putDoubleArrayField(const double* values, int64_t length, std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void BQRecord::putBoolArrayField(const bool* values, int64_t length, std::string_view key) {
  if (!values || length <= 0)
    return;
  record_.set(key, platform::Value(platform::Array(values, values + length)));
}

void BQRecord::addRecord(const std::shared_ptr<BQRecord>& other) {
  if (other)
    record_.merge(other->record_);
}

std::string BQRecord::getStringField(std::string_view defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  const std::string* s = v ? v->asString() : nullptr;
  return s ? *s : std::string(defaultValue);
}

int64_t BQRecord::getIntField(int64_t defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isInteger() ? v->longLongValue() : defaultValue;
}

double BQRecord::getDoubleField(double defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isDouble() ? v->doubleValue() : defaultValue;
}

bool BQRecord::getBoolField(bool defaultValue, std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v && v->isBool() ? v->boolValue() : defaultValue;
}

std::shared_ptr<BQRecord> BQRecord::getRecordField(std::string_view key) const {
  const platform::Value* v = record_.find(key);
  return v ? v->objectAs<BQRecord>() : nullptr;
}

std::string BQRecord::description() const {
  return platform::Value(record_).description();
}

}  // namespace velmo
