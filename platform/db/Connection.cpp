/*
 * Keeps SQLite engines open between uses of a database file, and reads and writes typed records
 * through them. Handles on one path share a FileState with the write mutex, the idle engines and
 * the observers. A write starts with beginWrite, gathers its changes by record kind, and ends in
 * commit, which tells the observers before it lets the write mutex go. Values go into SQLite by
 * way of storedForm and bind, and come back through readRowInto, which holds a row either as a
 * full vector or in a compact form without its zeros. A closing Connection parks its engine with
 * its statements, and takeIdle hands it on if the file has not changed since.
 */
#include "platform/db/Connection.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/StoredText.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Reset.h"

namespace platform::db::detail {

// States are found by the path text exactly as given, so two spellings of one file get two states
// that share neither write mutex nor observers. The map and its mutex are allocated once and not
// freed, so they stay usable while other statics are destroyed at exit.
std::shared_ptr<FileState> fileState(const std::string& path) {
  static auto* mutex = new std::mutex();
  static auto* files = [] {
    auto* states = new std::map<std::string, std::shared_ptr<FileState>>();
    // A reset stands for a new process: what was checked of a file is checked again at its next
    // open (another program may have changed it meanwhile).
    platform::testing::registerReset("platform::db::FileState", [states] {
      // Lock order: the map's mutex first, then a file's. Code that holds a file's mutex must not
      // call fileState.
      std::lock_guard lock(*mutex);
      for (auto& [path, state] : *states) {
        std::lock_guard stateLock(state->mutex);
        state->prepared = false;
        state->preparedSchema.reset();
      }
      // A second loop, because closeIdle takes the state's mutex itself. The epoch goes up first,
      // so a handle that compares it from here on closes its engine instead of parking it in the
      // list being emptied.
      for (auto& [path, state] : *states) {
        ++state->keepEpoch;
        state->closeIdle();
      }
    });
    return states;
  }();
  std::lock_guard lock(*mutex);
  auto& slot = (*files)[path];
  if (!slot) {
    slot = std::make_shared<FileState>();
    slot->path = path;
  }
  return slot;
}

// Two equal identities mean the same inode with the same size and modification time. Commits that
// sit only in a write-ahead log do not show here, as the main file alone is looked at. The time is
// in nanoseconds: 2 s and 5 ns give 2000000005. A file that can't be examined, such as a missing
// one, gives nullopt.
std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                      static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Takes over the engine and leaves the cache empty. The statements go first: sqlite3_close_v2
// keeps a connection alive behind the scenes until its last statement is finalized.
void closeEngine(sqlite3* db, StatementCache& statements) {
  for (auto& [sql, stmt] : statements)
    sqlite3_finalize(stmt);
  statements.clear();
  sqlite3_close_v2(db);
}

namespace {

// True when every statement of `db` is one of `statements`, none of them running.
bool onlyIdleStatements(sqlite3* db, const StatementCache& statements) {
  size_t count = 0;
  for (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr); stmt;
       stmt = sqlite3_next_stmt(db, stmt)) {
    if (sqlite3_stmt_busy(stmt))
      return false;
    ++count;
  }
  // A different count means that somebody still holds a statement prepared outside the cache,
  // which would outlive the hand-over.
  if (count != statements.size())
    return false;
  // Equal counts alone could hide a cached statement of another engine, so the handles must match
  // as well.
  for (const auto& [sql, stmt] : statements)
    if (sqlite3_db_handle(stmt) != db)
      return false;
  return true;
}

}  // namespace

// Takes ownership of the engine and its statements: they end up in the idle list or closed. An
// engine is not kept when the file is gone, a transaction is still open, or a statement is running
// or lies outside the cache.
void FileState::park(sqlite3* db, const std::optional<Data>& key, StatementCache statements) {
  // The file holds every commit while the engine waits, as it would once the engine closed (a
  // passive checkpoint: it never waits for a reader or writer).
  const auto before = fileIdentity(path);
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // The checkpoint writes to the main file and may change its size and time, so the identity is
  // taken again. Both are needed below to tell this change from one made by somebody else.
  auto identity = fileIdentity(path);
  const bool keepable =
      identity && sqlite3_get_autocommit(db) && onlyIdleStatements(db, statements);
  std::vector<IdleEngine> closing;
  {
    std::lock_guard lock(mutex);
    if (keepable) {
      // The engines kept before see the file as this checkpoint left it; those kept for a file
      // changed otherwise are of no use any more.
      for (auto it = idle.begin(); it != idle.end();) {
        // Say the checkpoint grew the file from 4096 to 8192 bytes: an engine parked at the 4096
        // identity is moved on to the new one and stays, while one parked at some third identity
        // fails the next test and is closed.
        if (before && it->identity == *before)
          it->identity = *identity;
        if (it->identity != *identity || it->generation != generation.load()) {
          closing.push_back(std::move(*it));
          it = idle.erase(it);
        } else {
          ++it;
        }
      }
      // New engines go to the back, so the front one has waited longest and makes room.
      if (idle.size() >= kMaxIdleEngines) {
        closing.push_back(std::move(idle.front()));
        idle.erase(idle.begin());
      }
      idle.push_back(IdleEngine{db, key, generation.load(), *identity, std::move(statements)});
      // The list owns the engine now; null keeps the last lines from closing it.
      db = nullptr;
    }
  }
  // Closed after the mutex is let go, so the file work of closing holds up no other handle.
  for (auto& engine : closing)
    closeEngine(engine.db, engine.statements);
  if (db)
    closeEngine(db, statements);
}

