// Object: one record of the object database. A new Object is unmanaged: a plain set of field
// values (the schema's defaults) that can be read and changed anywhere. Database::add makes it
// managed: from then on it stands for its stored row, setting a field needs a write transaction
// on the handle that manages it (and writes through at once), and it may only be used on that
// handle's thread. A managed record that was deleted reports isInvalidated().
//
// Copies of an Object share one record (as references to a class instance do); detachedCopy()
// makes an unmanaged copy that can be edited outside a transaction and written back with
// Database::add(copy, UpdatePolicy::all or ::modified).
//
// Typed record classes derive from Object, declare their schema beside the class and read and
// write their fields by position through the typed helpers below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/RecordSchema.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform::db {

namespace detail {
struct ObjectState;
class Connection;
}  // namespace detail

class Object {
 public:
  // A new unmanaged record with the schema's default values.
  explicit Object(SchemaPtr schema);
  // An unmanaged record with the fields given in `values` (by name; others keep their defaults).
  static Object fromDictionary(SchemaPtr schema, const Dictionary& values);

  const RecordSchema& schema() const;
  const SchemaPtr& schemaPtr() const;
  const std::string& kind() const { return schema().name(); }

  bool isManaged() const;
  // True when the record was managed and its row is gone (deleted, or its database's files were
  // deleted). Unmanaged records are never invalidated.
  bool isInvalidated() const;
  // True when both refer to the same record (the same stored row, or the same unmanaged record).
  bool isSameObject(const Object& other) const;

  // Field values. By name, an unknown field reads as absent (a migration's old records rely on
  // this); by position, the position must exist.
  const Value& value(size_t index) const;
  Value value(std::string_view name) const;
  // Sets a field. On a managed record this needs a write transaction on the managing handle's
  // thread (else platform::Exception("IllegalStateException")) and writes the row at once.
  void set(size_t index, Value value);
  void set(std::string_view name, Value value);

  // Typed reads (absent or of another kind reads as the type's zero).
  int64_t integer(size_t index) const;
  bool boolean(size_t index) const;
  double real(size_t index) const;
  std::string string(size_t index) const;
  Data data(size_t index) const;
  Date date(size_t index) const;
  Array list(size_t index) const;
  // Key-less records of an embedded or embeddedList field, as unmanaged records of their kind.
  std::optional<Object> embeddedObject(size_t index) const;
  std::vector<Object> embeddedObjects(size_t index) const;
  // The same, read with the records' own schema: a record outside any database holds them as
  // plain dictionaries, which then need no registry lookup.
  std::vector<Object> embeddedObjects(size_t index, const SchemaPtr& schema) const;
  void setEmbedded(size_t index, const std::optional<Object>& object);
  void setEmbedded(size_t index, const std::vector<Object>& objects);
  // Linked records of a link or linkList field (read from the database on a managed record).
  std::optional<Object> linkedObject(size_t index) const;
  std::vector<Object> linkedObjects(size_t index) const;
  void setLink(size_t index, const std::optional<Object>& object);
  void setLinks(size_t index, const std::vector<Object>& objects);

  // How toDictionary gives the linked records of link and link-list fields.
  enum class LinkForm { primaryKey, dictionary };
  // The field values by name (embedded records as dictionaries, links by primary key).
  Dictionary toDictionary() const;
  // The same, with linked records as their own dictionaries (in this form too) when asked; a
  // record linked again from inside itself gives its primary key, so a circle of links ends.
  Dictionary toDictionary(LinkForm links) const;
  // An unmanaged copy with the same values (linked records copied as well).
  Object detachedCopy() const&;
  // The same; a record that no other Object shares becomes the copy itself (nothing is copied).
  Object detachedCopy() &&;

  // Reads the stored row again (managed records only; a no-op otherwise).
  void refresh();

 protected:
  explicit Object(std::shared_ptr<detail::ObjectState> state);
  // Gives `state` (a copy of this record's fields) unmanaged copies of the linked records.
  void detachLinks(detail::ObjectState& state) const;

 private:
  friend class Database;
  friend class ResultsBase;
  friend class Migration;
  friend class detail::Connection;
  std::shared_ptr<detail::ObjectState> state_;
};

}  // namespace platform::db
