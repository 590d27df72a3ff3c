// Connection: the engine side of a Database handle (private to platform/db; the only header that
// includes the engine's). One SQLCipher connection, its statement cache, the changes of the open
// write transaction, and the state shared by every connection to the same file in this process
// (FileState: the writers' turn, the observers, whether the schema was prepared).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Object.h"
#include "platform/db/RecordBlocks.h"
#include "platform/db/Results.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Object.h"

namespace platform::db::detail {

class Connection;

// A stored text left to decode: its bytes shared by the records that hold it (copies of a record,
// and the query comparing the next rows' texts with it), in the query's block when it has room.
// While its row is read it only refers to the engine's text, until own() copies it.
class WaitingText {
 public:
  WaitingText() = default;
  explicit WaitingText(std::string_view engineText) : view_(engineText) {}
  std::string_view view() const { return view_; }
  // Copies the text the engine gave into memory of its own (in `block` when it has room).
  void own(RecordBlock* block);

 private:
  std::shared_ptr<const char[]> bytes_;
  std::string_view view_;
};
using WaitingTexts = std::vector<std::pair<size_t, WaitingText>>;  // field position, text

// The stored texts of a row's list and embedded fields, decoded at the first read of each field:
// a query reads every row, while a caller mostly reads a few fields of each. Records shared
// between threads (unmanaged copies) decode under the lock, each field once.
struct UndecodedFields {
  std::mutex mutex;
  WaitingTexts texts;
  std::unique_ptr<std::atomic<bool>[]> waiting;  // by field position
};

// The field values of a record. A record read from a row keeps only the fields whose value is not
// its field's zero (what an empty column reads as: 0, false, "", the empty list, absent), in field
// order, with each field's position among them: most fields of a row are zero, and a query
// reads thousands of rows. Reads of a field not kept give its zero; the first change of one gives
// the record every field (the full form, which new records have from the start).
class FieldValues {
 public:
  FieldValues() = default;
  explicit FieldValues(std::vector<Value> full) : size_(full.size()), full_(std::move(full)) {}
  FieldValues(const FieldValues& other);
  FieldValues(FieldValues&& other) noexcept;
  FieldValues& operator=(const FieldValues& other);
  FieldValues& operator=(FieldValues&& other) noexcept;
  ~FieldValues() { freeSlots(); }
  // The full form with these values (the kept values of the compact form stay alive, so that a
  // reference to one read before stays valid).
  FieldValues& operator=(std::vector<Value> full) {
    size_ = full.size();
    compact_ = false;
    full_ = std::move(full);
    return *this;
  }

  // The zero of a field of this type and optionality.
  static const Value& zeroOf(const FieldSchema& field);
  // At most this many fields take the compact form (a kept field's position fits a byte).
  static constexpr size_t kMaxCompactFields = 128;

  // Starts the compact form of a row of `schema` (kept fields then added in field order), its
  // values in `block` when given (room for every field made sure of), else on the heap.
  void beginCompact(const RecordSchema& schema, size_t expectedSlots, RecordBlock* block = nullptr);
  // Keeps the field's value, made in place from `made`.
  template <typename... Made>
  void keep(size_t index, Made&&... made) {
    if (slotCount_ == slotCapacity_)
      growSlots();
    new (slots_ + slotCount_) Value(std::forward<Made>(made)...);
    slotOf_[index] = static_cast<uint8_t>(slotCount_++);
    ++kept_;
  }
  // The compact row is complete: the room its values did not take goes back to their block.
  void endCompact();
  // A row read in the full form, `kept` of its fields not their zero.
  void assignRow(std::vector<Value> full, size_t kept) {
    *this = std::move(full);
    kept_ = kept;
  }

  size_t size() const { return size_; }
  // The fields of the row that were not their zero when it was read (all fields otherwise).
  size_t keptCount() const { return kept_; }
  const Value& operator[](size_t index) const {
    if (!compact_)
      return full_[index];
    const uint8_t slot = slotOf_[index];
    return slot == kZero ? zeroOf((*fields_)[index]) : slots_[slot];
  }
  const Value& at(size_t index) const {
    if (index >= size_)
      throw std::out_of_range("No field at position " + std::to_string(index));
    return (*this)[index];
  }
  // The field's value to change in place (a kept field stays compact; others give the full form).
  Value& slot(size_t index) {
    if (!compact_)
      return full_[index];
    if (slotOf_[index] != kZero)
      return slots_[slotOf_[index]];
    expand();
    return full_[index];
  }