// Hands the caller an engine opened with the same key, the most recently parked first, and with it
// the ownership. An empty IdleEngine means that none fits. The file is examined without the mutex
// held, so the engine is taken out of the list before that and no second caller can get it.
IdleEngine FileState::takeIdle(const std::optional<Data>& key) {
  std::vector<IdleEngine> kept;
  {
    std::lock_guard lock(mutex);
    for (auto it = idle.rbegin(); it != idle.rend(); ++it)
      if (it->key == key) {
        kept.push_back(std::move(*it));
        // A reverse iterator's base lies one past its element: with three engines and the match at
        // index 2, it.base() is the end and std::next(it).base() is index 2. The erase invalidates
        // the iterators, hence the break.
        idle.erase(std::next(it).base());
        break;
      }
    if (kept.empty())
      return {};
  }
  const auto identity = fileIdentity(path);
  // A missing file gives an empty identity, which equals no kept one, so the engine is closed then
  // too.
  if (kept.front().generation == generation.load() && identity == kept.front().identity)
    return std::move(kept.front());
  // The file changed: none of the engines kept for it before is of use.
  {
    std::lock_guard lock(mutex);
    for (auto it = idle.begin(); it != idle.end();) {
      // Engines with the same outdated identity go whatever their key; those parked under a newer
      // identity stay. The vector may move its elements as it grows, so front() is asked again on
      // each pass instead of being held as a reference.
      if (it->identity == kept.front().identity) {
        kept.push_back(std::move(*it));
        it = idle.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& engine : kept)
    closeEngine(engine.db, engine.statements);
  return {};
}

void FileState::closeIdle() {
  std::vector<IdleEngine> kept;
  {
    std::lock_guard lock(mutex);
    // Emptied in one step under the mutex, so takeIdle can't hand out an engine that is about to
    // be closed.
    kept.swap(idle);
  }
  for (auto& engine : kept)
    closeEngine(engine.db, engine.statements);
}

// A statement of its own is finalized; one borrowed from the cache goes back reset and without
// bindings. Without the reset it could still count as running, so prepare would pass it over and
// park would refuse the engine. Clearing drops the copies of bound texts and blobs.
Statement::~Statement() {
  if (!stmt_)
    return;
  if (owned_) {
    sqlite3_finalize(stmt_);
  } else {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

// The parameter is moved into file_, and the generation and epoch are then read through the
// member. This needs file_ to be declared ahead of them in the class, since members are
// initialized in declaration order.
Connection::Connection(sqlite3* db, std::shared_ptr<FileState> file, Configuration configuration)
    : db_(db),
      file_(std::move(file)),
      configuration_(std::move(configuration)),
      generation_(file_->generation.load()),
      keepEpoch_(file_->keepEpoch.load()),
      owner_(std::this_thread::get_id()) {}

Connection::~Connection() {
  // Ends the transaction and frees the file's write mutex first; an engine inside a transaction
  // could not be parked.
  if (inWrite_)
    rollback();
  // The engine, its page cache and its prepared statements are kept for the next handle on the
  // file, unless the handle never opened, the files were deleted meanwhile or the process's state
  // was reset.
  if (keepEngine && valid() && !preparing && !inWrite_ && keepEpoch_ == file_->keepEpoch.load())
    file_->park(db_, configuration_.encryptionKey, std::move(statements_));
  else
    closeEngine(db_, statements_);
}

// No Statement borrowed from the cache may be alive here: its destructor would reset a statement
// that is already finalized.
void Connection::dropStatements() {
  for (auto& [sql, stmt] : statements_)
    sqlite3_finalize(stmt);
  statements_.clear();
}

SchemaPtr Connection::schema(const std::string& kind) const {
  auto s = configuration_.records()->find(kind);
  if (!s)
    throw Exception("IllegalArgumentException", "Unknown record kind " + kind);
  return s;
}

// Use from a wrong thread is a mistake in the calling code and throws a plain Exception; deleted
// files can happen to correct code and throw a DbException with an error code.
void Connection::check() const {
  if (!owningThread())
    throw Exception("IllegalStateException", "Database accessed from incorrect thread.");
  if (!valid())
    throw DbException(makeError(ErrorCode::invalidated, "The database files were deleted."));
}

void Connection::checkWrite() const {
  check();
  if (!inWrite_)
    throw Exception("IllegalStateException",
                    "Cannot modify managed objects outside of a write transaction.");
}

// sqlite3_errmsg speaks of the latest call on the engine, so its detailed text is used only when
// the engine's current code is still rc. Otherwise the general text for the code has to do.
Error Connection::engineError(int rc, const std::string& context) const {
  std::string message = context + ": " + sqlite3_errstr(rc);
  if (db_ && sqlite3_errcode(db_) == rc)
    message = context + ": " + sqlite3_errmsg(db_);
  ErrorCode code =
      (rc & 0xff) == SQLITE_CONSTRAINT ? ErrorCode::primaryKeyExists : engineErrorCode(rc);
  return makeError(code, message);
}

ErrorCode Connection::engineErrorCode(int rc) {
  // The low byte holds the primary code, extended detail lies above it: SQLITE_BUSY_SNAPSHOT is
  // 517, and 517 & 0xff is 5, SQLITE_BUSY. The switch so works whether or not extended codes are
  // turned on.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      return ErrorCode::wrongKeyOrNotADatabase;
    case SQLITE_CORRUPT:
      return ErrorCode::corrupt;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return ErrorCode::fileAccess;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ErrorCode::busy;
    case SQLITE_FULL:
      return ErrorCode::diskFull;
    case SQLITE_IOERR:
      return ErrorCode::io;
    default:
      return ErrorCode::failed;
  }
}

void Connection::fail(int rc, const std::string& context) const {
  throw DbException(engineError(rc, context));
}

// Lends the cached statement for exactly this SQL text, or prepares it. If the cached one is
// running, as in a nested use of the same query, the caller gets a second statement of its own. A
// statement that is bound but not yet stepped does not count as running, so the same SQL must not
// be asked for between a caller's bind and its first step.
Statement Connection::prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end() && !sqlite3_stmt_busy(it->second))
    return Statement(it->second, false);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK)
    fail(rc, "prepare");
  // Only the first statement for a text enters the cache; a second one would overwrite the running
  // one and lose it.
  if (it == statements_.end()) {
    statements_[sql] = stmt;
    return Statement(stmt, false);
  }
  return Statement(stmt, true);
}

void Connection::exec(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  // Freed unread, because engineError asks the engine for the text again.
  if (message)
    sqlite3_free(message);
  if (rc != SQLITE_OK)
    fail(rc, "exec");
}

// Parameters count from 1. Kinds without a column form of their own, such as arrays and objects,
// are bound as NULL here, so those values must go through storedForm first.
void Connection::bind(sqlite3_stmt* stmt, int index, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Absent:
    case Value::Kind::Null:
      sqlite3_bind_null(stmt, index);
      break;
    case Value::Kind::Bool:
      sqlite3_bind_int64(stmt, index, v.boolValue() ? 1 : 0);
      break;
    case Value::Kind::Int:
    case Value::Kind::UInt:
      sqlite3_bind_int64(stmt, index, v.longLongValue());
      break;
    case Value::Kind::Double:
      sqlite3_bind_double(stmt, index, v.doubleValue());
      break;
    case Value::Kind::String: {
      const auto* s = v.asString();
      // SQLITE_TRANSIENT makes SQLite take its own copy. Callers pass temporaries, such as the
      // result of storedForm, that are gone before the statement is stepped.
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      break;
    }
    case Value::Kind::Data: {
      const auto* d = v.asData();
      sqlite3_bind_blob(stmt, index, d->bytes(), static_cast<int>(d->size()), SQLITE_TRANSIENT);
      break;
    }
    case Value::Kind::Date:
      sqlite3_bind_double(stmt, index, v.asDate()->timeIntervalSince1970);
      break;
    default:
      sqlite3_bind_null(stmt, index);
      break;
  }
}

// The first value goes to parameter number first, the others to the ones after it.
void Connection::bindAll(sqlite3_stmt* stmt, const std::vector<Value>& values, int first) {
  for (size_t i = 0; i < values.size(); ++i)
    bind(stmt, first + static_cast<int>(i), values[i]);
}

namespace {

std::string jsonText(const Value& v) {
  auto text = Json::serialize(v);
  if (!text)
    throw DbException(makeError(ErrorCode::failed,
                                "A list value has no stored form: " + text.error().description()));
  return *text;
}

}  // namespace

