/*
 * Builds the declaration of one record kind step by step, refusing a bad name, duplicate or
 * unknown field with an exception before anything is stored. Each field is appended to fields_,
 * and byName_ keeps its position, which the index builders and readers look up. Fields must
 * therefore be declared before the keys and indexes that name them. makeSchema() ends the building
 * by moving the result into a shared const object, on which the builders can no longer be called.
 * Two finished declarations are compared by sameFields() and sameLayout().
 */
#include "platform/db/RecordSchema.h"

#include <cctype>
#include <iterator>

#include "platform/foundation/Error.h"

namespace platform::db {

namespace {

// Indexed by the number of the FieldType, so the order must be that of the enum: FieldType::date
// is 5 and reads "date".
constexpr const char* kTypeNames[] = {"integer",      "boolean", "real",    "string",
                                      "data",         "date",    "list",    "embedded",
                                      "embeddedList", "link",    "linkList"};

// Used for kind and field names alike. "_a1" passes; "1a", "a-b" and "__a" throw, and so does
// "_id", which stands for the stored order in an index. The casts to unsigned char are needed
// because isalpha() and isalnum() are undefined for negative char values.
void checkIdentifier(const std::string& name) {
  bool ok = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
  for (char c : name)
    ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!ok || name.rfind("__", 0) == 0 || name == "_id")
    throw Exception("IllegalArgumentException", "Not a valid record or field name: " + name);
}

}  // namespace

const char* fieldTypeName(FieldType type) {
  return kTypeNames[static_cast<int>(type)];
}

std::optional<FieldType> fieldTypeFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kTypeNames); ++i)
    if (name == kTypeNames[i])
      return static_cast<FieldType>(i);
  return std::nullopt;
}

RecordSchema::RecordSchema(std::string name) : name_(std::move(name)) {
  checkIdentifier(name_);
}

// The position is taken before the push, so the third field gets 2. It is also stored before
// `name` is moved from. The other field builders call this first and then adjust fields_.back(),
// which is the field just added.
RecordSchema& RecordSchema::field(std::string name, FieldType type, Value defaultValue) {
  checkIdentifier(name);
  if (byName_.count(name))
    throw Exception("IllegalArgumentException", "Duplicate field " + name + " in " + name_);
  byName_[name] = fields_.size();
  FieldSchema f;
  f.name = std::move(name);
  f.type = type;
  f.defaultValue = std::move(defaultValue);
  fields_.push_back(std::move(f));
  return *this;
}

RecordSchema& RecordSchema::optionalField(std::string name, FieldType type) {
  field(std::move(name), type);
  fields_.back().optional = true;
  return *this;
}

// A single embedded record is optional and starts absent; a list is required and starts empty.
RecordSchema& RecordSchema::embedded(std::string name, std::string targetKind, bool list) {
  field(std::move(name), list ? FieldType::embeddedList : FieldType::embedded);
  fields_.back().target = std::move(targetKind);
  fields_.back().optional = !list;
  return *this;
}

RecordSchema& RecordSchema::link(std::string name, std::string targetKind, bool list) {
  field(std::move(name), list ? FieldType::linkList : FieldType::link);
  fields_.back().target = std::move(targetKind);
  fields_.back().optional = !list;
  return *this;
}

// The key field is marked indexed too, which sameLayout() takes into account.
RecordSchema& RecordSchema::primaryKey(std::string name) {
  auto i = fieldIndex(name);
  if (!i)
    throw Exception("IllegalArgumentException", "No field " + name + " in " + name_);
  primaryKey_ = *i;
  fields_[*i].indexed = true;
  return *this;
}

RecordSchema& RecordSchema::index(std::string name) {
  auto i = fieldIndex(name);
  if (!i)
    throw Exception("IllegalArgumentException", "No field " + name + " in " + name_);
  fields_[*i].indexed = true;
  return *this;
}

RecordSchema& RecordSchema::compoundIndex(std::vector<std::string> fields) {
  if (fields.size() < 2)
    throw Exception("IllegalArgumentException",
                    "An index of " + name_ + " over several fields names fewer than two");
  for (size_t i = 0; i < fields.size(); ++i) {
    // The stored order is no declared field, so fieldIndex() would not find it; it is let through
    // by name.
    if (fields[i] != storedOrder && !fieldIndex(fields[i]))
      throw Exception("IllegalArgumentException", "No field " + fields[i] + " in " + name_);
    // Each name is compared with those before it: {"a", "b", "a"} throws at i = 2, j = 0.
    for (size_t j = 0; j < i; ++j)
      if (fields[j] == fields[i])
        throw Exception("IllegalArgumentException",
                        "Field " + fields[i] + " twice in an index of " + name_);
  }
  for (const auto& declared : compoundIndexes_)
    if (declared == fields)
      throw Exception("IllegalArgumentException", "The same index twice in " + name_);
  compoundIndexes_.push_back(std::move(fields));
  return *this;
}