 private:
  static constexpr uint8_t kZero = 0xff;
  void expand();
  void growSlots();
  // Destroys the kept values and gives their memory back.
  void freeSlots() noexcept;

  size_t size_ = 0;
  size_t kept_ = 0;
  bool compact_ = false;
  std::vector<Value> full_;
  // Compact form: the schema's fields (alive as long as the record holds its schema), the
  // position of each field's value among the kept ones (kZero when not kept) and their values
  // (in slotBlock_ when it is set, else on the heap). Once the record took the full form, the
  // kept values stay until the record goes: a reference to a field's value read before stays
  // valid.
  const std::vector<FieldSchema>* fields_ = nullptr;
  Value* slots_ = nullptr;
  uint32_t slotCount_ = 0;
  uint32_t slotCapacity_ = 0;
  RecordBlock* slotBlock_ = nullptr;
  uint8_t slotOf_[kMaxCompactFields];
};

struct ObjectState : platform::Object {
  // Members start as their initialisers give (the compact form's position table is set when a
  // row is read into it, so the record is not cleared first).
  ObjectState() {}
  SchemaPtr schema;
  FieldValues values;
  // Set while the record is built (before it is shared); null when every field is decoded.
  std::unique_ptr<UndecodedFields> undecoded;
  // Decodes the field at `index` (or every field) if its stored text is still waiting.
  void decode(size_t index) {
    if (undecoded && index < schema->fieldCount() &&
        undecoded->waiting[index].load(std::memory_order_acquire))
      decodeWaiting(index);
  }
  void decodeAll() {
    if (undecoded)
      decodeWaiting(std::nullopt);
  }
  // Forgets a waiting text (the field is about to be set).
  void discardWaiting(size_t index);
  // Gives `copy` these field values, the texts still waiting left for it to decode.
  void copyFieldsTo(ObjectState& copy);
  void setWaiting(WaitingTexts texts);
  // A managed record keeps its connection open while the record lives, so records read through a
  // handle stay valid after the handle is let go; deleting the files still invalidates them.
  std::shared_ptr<Connection> connection;
  int64_t rowid = 0;
  bool managed = false;
  bool deleted = false;
  std::string description() const override { return "<db::Object " + schema->name() + ">"; }

 private:
  void decodeWaiting(std::optional<size_t> index);
};

// The list and embedded texts met so far by the rows of one query, by field position: a text
// that comes again (the same diary entries day after day) is decoded once and its value shared by
// the rows that store it (values never change), instead of a copy of the text in each row.
struct RepeatedTexts {
  struct Seen {
    size_t field = 0;
    bool met = false;
    bool decoded = false;
    WaitingText text;  // the field's last text (shared with the row that stored it)
    Value value;       // when decoded
  };
  std::vector<Seen> fields;  // the few text fields met, in the order met
  Seen& of(size_t field) {
    for (auto& seen : fields)
      if (seen.field == field)
        return seen;
    auto& added = fields.emplace_back();
    added.field = field;
    return added;
  }
};

struct Observer {
  std::mutex mutex;
  SchemaPtr schema;
  std::string sql;  // selects the ids of the observed results, in order
  std::vector<Value> bindings;
  std::shared_ptr<DispatchQueue> queue;
  std::function<void(const CollectionChange&)> callback;
  std::vector<int64_t> snapshot;
  std::atomic<bool> active{true};
};

// The lock of a file's writers. A writer that meets another connection's lock waits on the
// platform clock while holding it, so the threads queued behind it wait in a dispatch primitive,
// which a virtual clock sees as idle (a plain mutex would stop that clock for good). The wait
// runs no main-queue work: work that opened the same file from inside it would queue behind its
// own thread's first wait for good.
class WriteMutex {
 public:
  void lock() {
    MainQueueWorkHeld held;
    semaphore_.wait();
  }
  void unlock() { semaphore_.signal(); }