// Gives the primary key to store for a linked record. A value that is no record is taken to be the
// key already. A record that this handle does not manage yet is written first through add, which
// updates all its columns if the key exists, so storing a link can change other tables. A record
// managed by another handle makes add throw.
Value Connection::linkKey(const FieldSchema& field, const Value& value) {
  auto state = std::dynamic_pointer_cast<ObjectState>(value.asObject());
  if (!state)
    return value;  // already a key
  auto target = schema(field.target);
  auto pk = target->primaryKeyIndex();
  if (!pk)
    throw Exception("IllegalArgumentException",
                    "Linked kind " + field.target + " has no primary key");
  if (!(state->managed && !state->deleted && state->connection.get() == this))
    add(state, UpdatePolicy::all);
  return state->values[*pk];
}

// Turns a field's value into what its column holds: numbers and texts as they are, dates as
// seconds since 1970, lists and embedded records as JSON text, links as keys. An absent value in a
// required integer field becomes 0, in an optional one NULL; an absent list becomes an empty JSON
// list either way. Link fields may write records on the way, so call this before preparing a
// statement that such a write could use too.
Value Connection::storedForm(const FieldSchema& f, const Value& v) {
  bool absent = v.isAbsent() || v.isNull();
  switch (f.type) {
    case FieldType::integer:
      if (absent)
        return f.optional ? Value() : Value(int64_t{0});
      return Value(v.longLongValue());
    case FieldType::boolean:
      if (absent)
        return f.optional ? Value() : Value(int64_t{0});
      return Value(int64_t{v.boolValue() ? 1 : 0});
    case FieldType::real:
      if (absent)
        return f.optional ? Value() : Value(0.0);
      return Value(v.doubleValue());
    case FieldType::string:
      if (absent)
        return f.optional ? Value() : Value(std::string());
      return v.isString() ? v : Value(v.stringValue());
    case FieldType::data:
      if (absent)
        return f.optional ? Value() : Value(Data());
      return v;
    case FieldType::date:
      if (absent)
        return f.optional ? Value() : Value(0.0);
      if (auto d = v.asDate())
        return Value(d->timeIntervalSince1970);
      return Value(v.doubleValue());
    case FieldType::list:
      return Value(jsonText(absent ? Value(Array{}) : v));
    case FieldType::embedded: {
      if (absent)
        return Value();
      // An embedded record has no row of its own; its fields are flattened into a dictionary and
      // live in the owner's column.
      if (auto state = std::dynamic_pointer_cast<ObjectState>(v.asObject()))
        return Value(jsonText(
            Value(db::Object(std::static_pointer_cast<ObjectState>(state)).toDictionary())));
      return Value(jsonText(v));
    }
    // Elements may be records or ready dictionaries, also mixed. A value that is no array is
    // stored as an empty list.
    case FieldType::embeddedList: {
      Array out;
      if (const auto* a = v.asArray()) {
        for (const auto& e : *a) {
          if (auto state = std::dynamic_pointer_cast<ObjectState>(e.asObject()))
            out.push_back(Value(db::Object(state).toDictionary()));
          else
            out.push_back(e);
        }
      }
      return Value(jsonText(Value(std::move(out))));
    }
    case FieldType::link:
      if (absent)
        return Value();
      return linkKey(f, v);
    // Each linked record is written if needed and replaced by its key: links to records with the
    // keys 7 and 9 are stored as a JSON array of 7 and 9, in list order.
    case FieldType::linkList: {
      Array keys;
      if (const auto* a = v.asArray())
        for (const auto& e : *a)
          keys.push_back(linkKey(f, e));
      return Value(jsonText(Value(std::move(keys))));
    }
  }
  return v;
}

// Binds straight from the value when its kind already fits the field, which saves a temporary. The
// result must equal that of storedForm followed by bind. An Int 5 in a real field does not fit,
// takes the long way and is bound as 5.0.
void Connection::bindField(sqlite3_stmt* stmt, int index, const FieldSchema& f, const Value& v) {
  switch (f.type) {
    case FieldType::integer:
      if (v.kind() == Value::Kind::Int) {
        sqlite3_bind_int64(stmt, index, v.longLongValue());
        return;
      }
      break;
    case FieldType::boolean:
      if (v.kind() == Value::Kind::Bool) {
        sqlite3_bind_int64(stmt, index, v.boolValue() ? 1 : 0);
        return;
      }
      break;
    case FieldType::real:
      if (v.kind() == Value::Kind::Double) {
        sqlite3_bind_double(stmt, index, v.doubleValue());
        return;
      }
      break;
    case FieldType::string:
      if (const auto* text = v.asString()) {
        sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
        return;
      }
      break;
    default:
      break;
  }
  bind(stmt, index, storedForm(f, v));
}

Value Connection::readColumn(sqlite3_stmt* stmt, int col, const FieldSchema& f) {
  return readValue(sqlite3_column_value(stmt, col), f);
}

namespace {

// The text is asked for before its length, because the first call may convert the value and so
// change the byte count. NULL gives an empty view. The view points into SQLite's memory and ends
// with the next step or reset of the statement.
std::string_view textOf(sqlite3_value* column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(column));
  return {text ? text : "", static_cast<size_t>(sqlite3_value_bytes(column))};
}

}  // namespace

// The column's value is read through its sqlite3_value: the connection is confined to one thread
// (its statements take no lock), and one look-up of the column serves every read of it.
Value Connection::readValue(sqlite3_value* column, const FieldSchema& f) {
  // A required number reads NULL as its zero anyway, so only the other columns ask for the type.
  if (!f.optional) {
    switch (f.type) {
      case FieldType::integer:
        return Value(static_cast<int64_t>(sqlite3_value_int64(column)));
      case FieldType::boolean:
        return Value(sqlite3_value_int64(column) != 0);
      case FieldType::real:
        return Value(sqlite3_value_double(column));
      default:
        break;
    }
  }
  int type = sqlite3_value_type(column);
  // A NULL in a required string, data or date column passes through to the reads below, where
  // SQLite gives an empty text, no bytes and 0.0.
  if (type == SQLITE_NULL) {
    switch (f.type) {
      case FieldType::list:
      case FieldType::embeddedList:
      case FieldType::linkList:
        return emptyListValue();
      default:
        if (f.optional || f.type == FieldType::embedded || f.type == FieldType::link)
          return Value();
    }
  }
  switch (f.type) {
    case FieldType::integer:
      return Value(static_cast<int64_t>(sqlite3_value_int64(column)));
    case FieldType::boolean:
      return Value(sqlite3_value_int64(column) != 0);
    case FieldType::real:
      return Value(sqlite3_value_double(column));
    case FieldType::date:
      return Value(Date(sqlite3_value_double(column)));
    case FieldType::string:
      return Value(std::string(textOf(column)));
    case FieldType::data: {
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_value_blob(column));
      int n = sqlite3_value_bytes(column);
      return Value(Data(std::vector<uint8_t>(bytes, bytes + n)));
    }
    // The column holds the key of the target record, whose type is not noted in the field, so the
    // storage class found in the column decides.
    case FieldType::link:
      if (type == SQLITE_INTEGER)
        return Value(static_cast<int64_t>(sqlite3_value_int64(column)));
      if (type == SQLITE_FLOAT)
        return Value(sqlite3_value_double(column));
      return Value(std::string(textOf(column)));
    case FieldType::list:
    case FieldType::embedded:
    case FieldType::embeddedList:
    case FieldType::linkList:
      return decodeText(f, textOf(column));
  }
  return Value();
}

