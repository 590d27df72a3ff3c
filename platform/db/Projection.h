// Projection: chosen fields of the records a Results lists, read straight from their rows without
// building the records: for a list that needs a few fields of every record (to merge, sort or
// filter) and whole records of only some. The rows come in the Results' order (its sort, then
// stored order; its limit), each field's value as the record reads it (value(index)), and each
// row's stored id. A field the schema lacks throws platform::Exception("IllegalArgumentException").
// Read on the thread of the Results' handle; the values are a copy, not live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Results.h"
#include "platform/foundation/Value.h"

namespace platform::db {

class ProjectedRows {
 public:
  size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  size_t fieldCount() const { return width_; }
  // The value of the field at `field` (its position in the fields asked for) of row `row`.
  const Value& value(size_t row, size_t field) const { return values_[row * width_ + field]; }
  int64_t id(size_t row) const { return ids_[row]; }

  // Typed reads as Object's: absent or of another kind reads as the type's zero.
  int64_t integer(size_t row, size_t field) const;
  bool boolean(size_t row, size_t field) const;
  std::string string(size_t row, size_t field) const;
  // The text, or none when the value is not a text (an optional field without value).
  std::optional<std::string> optionalText(size_t row, size_t field) const;

 private:
  friend ProjectedRows project(const ResultsBase& results, const std::vector<std::string>& fields);
  size_t width_ = 0;
  std::vector<int64_t> ids_;
  std::vector<Value> values_;
};

ProjectedRows project(const ResultsBase& results, const std::vector<std::string>& fields);

}  // namespace platform::db