 private:
  DispatchSemaphore semaphore_{1};
};

// What tells a file on disk from another at the same path, or from itself changed in place by
// someone other than the engine's write-ahead log.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& path);

// An engine connection whose last handle closed, kept with its page cache so that the next open
// of the file (on any thread) reads it again without opening and decrypting every page afresh.
// A few are kept per file: reads split over several threads each find a warm engine.
// Its prepared statements stay with it (preparing a query of every column of a wide record costs
// about what reading a few hundred of its rows does); the engine prepares one again by itself when
// the schema changed meanwhile.
using StatementCache = std::unordered_map<std::string, sqlite3_stmt*>;
struct IdleEngine {
  sqlite3* db = nullptr;
  std::optional<Data> key;
  uint64_t generation = 0;
  FileIdentity identity;
  StatementCache statements;
};
// Finalizes the statements, then closes the engine.
void closeEngine(sqlite3* db, StatementCache& statements);

struct FileState {
  std::string path;
  WriteMutex writeMutex;  // held for the whole of a write transaction (and of schema set-up)
  std::mutex mutex;       // guards the fields below
  std::vector<std::shared_ptr<Observer>> observers;
  bool prepared = false;
  uint64_t preparedVersion = 0;
  // The layout the file was prepared for (schemaFingerprint): a content, never an address that a
  // later registry could reuse.
  std::shared_ptr<const std::string> preparedSchema;
  std::atomic<uint64_t> generation{0};  // raised when the files are deleted
  std::vector<IdleEngine> idle;         // at most kMaxIdleEngines, the newest last
  static constexpr size_t kMaxIdleEngines = 4;
  // Raised when the process's state is reset: engines of handles opened before are not kept.
  std::atomic<uint64_t> keepEpoch{0};

  // Keeps `db` (no transaction open on it, and no statement but the idle ones of `statements`)
  // for the next open, closing the oldest kept one when there are kMaxIdleEngines already.
  void park(sqlite3* db, const std::optional<Data>& key, StatementCache statements);
  // The newest kept engine opened with `key` when the file is the one it was kept for (db null
  // when there is none). Kept engines of another key stay kept; those of a changed file are
  // closed.
  IdleEngine takeIdle(const std::optional<Data>& key);
  // Closes the kept engines (the files are deleted, moved or checked afresh).
  void closeIdle();
};

std::shared_ptr<FileState> fileState(const std::string& path);

// A prepared statement from the cache (or a fresh one when the cached one is in use); reset and
// cleared of bindings when released.
class Statement {
 public:
  Statement(sqlite3_stmt* stmt, bool owned) : stmt_(stmt), owned_(owned) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(o.stmt_), owned_(o.owned_) { o.stmt_ = nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
  bool owned_;
};

struct TableChanges {
  std::set<int64_t> modified;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(sqlite3* db, std::shared_ptr<FileState> file, Configuration configuration);
  ~Connection();

  sqlite3* db() const { return db_; }
  FileState& file() const { return *file_; }
  const std::shared_ptr<FileState>& fileShared() const { return file_; }
  const Configuration& configuration() const { return configuration_; }
  SchemaPtr schema(const std::string& kind) const;

  // Throws platform::Exception on the wrong thread, DbException when the files were deleted.
  void check() const;
  void checkWrite() const;
  bool valid() const { return generation_ == file_->generation.load(); }
  bool inWrite() const { return inWrite_; }
  bool owningThread() const { return owner_ == std::this_thread::get_id(); }

  Error engineError(int rc, const std::string& context) const;
  // The error code for an engine result that opening a file or running any statement can meet
  // (ErrorCode::failed for the rest).
  static ErrorCode engineErrorCode(int rc);
  [[noreturn]] void fail(int rc, const std::string& context) const;

  Statement prepare(const std::string& sql);
  void exec(const std::string& sql);  // throws DbException
  // Binds values 1..n (already in stored form).
  void bindAll(sqlite3_stmt* stmt, const std::vector<Value>& values, int first = 1);
  static void bind(sqlite3_stmt* stmt, int index, const Value& storedValue);