namespace {

bool storedAsText(FieldType type) {
  return type == FieldType::list || type == FieldType::embedded ||
         type == FieldType::embeddedList || type == FieldType::linkList;
}

}  // namespace

// Tries the cheapest reading first: the empty list, then the plain forms, then the full JSON
// parser. Text that can't be parsed raises no error: an embedded field reads as absent, a list
// field as empty.
Value Connection::decodeText(const FieldSchema& f, std::string_view text) {
  if (text == "[]")
    return emptyListValue();
  if (auto plain = parsePlainStoredText(text))
    return *std::move(plain);
  auto parsed = Json::parse(text);
  if (!parsed)
    return f.type == FieldType::embedded ? Value() : emptyListValue();
  return *parsed;
}

namespace {

// The zeros by field type, for a required field and for an optional one.
struct FieldZeros {
  Value required[11];
  Value optional[11];
  FieldZeros() {
    const Value list = Value(Array());
    // Indexed by the number of the field type, so the order here must follow FieldType. A new type
    // needs an entry here, larger arrays and a higher loop bound.
    const Value byType[11] = {Value(int64_t{0}),
                              Value(false),
                              Value(0.0),
                              Value(std::string()),
                              Value(Data()),
                              Value(Date(0.0)),
                              list,
                              Value(),
                              list,
                              Value(),
                              list};
    for (size_t t = 0; t < 11; ++t) {
      required[t] = byType[t];
      const auto type = static_cast<FieldType>(t);
      const bool listType =
          type == FieldType::list || type == FieldType::embeddedList || type == FieldType::linkList;
      // An optional field's zero is the absent value, except for lists, which read as empty in
      // both cases.
      optional[t] = listType ? list : Value();
    }
  }
};

}  // namespace

// The table is made at first use and not freed, so the returned references hold for the rest of
// the process.
const Value& FieldValues::zeroOf(const FieldSchema& field) {
  static const FieldZeros* const zeros = new FieldZeros();
  const auto t = static_cast<size_t>(field.type);
  return field.optional ? zeros->optional[t] : zeros->required[t];
}

// The full form is copied by its vector. For the compact form, only the kept values and one byte
// per field are copied: a row of 12 fields with 3 kept makes room for 3 values and copies 12 bytes
// of slot numbers. The copy does not hold on to the source's block.
FieldValues::FieldValues(const FieldValues& other)
    : size_(other.size_),
      kept_(other.kept_),
      compact_(other.compact_),
      full_(other.full_),
      fields_(other.fields_) {
  if (!compact_ || other.slotCount_ == 0) {
    if (compact_)
      std::memcpy(slotOf_, other.slotOf_, size_);
    return;
  }
  // A copy holds its kept values on the heap, at their count.
  slots_ = static_cast<Value*>(::operator new(other.slotCount_ * sizeof(Value)));
  slotCapacity_ = other.slotCount_;
  // slotCount_ goes up after each value is made, so it counts only finished ones.
  for (; slotCount_ < other.slotCount_; ++slotCount_)
    new (slots_ + slotCount_) Value(other.slots_[slotCount_]);
  std::memcpy(slotOf_, other.slotOf_, size_);
}

// Takes the slots together with the block they lie in, because the block must be released once, by
// the new owner. The slot numbers are stored inside the object and have to be copied. The source
// is left as an empty row in the full form.
FieldValues::FieldValues(FieldValues&& other) noexcept
    : size_(other.size_),
      kept_(other.kept_),
      compact_(other.compact_),
      full_(std::move(other.full_)),
      fields_(other.fields_),
      slots_(std::exchange(other.slots_, nullptr)),
      slotCount_(std::exchange(other.slotCount_, 0)),
      slotCapacity_(std::exchange(other.slotCapacity_, 0)),
      slotBlock_(std::exchange(other.slotBlock_, nullptr)) {
  if (compact_)
    std::memcpy(slotOf_, other.slotOf_, size_);
  other.size_ = 0;
  other.kept_ = 0;
  other.compact_ = false;
}

FieldValues& FieldValues::operator=(const FieldValues& other) {
  if (this != &other) {
    // The copy is made before anything here changes, so if it throws, this row keeps its old
    // values.
    FieldValues copy(other);
    *this = std::move(copy);
  }
  return *this;
}

FieldValues& FieldValues::operator=(FieldValues&& other) noexcept {
  if (this == &other)
    return *this;
  // The old values go first, as the pointers to them are about to be overwritten. The test for
  // self-assignment above matters for this reason: it would destroy the very values to be taken.
  freeSlots();
  size_ = std::exchange(other.size_, 0);
  kept_ = std::exchange(other.kept_, 0);
  compact_ = std::exchange(other.compact_, false);
  full_ = std::move(other.full_);
  fields_ = other.fields_;
  slots_ = std::exchange(other.slots_, nullptr);
  slotCount_ = std::exchange(other.slotCount_, 0);
  slotCapacity_ = std::exchange(other.slotCapacity_, 0);
  slotBlock_ = std::exchange(other.slotBlock_, nullptr);
  if (compact_)
    std::memcpy(slotOf_, other.slotOf_, size_);
  return *this;
}

// Destroys the kept values and gives their room back to where it came from, the block or the heap.
// Room in a block is poisoned first, so that AddressSanitizer reports a late use; after release()
// this row may not touch the memory.
void FieldValues::freeSlots() noexcept {
  for (uint32_t i = 0; i < slotCount_; ++i)
    slots_[i].~Value();
  if (slotBlock_) {
    ASAN_POISON_MEMORY_REGION(slots_, slotCapacity_ * sizeof(Value));
    slotBlock_->release();
  } else if (slots_)
    ::operator delete(slots_);
  slots_ = nullptr;
  slotCount_ = 0;
  slotCapacity_ = 0;
  slotBlock_ = nullptr;
}

// Starts a compact row in which every field is zero until keep gives it a slot. The schema must
// not have more fields than slotOf_ has entries, which readRowInto makes sure of. If there is no
// block or it has no room, the slots go on the heap, and with nothing expected no memory is taken
// until growSlots needs it.
void FieldValues::beginCompact(const RecordSchema& schema,
                               size_t expectedSlots,
                               RecordBlock* block) {
  freeSlots();
  size_ = schema.fieldCount();
  kept_ = 0;
  compact_ = true;
  full_.clear();
  // A pointer into the schema, which must outlive this row.
  fields_ = &schema.fields();
  std::memset(slotOf_, kZero, size_);
  // In a block, room for every field is taken, and what the row leaves goes back at its end.
  if (block)
    if (void* room = block->allocate(size_ * sizeof(Value))) {
      slots_ = static_cast<Value*>(room);
      slotCapacity_ = static_cast<uint32_t>(size_);
      slotBlock_ = block;
      return;
    }
  if (expectedSlots) {
    slots_ = static_cast<Value*>(::operator new(expectedSlots * sizeof(Value)));
    slotCapacity_ = static_cast<uint32_t>(expectedSlots);
  }
}

