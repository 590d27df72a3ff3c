// RecordSchema: the declaration of one record kind of the object database: its name, its fields
// in order (name, type, default value, optional or not), its primary key and its indexes. A record
// type declares its schema next to its class, in the owner's folder, and its subsystem adds it to
// the Registry in registerRecords(). Field positions are the indexes the typed accessors of
// Object use, so a typed record class keeps an enum of its field positions beside the schema.
//
// Field types and how they are stored:
//   integer, boolean, real, string, data, date   one column each (a date as seconds since 1970)
//   list            a list of plain values (Array), stored as JSON text
//   embedded        one key-less record of another kind (a Dictionary of its fields), JSON text
//   embeddedList    a list of key-less records (Array of Dictionary), JSON text
//   link            one record of a kind with a primary key, stored by that key; written with its
//                   owner
//   linkList        a list of such records, stored as a JSON list of their keys
//
// An index is over one field (index()) or over several in the order given (compoundIndex()). A
// read that tests, orders and reads only fields an index holds is answered from the index alone;
// one led by the stored order (storedOrder) also gives the rows in stored order without a sort.
// A partial index (partialIndex()) holds only the records that meet its condition, so a read
// whose condition includes that one among the terms it joins with AND walks those records alone
// (the records an upload still has to send, say, among years of records sent).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Predicate.h"
#include "platform/foundation/Value.h"

namespace platform::db {

enum class FieldType {
  integer,
  boolean,
  real,
  string,
  data,
  date,
  list,
  embedded,
  embeddedList,
  link,
  linkList
};

const char* fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(std::string_view name);

struct FieldSchema {
  std::string name;
  FieldType type = FieldType::integer;
  // The value of a new record; absent means the type's zero (0, false, "", empty list) for a
  // required field and absent for an optional one.
  Value defaultValue;
  bool optional = false;
  bool indexed = false;
  // The record kind of embedded and link fields.
  std::string target;
};

// An index over `fields` (storedOrder among them if wanted) that holds only the records meeting
// `condition`; `conditionSql` is the condition as the engine tests it.
struct PartialIndex {
  std::vector<std::string> fields;
  Predicate condition;
  std::string conditionSql;
};

class RecordSchema {
 public:
  // Names are identifiers: a letter or "_" first, then letters, digits and "_"; a name that is
  // not throws platform::Exception("IllegalArgumentException").
  explicit RecordSchema(std::string name);

  // Builders, in field order. The default is the value of a new record (see FieldSchema).
  RecordSchema& field(std::string name, FieldType type, Value defaultValue = Value());
  RecordSchema& optionalField(std::string name, FieldType type);
  RecordSchema& embedded(std::string name, std::string targetKind, bool list = false);
  RecordSchema& link(std::string name, std::string targetKind, bool list = false);
  RecordSchema& primaryKey(std::string name);
  RecordSchema& index(std::string name);
  // The name that stands for the stored order (the row's stored id) among an index's fields.
  static constexpr const char* storedOrder = "_id";
  // An index over two or more distinct fields of the kind (storedOrder among them if wanted), in
  // that order; another index over the same fields in the same order throws
  // platform::Exception("IllegalArgumentException"), as do fewer than two fields, a field named
  // twice and a field the kind lacks.
  RecordSchema& compoundIndex(std::vector<std::string> fields);
  // An index over one or more distinct fields of the kind holding only the records that meet
  // `condition`, which compares fields with fields or with nil (field("a") > field("b"),
  // field("c") != Value()), never with other values. A read is served by it when its own
  // condition holds the same comparison among the terms it joins with AND. Partial indexes are no
  // part of the stored layout: every open makes those the kind declares and drops those it no
  // longer declares, so a file made before gains them without a new schema version. No fields, a
  // field named twice or missing, a condition that compares a value or matches every record, and
  // the same index twice throw platform::Exception("IllegalArgumentException").
  RecordSchema& partialIndex(std::vector<std::string> fields, const Predicate& condition);

  const std::string& name() const { return name_; }
  const std::vector<FieldSchema>& fields() const { return fields_; }
  size_t fieldCount() const { return fields_.size(); }
  const FieldSchema& fieldAt(size_t index) const { return fields_.at(index); }
  std::vector<std::string> fieldNames() const;
  // The position of a field; std::nullopt when the kind has no such field.
  std::optional<size_t> fieldIndex(std::string_view name) const;
  bool hasField(std::string_view name) const { return fieldIndex(name).has_value(); }
  // The position of the primary key field, if the kind has one.
  std::optional<size_t> primaryKeyIndex() const { return primaryKey_; }
  // The indexes over several fields, each as its field names, in the order they were declared.
  const std::vector<std::vector<std::string>>& compoundIndexes() const { return compoundIndexes_; }
  // The partial indexes, in the order they were declared.
  const std::vector<PartialIndex>& partialIndexes() const { return partialIndexes_; }

  // The stored form of a field's default (the type's zero when none was given).
  Value initialValue(size_t index) const;

  // Same fields (names, types, optionality, targets, in order), primary key and indexes (partial
  // indexes aside: they are made on each open).
  bool sameLayout(const RecordSchema& other) const;
  // Same as sameLayout() but for the indexes: the records are stored alike, only the indexes over
  // them differ.
  bool sameFields(const RecordSchema& other) const;

 private:
  std::string name_;
  std::vector<FieldSchema> fields_;
  // Looked up by string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
  std::optional<size_t> primaryKey_;
  std::vector<std::vector<std::string>> compoundIndexes_;
  std::vector<PartialIndex> partialIndexes_;
};

using SchemaPtr = std::shared_ptr<const RecordSchema>;

// Builds a schema once with `build` and keeps it for the life of the process; record classes use
// it in their static schema() accessor.
SchemaPtr makeSchema(RecordSchema schema);

}  // namespace platform::db