  // Stored form of a field value (what goes into the column), and the field value a column gives.
  Value storedForm(const FieldSchema& field, const Value& value);
  // Binds a field value in its stored form.
  void bindField(sqlite3_stmt* stmt, int index, const FieldSchema& field, const Value& value);
  static Value readColumn(sqlite3_stmt* stmt, int column, const FieldSchema& field);
  static Value readValue(sqlite3_value* column, const FieldSchema& field);
  // The empty list most stored lists are: one value per thread (values never change), so that the
  // rows read on several threads at once share no counter.
  static const Value& emptyListValue() {
    thread_local const Value empty = Value(Array());
    return empty;
  }
  // The field value of the stored text of a list or embedded field.
  static Value decodeText(const FieldSchema& field, std::string_view text);
  // The field values of a row; with `previous` (the values of the row before), equal
  // texts share one value. With `waiting`, the texts of list and embedded fields are left there
  // (their values absent) for the record to decode when they are read; with `repeated` as well,
  // a text met before in the same query is decoded once and shared instead.
  static FieldValues readRow(sqlite3_stmt* stmt,
                             const RecordSchema& schema,
                             int first,
                             const FieldValues* previous = nullptr,
                             WaitingTexts* waiting = nullptr,
                             RepeatedTexts* repeated = nullptr);
  // The same, into `values` (a record's own, read in place; its kept values in `block` when given,
  // which has room for every field).
  static void readRowInto(FieldValues& values,
                          sqlite3_stmt* stmt,
                          const RecordSchema& schema,
                          int first,
                          const FieldValues* previous,
                          WaitingTexts* waiting,
                          RepeatedTexts* repeated,
                          RecordBlock* block);

  // Writes (inside a write transaction).
  void beginWrite();
  void commit(bool notify);
  void rollback();
  void add(const std::shared_ptr<ObjectState>& state, UpdatePolicy policy);
  void update(ObjectState& state, size_t index, const Value& value);
  void remove(ObjectState& state);
  void removeWhere(const RecordSchema& schema,
                   const std::string& idSubquery,
                   const std::vector<Value>& bindings);
  void updateWhere(const RecordSchema& schema,
                   const std::string& idSubquery,
                   const std::vector<Value>& bindings,
                   const std::vector<std::pair<size_t, Value>>& values);
  void touched(const std::string& kind, int64_t rowid);

  // Reads.
  std::shared_ptr<ObjectState> load(const SchemaPtr& schema, int64_t rowid);
  std::shared_ptr<ObjectState> loadByPrimaryKey(const SchemaPtr& schema, const Value& key);
  std::shared_ptr<ObjectState> makeState(const SchemaPtr& schema,
                                         sqlite3_stmt* stmt,
                                         const FieldValues* previous = nullptr,
                                         RepeatedTexts* repeated = nullptr,
                                         RecordBlocks* blocks = nullptr);
  bool exists(const RecordSchema& schema, int64_t rowid);
  std::vector<int64_t> ids(const std::string& sql, const std::vector<Value>& bindings);
  // Changes whenever this connection writes or another connection commits to the file.
  std::pair<uint64_t, int64_t> version();

  // Brings the observers of the changed kinds up to date and, when `deliver`, reports the change.
  void notifyObservers(const std::map<std::string, TableChanges>& changes, bool deliver);

  static std::string quote(const std::string& identifier) { return "\"" + identifier + "\""; }
  static std::string columnList(const RecordSchema& schema);

 private:
  Value linkKey(const FieldSchema& field, const Value& value);

  sqlite3* db_;
  std::shared_ptr<FileState> file_;
  Configuration configuration_;
  uint64_t generation_;
  uint64_t keepEpoch_;
  std::thread::id owner_;
  StatementCache statements_;
  std::unordered_map<const RecordSchema*, std::string> insertSql_;
  // The query of one record by its primary key, per kind (built once: it lists every column).
  std::unordered_map<const RecordSchema*, std::string> selectByKeySql_;
  // The query of one record's row id by its primary key, per kind.
  std::unordered_map<const RecordSchema*, std::string> idByKeySql_;
  bool inWrite_ = false;
  std::unique_lock<WriteMutex> writeLock_;
  std::map<std::string, TableChanges> changes_;
  uint64_t localVersion_ = 0;

 public:
  // Set while the schema is prepared or migrated: writes skip change tracking.
  bool preparing = false;
  // Set once the connection serves an opened handle: its engine may then be kept at its end.
  bool keepEngine = false;
  std::thread::id ownerThread() const { return owner_; }
  void adoptThread() { owner_ = std::this_thread::get_id(); }
  // Takes over the prepared statements a kept engine came with; dropStatements() finalizes every
  // cached statement (before the schema is set up or migrated).
  void adoptStatements(StatementCache statements) { statements_ = std::move(statements); }
  void dropStatements();
  // Marks the transaction that prepares the schema as a write (set-up holds the write turn).
  void markWriting(bool writing) { inWrite_ = writing; }
};

}  // namespace platform::db::detail
