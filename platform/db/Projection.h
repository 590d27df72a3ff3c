// Projection: chosen fields of the records a Results lists, read straight from their rows without
// building the records: for a list that needs a few fields of every record (to merge, sort or
// filter) and whole records of only some. The rows come in the Results' order (its sort, then
// stored order; its limit), each field's value as the record reads it (value(index)), and each
// row's stored id, then the value of each condition for the row: true, false, or none where the
// engine knows neither (a comparison with a field without value), read by boolean() as false. A
// field the schema lacks throws platform::Exception("IllegalArgumentException").
// Read on the thread of the Results' handle; the values are a copy, not live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Predicate.h"
#include "platform/db/Results.h"
#include "platform/foundation/Value.h"

struct sqlite3_stmt;

namespace platform::db {

struct FieldSchema;

// Whether the rows forEachRow meets carry their stored id (ProjectedRow::id()): a read that does
// not use it spares the engine that column of every row.
enum class RowIds { read, notRead };

// One row met by forEachRow: its fields read straight from the engine's row, each as the record
// would read it; texts stay valid until the callback returns.
class ProjectedRow {
 public:
  // Throws platform::Exception("IllegalStateException") where the rows were read without ids.
  int64_t id() const;
  Value valueAt(size_t field) const;
  // Typed reads as Object's (absent or of another kind reads as the type's zero).
  int64_t integer(size_t field) const;
  bool boolean(size_t field) const;
  // The text of a string field, or none when the value is not a text (an optional field without
  // value, or a field of another type).
  std::optional<std::string_view> text(size_t field) const;
  // The text of a string field, or none when the engine's column holds no value (NULL), whether
  // the field is optional or not (text() reads a required one as empty), or the field is of
  // another type: isNull() and text() in one look-up of the column.
  std::optional<std::string_view> storedText(size_t field) const;
  // The number of members of the list valueAt(field) gives (0 for another value), counted on the
  // stored text of a list or embedded field without building the members where it can be.
  size_t listSize(size_t field) const;
  // Whether the value is absent (a field or condition without value).
  bool isAbsent(size_t field) const;
  // Whether the engine's column holds no value (NULL), whatever the field's type.
  bool isNull(size_t field) const;

 private:
  friend void forEachRow(const ResultsBase& results,
                         const std::vector<std::string>& fields,
                         const std::vector<Predicate>& conditions,
                         const std::function<void(const ProjectedRow&)>& visit,
                         RowIds ids);
  ProjectedRow(sqlite3_stmt* statement, const std::vector<const FieldSchema*>& fields, bool withId)
      : statement_(statement), fields_(fields), first_(withId ? 1 : 0) {}
  // The engine's column of a field.
  int column(size_t field) const { return static_cast<int>(field) + first_; }
  sqlite3_stmt* statement_;
  const std::vector<const FieldSchema*>& fields_;
  // The column of the first field: 1 after the id, 0 without it.
  int first_;
};

// The rows project() gives, handed one at a time to `visit` as they are read (nothing kept); with
// RowIds::notRead, without their ids.
void forEachRow(const ResultsBase& results,
                const std::vector<std::string>& fields,
                const std::vector<Predicate>& conditions,
                const std::function<void(const ProjectedRow&)>& visit,
                RowIds ids = RowIds::read);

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
  friend ProjectedRows project(const ResultsBase& results,
                               const std::vector<std::string>& fields,
                               const std::vector<Predicate>& conditions);
  size_t width_ = 0;
  std::vector<int64_t> ids_;
  std::vector<Value> values_;
};

// The conditions' values follow the fields' (value(row, fields.size() + k) for condition k).
ProjectedRows project(const ResultsBase& results,
                      const std::vector<std::string>& fields,
                      const std::vector<Predicate>& conditions = {});

}  // namespace platform::db