// With 12 fields and 3 kept values, the room of 9 goes back to the block. Rows on the heap keep
// their spare room.
void FieldValues::endCompact() {
  if (!slotBlock_ || slotCapacity_ == slotCount_)
    return;
  slotBlock_->shrinkLast(slots_, slotCapacity_ * sizeof(Value), slotCount_ * sizeof(Value));
  slotCapacity_ = slotCount_;
}

// Capacity goes from 0 to 4, 8, 16 and so on, on the heap from then on, even if the old slots lay
// in a block.
void FieldValues::growSlots() {
  const uint32_t capacity = std::max<uint32_t>(4, slotCapacity_ * 2);
  auto* grown = static_cast<Value*>(::operator new(capacity * sizeof(Value)));
  const uint32_t count = slotCount_;
  for (uint32_t i = 0; i < count; ++i)
    new (grown + i) Value(std::move(slots_[i]));
  // Destroys the moved-from values and sets slotCount_, slotCapacity_ and slotBlock_ back, which
  // is why the count was saved and the members are set after this.
  freeSlots();
  slots_ = grown;
  slotCount_ = count;
  slotCapacity_ = capacity;
}

void FieldValues::expand() {
  if (!compact_)
    return;
  std::vector<Value> full;
  full.reserve(size_);
  for (size_t i = 0; i < size_; ++i)
    full.push_back((*this)[i]);
  // Cleared after the loop, which reads each field, zeros included, through the compact form.
  compact_ = false;
  full_ = std::move(full);
}

FieldValues Connection::readRow(sqlite3_stmt* stmt,
                                const RecordSchema& schema,
                                int first,
                                const FieldValues* previous,
                                WaitingTexts* waiting,
                                RepeatedTexts* repeated) {
  FieldValues values;
  readRowInto(values, stmt, schema, first, previous, waiting, repeated, nullptr);
  return values;
}

// Reads the fields from column first on, in schema order. previous must be a row of the same
// schema, as it is compared field by field. With 12 fields, a previous row that kept 6 makes this
// one compact (6 * 2 <= 12), one that kept 7 makes it full; without a previous row it is compact
// with room for 3. Given waiting, JSON texts are set aside undecoded, otherwise they are decoded
// at once.
void Connection::readRowInto(FieldValues& values,
                             sqlite3_stmt* stmt,
                             const RecordSchema& schema,
                             int first,
                             const FieldValues* previous,
                             WaitingTexts* waiting,
                             RepeatedTexts* repeated,
                             RecordBlock* block) {
  const auto& fields = schema.fields();
  // The compact form pays when many fields are zero: the row before tells (rows of one query are
  // alike).
  const bool compact = fields.size() <= FieldValues::kMaxCompactFields &&
                       (!previous || previous->keptCount() * 2 <= fields.size());
  std::vector<Value> full;
  // Counted in the full form too, so that a later row can go back to the compact form when zeros
  // become frequent again.
  size_t kept = 0;
  if (compact)
    values.beginCompact(schema, previous ? previous->keptCount() : fields.size() / 4, block);
  else
    full.reserve(fields.size());
  // A field whose column reads as the field's zero is not kept in the compact form.
  auto keep = [&](size_t i, auto&&... made) {
    ++kept;
    if (compact)
      values.keep(i, std::forward<decltype(made)>(made)...);
    else
      full.emplace_back(std::forward<decltype(made)>(made)...);
  };
  auto zero = [&](size_t i) {
    if (!compact)
      full.push_back(FieldValues::zeroOf(fields[i]));
  };
  // Each pass must call keep or zero exactly once: the full form finds a field by its position, so
  // a path that skipped one would shift the fields after it.
  for (size_t i = 0; i < fields.size(); ++i) {
    const int index = first + static_cast<int>(i);
    const auto& f = fields[i];
    // A required number reads NULL as its zero: its value is made in place from the column, as
    // readValue makes it, read by its type with one call.
    if (!f.optional) {
      if (f.type == FieldType::integer || f.type == FieldType::boolean) {
        const int64_t n = sqlite3_column_int64(stmt, index);
        if (n == 0)
          zero(i);
        else if (f.type == FieldType::integer)
          keep(i, n);
        else
          keep(i, true);
        continue;
      }
      if (f.type == FieldType::real) {
        const double d = sqlite3_column_double(stmt, index);
        // Compared by bits, since -0.0 == 0.0 holds: a stored -0.0 has its sign bit set and is
        // kept, instead of coming back as 0.0.
        if (std::bit_cast<uint64_t>(d) == 0)
          zero(i);
        else
          keep(i, d);
        continue;
      }
    }
    // The other columns are looked up once, their type, text and size read from the value.
    sqlite3_value* column = sqlite3_column_value(stmt, index);
    const int type = sqlite3_value_type(column);
    // An empty column reads as the field's zero, whatever the field.
    if (type == SQLITE_NULL) {
      zero(i);
      continue;
    }
    if (waiting && storedAsText(f.type) && type == SQLITE_TEXT) {
      const std::string_view stored = textOf(column);
      if (stored == "[]") {
        // For an embedded field the zero is the absent value, not an empty list, so this text has
        // to be kept.
        if (f.type == FieldType::embedded)
          keep(i, decodeText(f, stored));
        else
          zero(i);  // the empty list
        continue;
      }
      if (repeated) {
        // One memory per column, holding the last text met. For the texts A, A, A, B in four rows:
        // the first waits undecoded, the second is decoded, the third shares that value, and B
        // waits again. A text met once so costs no decoding until its record needs it.
        auto& seen = repeated->of(i);
        if (seen.met && seen.text.view() == stored) {
          if (!seen.decoded) {
            // Met for the second time: decoded now, and shared from here on.
            seen.value = decodeText(f, stored);
            seen.decoded = true;
          }
          keep(i, seen.value);
          continue;
        }
        // Texts differ mostly in length, which the comparison looks at first. The row's own
        // copy of the text is what the next rows compare with (set once the row is read).
        seen.met = true;
        seen.decoded = false;
        seen.value = Value();
      }
      if (waiting->empty())
        waiting->reserve(4);
      // Still a view of SQLite's memory, good only while the statement stands on this row; own()
      // below replaces it with a copy.
      waiting->emplace_back(i, WaitingText(stored));
      keep(i, Value());  // the text's value, once decoded
      continue;
    }
    if (f.type == FieldType::string) {
      const std::string_view text = textOf(column);
      // An empty text in an optional field is kept, because that field's zero is absent and the
      // two must stay distinct.
      if (text.empty() && !f.optional) {
        zero(i);
        continue;
      }
      // Texts that repeat from one row to the next (device names, time zones) share the
      // previous row's value instead of a new copy.
      if (previous) {
        const auto& last = (*previous)[i];
        if (const auto* lastText = last.asString(); lastText && *lastText == text) {
          keep(i, last);
          continue;
        }
      }
      keep(i, std::string(text));
      continue;
    }
    keep(i, readValue(column, f));
  }
  if (compact)
    values.endCompact();
  else
    values.assignRow(std::move(full), kept);
  // The texts left to decode are copied once the row's values took their room.
  if (waiting)
    for (auto& [i, text] : *waiting) {
      text.own(block);
      // Remembered after own(): a text taken before it would point into memory that the next step
      // replaces.
      if (repeated)
        repeated->of(i).text = text;
    }
}

