/*
 * Converts between a vector of 64-bit integers and the record's one list field: make() fills a new
 * record through setValues(), which replaces the whole list, and values() copies the items out in
 * their stored order.
 */
#include "data/ListInt.h"

namespace vantaline {

platform::db::SchemaPtr ListInt::schema() {
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("ListInt").field("value", platform::db::FieldType::list));
  return schema;
}

ListInt ListInt::make(const std::vector<int64_t>& values) {
  ListInt record;
  record.setValues(values);
  return record;
}

std::vector<int64_t> ListInt::values() const {
  std::vector<int64_t> out;
  for (const platform::Value& v : list(kValue))
    out.push_back(v.longLongValue());
  return out;
}

void ListInt::setValues(const std::vector<int64_t>& values) {
  platform::Array list;
  list.reserve(values.size());
  for (int64_t v : values)
    list.emplace_back(v);
  set(kValue, platform::Value(std::move(list)));
}

}  // namespace vantaline
