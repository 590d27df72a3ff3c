// Database: a handle on one database file, opened on and confined to one thread (a handle per
// thread: opening the same configuration again on the same thread while a handle is alive gives
// that handle). The first open of a file in the process creates its tables or migrates it to the
// configuration's schema version; a wrong key or a damaged file is reported as an error
// (DbError.h) and the file is left as it is.
//
// Writes happen inside write transactions: write(block) runs the block and commits, or rolls back
// and returns the error when the block's operations fail. A commit notifies the observers of the
// kinds it touched unless it is silent. Writers of one file in this process take turns (and a new
// connection to the file waits for the write in progress); readers never wait for them. A lock
// held by another process is waited for up to 5 s on the platform clock; then the operation fails
// with ErrorCode::busy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Configuration.h"
#include "platform/db/DbError.h"
#include "platform/db/Migration.h"
#include "platform/db/Object.h"
#include "platform/db/Results.h"
#include "platform/foundation/Error.h"

namespace platform {
class DispatchQueue;
}

namespace platform::db {

enum class UpdatePolicy {
  error,     // insert; a stored record with the same primary key fails the write
  all,       // insert or replace every field of the stored record with the same primary key
  modified,  // insert, or write only the fields that differ from the stored record
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  using OpenCallback = std::function<void(Result<std::shared_ptr<Database>>)>;

  static Result<std::shared_ptr<Database>> open(
      const Configuration& configuration = Configuration::defaultConfiguration());
  // Opens (and migrates) on a background queue, then delivers a handle for the callback's thread
  // on `callbackQueue` (the main queue when null).
  static void asyncOpen(Configuration configuration,
                        OpenCallback callback,
                        std::shared_ptr<DispatchQueue> callbackQueue = nullptr);
  // Deletes the configuration's file and its companion files (-wal, -shm, -journal). Handles
  // still open on it are invalidated first. True when a file was deleted.
  static Result<bool> deleteFiles(const Configuration& configuration);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const Configuration& configuration() const;
  // False once the files were deleted.
  bool isValid() const;

  // Write transactions. Inside the block, failing operations throw DbException, which write()
  // catches; other exceptions roll back and pass through.
  Result<void> write(const std::function<void()>& block, bool notify = true);
  Result<void> writeSilently(const std::function<void()>& block) { return write(block, false); }
  Result<void> beginWrite();
  Result<void> commitWrite(bool notify = true);
  void cancelWrite();
  bool isInWriteTransaction() const;

  // Inside a write transaction. Adding makes `object` (and the records it links) managed.
  void add(Object& object, UpdatePolicy policy = UpdatePolicy::error);
  template <typename T>
  void add(std::vector<T>& objects, UpdatePolicy policy = UpdatePolicy::error) {
    for (auto& o : objects)
      add(static_cast<Object&>(o), policy);
  }
  void remove(const Object& object);
  void remove(const ResultsBase& results);
  void removeAll(const std::string& kind);
  // Gives every record `results` lists the values named (field, value), in one statement: what
  // Object::set of each of them on each record writes, the records reported as modified. Records
  // read before keep the values they were read with. A field the schema lacks, a link and the
  // primary key throw platform::Exception("IllegalArgumentException").
  void setValues(const ResultsBase& results,
                 const std::vector<std::pair<std::string, Value>>& values);

  // Queries.
  Results<Object> objects(const std::string& kind);
  template <typename T>
  Results<T> objects() {
    return Results<T>(objects(T::schema()->name()));
  }
  std::optional<Object> object(const std::string& kind, const Value& primaryKey);
  template <typename T>
  std::optional<T> object(const Value& primaryKey) {
    auto o = object(T::schema()->name(), primaryKey);
    if (!o)
      return std::nullopt;
    return T(std::move(*o));
  }

  // Changes whenever this handle writes or another connection commits to the file: what was read
  // at one version still holds while the version stays the same.
  std::pair<uint64_t, int64_t> version();

  // The names of the record kinds that have a table in the file.
  std::vector<std::string> storedKinds();

  // Changes since the handle last looked (other handles' commits) become visible to its Results
  // at their next read; refresh() drops every cached row now.
  void refresh();

  // The engine's connection behind the handle (for the layer's own classes).
  detail::Connection& connection() const;

  struct Token {};
  Database(Token, std::shared_ptr<detail::Connection> connection, Configuration configuration);

 private:
  std::shared_ptr<detail::Connection> connection_;
  Configuration configuration_;
};

}  // namespace platform::db