// Copies the viewed bytes once; a second call finds bytes_ set and does nothing. An empty view
// needs no memory.
void WaitingText::own(RecordBlock* block) {
  if (bytes_ || view_.empty())
    return;
  // Memory left unfilled, because the copy on the next line writes all of it.
  std::shared_ptr<char[]> bytes =
      std::allocate_shared_for_overwrite<char[]>(RecordBlockAllocator<char>(block), view_.size());
  std::memcpy(bytes.get(), view_.data(), view_.size());
  view_ = std::string_view(bytes.get(), view_.size());
  bytes_ = std::move(bytes);
}

// The row id comes first, so field i is result column i + 1. makeState and add count on this.
std::string Connection::columnList(const RecordSchema& schema) {
  std::string out = "\"_id\"";
  for (const auto& f : schema.fields())
    out += ", " + quote(f.name);
  return out;
}

// Handles of this process queue up at the file's mutex instead of meeting each other as a busy
// database. IMMEDIATE takes SQLite's write lock at once, so another process that is writing shows
// up here and not in the middle of the changes.
void Connection::beginWrite() {
  check();
  if (inWrite_)
    throw Exception("IllegalStateException", "The database is already in a write transaction");
  writeLock_ = std::unique_lock<WriteMutex>(file_->writeMutex);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Let go before fail throws: the lock is a member and would otherwise stay held after the
    // exception.
    writeLock_.unlock();
    fail(rc, "begin write");
  }
  inWrite_ = true;
  changes_.clear();
}

void Connection::commit(bool notify) {
  if (!inWrite_)
    throw Exception("IllegalStateException", "Can't commit a non-existing write transaction");
  int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Made before the rollback, whose own call would replace the engine's message.
    auto error = engineError(rc, "commit");
    rollback();
    throw DbException(error);
  }
  inWrite_ = false;
  ++localVersion_;
  // Taken out of the member first, so the record of changes is empty while the observers' queries
  // run.
  auto changes = std::move(changes_);
  changes_.clear();
  // Told while the write mutex is still held, so no other handle on this state can commit in
  // between and the observers' snapshots move on in commit order.
  if (!changes.empty())
    notifyObservers(changes, notify);
  if (writeLock_.owns_lock())
    writeLock_.unlock();
}

void Connection::rollback() {
  if (!inWrite_)
    return;
  // The result is not needed: after some errors, such as a full disk, SQLite may have rolled back
  // by itself, and this then fails without effect.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  inWrite_ = false;
  // Counts as a change, because rows read inside the transaction may no longer be what the file
  // holds.
  ++localVersion_;
  changes_.clear();
  if (writeLock_.owns_lock())
    writeLock_.unlock();
}

// Notes a changed row for the observers. The entry for the kind is made even without a row id,
// which is enough to have its observers query again.
void Connection::touched(const std::string& kind, int64_t rowid) {
  ++localVersion_;
  if (preparing)
    return;
  auto& t = changes_[kind];
  if (rowid)
    t.modified.insert(rowid);
}

// Writes the record and ties the state to this handle. Under the error policy it inserts, and an
// existing key fails on the constraint. Under the others it looks the key up first: modified
// writes the columns that differ, all writes each column, and a missing row is inserted. A record
// this handle already manages is left alone.
void Connection::add(const std::shared_ptr<ObjectState>& state, UpdatePolicy policy) {
  checkWrite();
  const auto& schema = *state->schema;
  if (state->managed && !state->deleted) {
    if (state->connection.get() == this)
      return;
    throw Exception("IllegalArgumentException",
                    "Object is already managed by another database handle");
  }
  // A field whose text still waits holds an empty placeholder, which would be written in place of
  // its value.
  state->decodeAll();
  const auto& name = schema.name();
  auto pk = schema.primaryKeyIndex();
  // A plain insert binds the values as they are; the update paths compare stored forms.
  // (Linked records are written first, before the owner's statement is bound.)
  bool plainInsert = !pk || policy == UpdatePolicy::error;
  for (const auto& f : schema.fields())
    if (f.type == FieldType::link || f.type == FieldType::linkList)
      plainInsert = false;
  std::vector<Value> stored;
  if (!plainInsert) {
    stored.reserve(schema.fieldCount());
    // Done for all fields before any statement is prepared here: a link may add a record of the
    // same kind, which would use the same cached statements.
    for (size_t i = 0; i < schema.fieldCount(); ++i)
      stored.push_back(storedForm(schema.fieldAt(i), state->values[i]));
  }
  // Stays 0 when no row has the key, and then leads to the insert.
  int64_t existing = 0;
  std::vector<Value> existingValues;
  if (pk && policy != UpdatePolicy::error) {
    // The query is built once per kind (the statement itself is kept by the cache).
    const bool allColumns = policy == UpdatePolicy::modified;
    // The text for modified shares its map with loadByPrimaryKey. Whichever runs first builds it
    // for both, so the two must keep the same columns and the same condition.
    auto& sql = (allColumns ? selectByKeySql_ : idByKeySql_)[&schema];
    if (sql.empty())
      sql = (allColumns ? "SELECT " + columnList(schema) : std::string("SELECT \"_id\"")) +
            " FROM " + quote(name) + " WHERE " + quote(schema.fieldAt(*pk).name) + " = ?";
    auto s = prepare(sql);
    bind(s.get(), 1, stored[*pk]);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      existing = sqlite3_column_int64(s.get(), 0);
      if (policy == UpdatePolicy::modified)
        for (size_t i = 0; i < schema.fieldCount(); ++i) {
          const auto& f = schema.fieldAt(i);
          auto v = readColumn(s.get(), static_cast<int>(i) + 1, f);
          // Read back and put into stored form again, so like is compared with like: a list text
          // that differs from ours only in its spacing does not count as a change.
          existingValues.push_back(storedForm(f, v));
        }
    } else if (rc != SQLITE_DONE) {
      fail(rc, "find by primary key");
    }
  }

  if (existing) {
    std::vector<size_t> columns;
    // The policy has to be tested first, since existingValues is filled only for modified and
    // would be read out of bounds otherwise. The kind is compared as well, so a value that is
    // equal but of another kind is still written.
    for (size_t i = 0; i < schema.fieldCount(); ++i)
      if (policy == UpdatePolicy::all || !(existingValues[i] == stored[i]) ||
          existingValues[i].kind() != stored[i].kind())
        columns.push_back(i);
    // If nothing differs, no statement runs and observers hear of no change; the state still takes
    // over the row found.
    if (!columns.empty()) {
      std::string sql = "UPDATE " + quote(name) + " SET ";
      for (size_t k = 0; k < columns.size(); ++k)
        sql += (k ? ", " : "") + quote(schema.fieldAt(columns[k]).name) + " = ?";
      sql += " WHERE \"_id\" = ?";
      auto s = prepare(sql);
      for (size_t k = 0; k < columns.size(); ++k)
        bind(s.get(), static_cast<int>(k) + 1, stored[columns[k]]);
      // The id comes after the columns: with 2 columns to set, it is parameter 3.
      sqlite3_bind_int64(s.get(), static_cast<int>(columns.size()) + 1, existing);
      int rc = sqlite3_step(s.get());
      if (rc != SQLITE_DONE)
        fail(rc, "update " + name);
      touched(name, existing);
    }
    state->rowid = existing;
  } else {
    auto& sql = insertSql_[state->schema.get()];
    if (sql.empty()) {
      std::string params;
      sql = "INSERT INTO " + quote(name) + " (";
      for (size_t i = 0; i < schema.fieldCount(); ++i) {
        sql += (i ? ", " : "") + quote(schema.fieldAt(i).name);
        params += i ? ", ?" : "?";
      }
      sql += ") VALUES (" + params + ")";
    }
    auto s = prepare(sql);
    if (plainInsert) {
      for (size_t i = 0; i < schema.fieldCount(); ++i)
        bindField(s.get(), static_cast<int>(i) + 1, schema.fieldAt(i), state->values[i]);
    } else {
      bindAll(s.get(), stored);
    }
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) {
      if ((rc & 0xff) == SQLITE_CONSTRAINT && pk)
        throw DbException(makeError(ErrorCode::primaryKeyExists,
                                    "A " + name + " with primary key " +
                                        state->values[*pk].description() + " exists already"));
      fail(rc, "insert " + name);
    }
    // Read directly after the insert, because the next insert on this engine replaces it.
    state->rowid = sqlite3_last_insert_rowid(db_);
    ++localVersion_;
    if (!preparing)
      changes_[name];  // insertions show in the diff of ids
  }
  // Set only after the write went through, so a failed one does not leave the state marked as
  // managed. The state then shares ownership of this handle, which must itself be held by a
  // shared_ptr.
  state->managed = true;
  state->deleted = false;
  state->connection = shared_from_this();
}