// Unlike a compound index, one field is enough here, since the condition is what sets the index
// apart.
RecordSchema& RecordSchema::partialIndex(std::vector<std::string> fields,
                                         const Predicate& condition) {
  if (fields.empty())
    throw Exception("IllegalArgumentException", "A partial index of " + name_ + " names no field");
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] != storedOrder && !fieldIndex(fields[i]))
      throw Exception("IllegalArgumentException", "No field " + fields[i] + " in " + name_);
    for (size_t j = 0; j < i; ++j)
      if (fields[j] == fields[i])
        throw Exception("IllegalArgumentException",
                        "Field " + fields[i] + " twice in an index of " + name_);
  }
  if (condition.kind() == Predicate::Kind::truePredicate)
    throw Exception("IllegalArgumentException",
                    "A partial index of " + name_ + " has a condition every record meets");
  // The condition becomes part of the index's definition, so it may hold no value: only fields
  // and nil, which compile without a bound parameter.
  std::vector<Value> bindings;
  // Compiled only to be checked and kept: any value the condition compares with lands in
  // `bindings`, so an empty list shows there is none.
  auto sql = condition.sql(*this, bindings);
  if (!bindings.empty())
    throw Exception("IllegalArgumentException",
                    "A partial index of " + name_ + " compares a field with a value");
  // Conditions are compared by their SQL text, so the same fields may be indexed again under a
  // condition that compiles differently.
  for (const auto& declared : partialIndexes_)
    if (declared.fields == fields && declared.conditionSql == sql)
      throw Exception("IllegalArgumentException", "The same index twice in " + name_);
  partialIndexes_.push_back(PartialIndex{std::move(fields), condition, std::move(sql)});
  return *this;
}

std::vector<std::string> RecordSchema::fieldNames() const {
  std::vector<std::string> out;
  for (auto& f : fields_)
    out.push_back(f.name);
  return out;
}

std::optional<size_t> RecordSchema::fieldIndex(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end())
    return std::nullopt;
  return it->second;
}

// A declared default wins, then the list types, then optionality, and last the zero of the type.
// An index past the last field throws std::out_of_range.
Value RecordSchema::initialValue(size_t index) const {
  const auto& f = fields_.at(index);
  if (f.defaultValue.isPresent())
    return f.defaultValue;
  // Tested before optionality, so a list field declared optional still starts as an empty Array,
  // not absent.
  switch (f.type) {
    case FieldType::list:
    case FieldType::embeddedList:
    case FieldType::linkList:
      return Value(Array{});
    default:
      break;
  }
  if (f.optional)
    return Value();
  switch (f.type) {
    case FieldType::integer:
      return Value(int64_t{0});
    case FieldType::boolean:
      return Value(false);
    case FieldType::real:
      return Value(0.0);
    case FieldType::string:
      return Value(std::string());
    case FieldType::data:
      return Value(Data());
    case FieldType::date:
      return Value(Date(0));
    // Embedded and link fields have no zero, so they start absent even when required.
    default:
      return Value();
  }
}

// Fields are compared position by position, so the same fields in another order differ. Default
// values are not compared.
bool RecordSchema::sameFields(const RecordSchema& other) const {
  if (name_ != other.name_ || fields_.size() != other.fields_.size() ||
      primaryKey_ != other.primaryKey_)
    return false;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const auto& a = fields_[i];
    const auto& b = other.fields_[i];
    if (a.name != b.name || a.type != b.type || a.optional != b.optional || a.target != b.target)
      return false;
  }
  return true;
}

// Compound indexes must also be declared in the same order to count as equal.
bool RecordSchema::sameLayout(const RecordSchema& other) const {
  if (!sameFields(other) || compoundIndexes_ != other.compoundIndexes_)
    return false;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].indexed != other.fields_[i].indexed)
      return false;
  return true;
}

SchemaPtr makeSchema(RecordSchema schema) {
  return std::make_shared<const RecordSchema>(std::move(schema));
}

}  // namespace platform::db