// Writes one column of the record's row. The value held in the state is not changed here, that is
// left to the caller.
void Connection::update(ObjectState& state, size_t index, const Value& value) {
  checkWrite();
  const auto& schema = *state.schema;
  const auto& f = schema.fieldAt(index);
  // Before prepare, as a link may first write the record it points to.
  auto stored = storedForm(f, value);
  auto s = prepare("UPDATE " + quote(schema.name()) + " SET " + quote(f.name) +
                   " = ? WHERE \"_id\" = ?");
  bind(s.get(), 1, stored);
  sqlite3_bind_int64(s.get(), 2, state.rowid);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) {
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
      throw DbException(makeError(ErrorCode::primaryKeyExists, "Primary key exists already"));
    fail(rc, "update " + schema.name());
  }
  touched(schema.name(), state.rowid);
}

void Connection::remove(ObjectState& state) {
  checkWrite();
  auto s = prepare("DELETE FROM " + quote(state.schema->name()) + " WHERE \"_id\" = ?");
  sqlite3_bind_int64(s.get(), 1, state.rowid);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE)
    fail(rc, "delete " + state.schema->name());
  state.deleted = true;
  ++localVersion_;
  // The kind alone is noted: its observers query again, and the id now missing from their list
  // shows as a deletion.
  if (!preparing)
    changes_[state.schema->name()];
}

// The subquery becomes part of the SQL text, so it must give one column of ids and leave its
// values to bindings. States already loaded for these rows are not marked as deleted.
void Connection::removeWhere(const RecordSchema& schema,
                             const std::string& idSubquery,
                             const std::vector<Value>& bindings) {
  checkWrite();
  auto s =
      prepare("DELETE FROM " + quote(schema.name()) + " WHERE \"_id\" IN (" + idSubquery + ")");
  bindAll(s.get(), bindings);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE)
    fail(rc, "delete " + schema.name());
  ++localVersion_;
  if (!preparing)
    changes_[schema.name()];
}

// Sets the given fields, each named by its index in the schema, to the same values in all rows the
// subquery finds. The subquery runs twice, once for the ids and once within the update.
void Connection::updateWhere(const RecordSchema& schema,
                             const std::string& idSubquery,
                             const std::vector<Value>& bindings,
                             const std::vector<std::pair<size_t, Value>>& values) {
  checkWrite();
  if (values.empty())
    return;
  // The ids first, for the change report; the update then meets the same rows in this transaction.
  const auto rows = ids(idSubquery, bindings);
  if (rows.empty())
    return;
  std::string sql = "UPDATE " + quote(schema.name()) + " SET ";
  for (size_t i = 0; i < values.size(); ++i)
    sql += (i ? ", " : "") + quote(schema.fieldAt(values[i].first).name) + " = ?";
  sql += " WHERE \"_id\" IN (" + idSubquery + ")";
  auto s = prepare(sql);
  int index = 1;
  for (const auto& [field, value] : values)
    bind(s.get(), index++, storedForm(schema.fieldAt(field), value));
  // With two fields to set, they take parameters 1 and 2, and the subquery's own begin at 3. This
  // counts on plain question marks in the subquery, not numbered ones.
  bindAll(s.get(), bindings, index);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) {
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
      throw DbException(makeError(ErrorCode::primaryKeyExists, "Primary key exists already"));
    fail(rc, "update " + schema.name());
  }
  // Each matching row is reported as modified, even if it held the same values before.
  for (const int64_t row : rows)
    touched(schema.name(), row);
}

namespace {

// What std::allocate_shared takes for a record's state (the state and the shared count).
constexpr size_t kRecordStateBytes = sizeof(ObjectState) + 64;

}  // namespace

// Makes a managed state from the row the statement stands on: column 0 is the id, the fields
// follow in schema order. JSON texts are left waiting in the state until they are needed.
std::shared_ptr<ObjectState> Connection::makeState(const SchemaPtr& schema,
                                                   sqlite3_stmt* stmt,
                                                   const FieldValues* previous,
                                                   RepeatedTexts* repeated,
                                                   RecordBlocks* blocks) {
  // In a query's blocks, the record's state and then its kept values (room for each field).
  RecordBlock* block =
      blocks ? blocks->room(kRecordStateBytes + schema->fieldCount() * sizeof(Value)) : nullptr;
  auto state = block ? std::allocate_shared<ObjectState>(RecordBlockAllocator<ObjectState>(block))
                     : std::make_shared<ObjectState>();
  state->schema = schema;
  state->rowid = sqlite3_column_int64(stmt, 0);
  WaitingTexts waiting;
  readRowInto(state->values, stmt, *schema, 1, previous, &waiting, repeated, block);
  state->setWaiting(std::move(waiting));
  state->managed = true;
  state->connection = shared_from_this();
  return state;
}

std::shared_ptr<ObjectState> Connection::load(const SchemaPtr& schema, int64_t rowid) {
  auto s = prepare("SELECT " + columnList(*schema) + " FROM " + quote(schema->name()) +
                   " WHERE \"_id\" = ?");
  sqlite3_bind_int64(s.get(), 1, rowid);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW)
    return makeState(schema, s.get());
  if (rc != SQLITE_DONE)
    fail(rc, "read " + schema->name());
  return nullptr;
}

// The key goes through storedForm, so it is compared in the form in which it was written; a date,
// for example, is looked up by its seconds. Gives null when no row has the key, and throws when
// the kind has no primary key.
std::shared_ptr<ObjectState> Connection::loadByPrimaryKey(const SchemaPtr& schema,
                                                          const Value& key) {
  auto pk = schema->primaryKeyIndex();
  if (!pk)
    throw Exception("IllegalArgumentException", schema->name() + " has no primary key");
  auto& sql = selectByKeySql_[schema.get()];
  if (sql.empty())
    sql = "SELECT " + columnList(*schema) + " FROM " + quote(schema->name()) + " WHERE " +
          quote(schema->fieldAt(*pk).name) + " = ?";
  auto s = prepare(sql);
  bind(s.get(), 1, storedForm(schema->fieldAt(*pk), key));
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW)
    return makeState(schema, s.get());
  if (rc != SQLITE_DONE)
    fail(rc, "read " + schema->name());
  return nullptr;
}

// Any outcome but a row gives false, a failed read included.
bool Connection::exists(const RecordSchema& schema, int64_t rowid) {
  auto s = prepare("SELECT 1 FROM " + quote(schema.name()) + " WHERE \"_id\" = ?");
  sqlite3_bind_int64(s.get(), 1, rowid);
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

// Keeps the order of the query, since observers take the positions in this list as their indexes.
// An error midway throws, so a partial list is not returned.
std::vector<int64_t> Connection::ids(const std::string& sql, const std::vector<Value>& bindings) {
  auto s = prepare(sql);
  bindAll(s.get(), bindings);
  std::vector<int64_t> out;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
    out.push_back(sqlite3_column_int64(s.get(), 0));
  if (rc != SQLITE_DONE)
    fail(rc, "query");
  return out;
}

std::pair<uint64_t, int64_t> Connection::version() {
  auto s = prepare("PRAGMA data_version");
  int64_t dataVersion = -1;
  if (sqlite3_step(s.get()) == SQLITE_ROW)
    dataVersion = sqlite3_column_int64(s.get(), 0);
  return {localVersion_, dataVersion};
}

// Runs each affected observer's query again on the committing thread, compares the ids with its
// last snapshot and posts the difference to its queue.
void Connection::notifyObservers(const std::map<std::string, TableChanges>& changes, bool deliver) {
  std::vector<std::shared_ptr<Observer>> observers;
  {
    // Copied under the mutex and used without it, so the queries don't block other users of the
    // file's state.
    std::lock_guard lock(file_->mutex);
    observers = file_->observers;
  }
  for (const auto& obs : observers) {
    auto it = changes.find(obs->schema->name());
    if (it == changes.end() || !obs->active)
      continue;
    // Guards the snapshot. The file's mutex may be taken inside this one, as the error path does,
    // so the reverse order elsewhere could deadlock.
    std::lock_guard lock(obs->mutex);
    CollectionChange change;
    try {
      auto now = ids(obs->sql, obs->bindings);
      change = CollectionChange::between(obs->snapshot, now, it->second.modified);
      obs->snapshot = std::move(now);
    } catch (const DbException& e) {
      change = CollectionChange{};
      change.kind = CollectionChange::Kind::error;
      change.error = e.error();
      std::lock_guard fileLock(file_->mutex);
      std::erase(file_->observers, obs);  // an observer hears of one error, then nothing more
    }
    // A silent write moves the observers on without telling them.
    if (!deliver && change.kind != CollectionChange::Kind::error)
      continue;
    // The write touched the kind, but no row that this observer's query returns.
    if (change.kind == CollectionChange::Kind::update && change.deletions.empty() &&
        change.insertions.empty() && change.modifications.empty())
      continue;
    // The block shares ownership of the observer, which keeps it alive until the block has run. It
    // may have been stopped in the meantime, so active is tested again there.
    obs->queue->async([obs, change] {
      if (obs->active)
        obs->callback(change);
    });
  }
}

}  // namespace platform::db::detail

namespace platform::db {

// Compares two id lists, each without duplicates. Deletions and modifications are positions in the
// old list, insertions positions in the new one. From 1,2,3,4 to 3,1,2,5 with 2 modified: 1 and 2
// stay, 3 moves, 4 is gone and 5 is new. This gives the deletions 2 and 3, the insertions 0 and 3,
// and the modification 1.
CollectionChange CollectionChange::between(const std::vector<int64_t>& before,
                                           const std::vector<int64_t>& after,
                                           const std::set<int64_t>& modified) {
  CollectionChange c;
  c.kind = CollectionChange::Kind::update;
  std::unordered_map<int64_t, size_t> oldIndex;
  oldIndex.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i)
    oldIndex[before[i]] = i;
  std::unordered_set<int64_t> afterSet(after.begin(), after.end());

  // Ids kept in both lists, in the new order, mapped to their old positions; those on a longest
  // increasing run stayed in place, the others moved.
  std::vector<size_t> keptOld;
  std::vector<size_t> keptNew;
  for (size_t j = 0; j < after.size(); ++j) {
    auto it = oldIndex.find(after[j]);
    if (it != oldIndex.end()) {
      keptOld.push_back(it->second);
      keptNew.push_back(j);
    } else {
      c.insertions.push_back(j);
    }
  }
  // tails[n] is where the increasing run of length n + 1 with the smallest end stops, and parent
  // links each entry to the one before it in its run. In the example keptOld is 2,0,1 and tails
  // goes from [0] to [1] to [1,2]. The old positions at tails rise, which the binary search needs.
  std::vector<size_t> tails;  // indexes into keptOld
  std::vector<long> parent(keptOld.size(), -1);
  for (size_t k = 0; k < keptOld.size(); ++k) {
    auto pos = std::lower_bound(tails.begin(), tails.end(), keptOld[k],
                                [&](size_t t, size_t v) { return keptOld[t] < v; });
    if (pos != tails.begin())
      parent[k] = static_cast<long>(*(pos - 1));
    if (pos == tails.end())
      tails.push_back(k);
    else
      *pos = k;
  }
  std::vector<bool> stays(keptOld.size(), false);
  // Walks the longest run backwards from its end until the parent is -1. In the example this marks
  // entries 2 and 1, the ids 2 and 1.
  for (long k = tails.empty() ? -1 : static_cast<long>(tails.back()); k >= 0; k = parent[k])
    stays[static_cast<size_t>(k)] = true;

  std::vector<bool> deleted(before.size(), false);
  for (size_t i = 0; i < before.size(); ++i)
    if (!afterSet.count(before[i]))
      deleted[i] = true;
  for (size_t k = 0; k < keptOld.size(); ++k) {
    // A move is told as a deletion at the old place and an insertion at the new one. A row both
    // moved and modified is therefore not listed among the modifications.
    if (!stays[k]) {
      deleted[keptOld[k]] = true;
      c.insertions.push_back(keptNew[k]);
    } else if (modified.count(before[keptOld[k]])) {
      c.modifications.push_back(keptOld[k]);
    }
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (deleted[i])
      c.deletions.push_back(i);
  // New ids were noted first and moved ones after them, in the example 3 and then 0, so the
  // positions need sorting.
  std::sort(c.insertions.begin(), c.insertions.end());
  std::sort(c.modifications.begin(), c.modifications.end());
  return c;
}

}  // namespace platform::db
