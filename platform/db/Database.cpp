#include "platform/db/Database.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "platform/db/Connection.h"
#include "platform/db/Migration.h"
#include "platform/db/SchemaStore.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Crypto.h"

namespace platform::db {

using detail::Connection;

namespace {

std::string canonicalPath(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

// Handles alive on this thread, by file path.
std::unordered_map<std::string, std::weak_ptr<Database>>& threadHandles() {
  thread_local std::unordered_map<std::string, std::weak_ptr<Database>> handles;
  return handles;
}

// A lock held by another connection (a checkpoint, a writer of another process) is waited for in
// steps of kBusyStep on the platform clock, kBusyTimeout in all; then the statement fails with
// SQLITE_BUSY (ErrorCode::busy).
constexpr Duration kBusyTimeout = std::chrono::seconds(5);
constexpr Duration kBusyStep = std::chrono::milliseconds(10);

// The engine calls this on the thread of the statement that met the lock; `attempts` is 0 at the
// first call for that lock.
int waitWhileBusy(void*, int attempts) {
  thread_local MonotonicTime waitStart{};
  const MonotonicTime now = Clock::monotonicNow();
  if (attempts == 0)
    waitStart = now;
  const Duration waited = now - waitStart;
  if (waited >= kBusyTimeout)
    return 0;
  // Main-queue work must not run here: it could open this file again while this connection is
  // being set up under the file's lock.
  MainQueueWorkHeld held;
  Clock::sleepFor(std::min(kBusyStep, kBusyTimeout - waited));
  return 1;
}

Result<sqlite3*> openEngine(const std::string& path, const Configuration& configuration) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return fail(makeError(ErrorCode::fileAccess, "Cannot open " + path + ": " + message));
  }
  sqlite3_busy_handler(db, waitWhileBusy, nullptr);
  if (configuration.encryptionKey) {
    // The key goes in as 32 bytes of raw key material, so no key derivation runs at open: a key
    // whose 64 bytes are hexadecimal digits (the app's keys) is those 64 digits; any other key is
    // the hex of its SHA-256.
    std::string digits = configuration.encryptionKey->toString();
    bool hexDigits = std::all_of(digits.begin(), digits.end(),
                                 [](unsigned char ch) { return std::isxdigit(ch) != 0; });
    if (!hexDigits)
      digits = Crypto::sha256(*configuration.encryptionKey).hex();
    std::string pragma = "PRAGMA key = \"x'" + digits + "'\"";
    std::fill(digits.begin(), digits.end(), '\0');
    rc = sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    std::fill(pragma.begin(), pragma.end(), '\0');
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      return fail(makeError(ErrorCode::failed, "The encryption key was refused"));
    }
  }
  // The first read shows a wrong key or a file that is no database.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  // With the write-ahead log, NORMAL keeps every commit across a crash of the app.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // Every page read is decrypted and checked: a handle keeps up to 16 MiB of pages (years of
  // readings) so that reading them again costs no decryption while the file is unchanged.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return fail(makeError(Connection::engineErrorCode(rc), "Cannot read " + path + ": " + message));
  }
  return db;
}

}  // namespace

Database::Database(Token, std::shared_ptr<Connection> connection, Configuration configuration)
    : connection_(std::move(connection)), configuration_(std::move(configuration)) {}

Database::~Database() = default;

Result<std::shared_ptr<Database>> Database::open(const Configuration& configuration) {
  if (configuration.encryptionKey && configuration.encryptionKey->size() != 64)
    return fail(makeError(ErrorCode::failed, "An encryption key must be 64 bytes"));
  auto path = canonicalPath(configuration.fileURL);
  auto& handles = threadHandles();
  if (auto it = handles.find(path); it != handles.end()) {
    if (auto db = it->second.lock()) {
      const auto& c = db->configuration_;
      if (db->isValid() && c.encryptionKey == configuration.encryptionKey &&
          c.schemaVersion == configuration.schemaVersion && c.records() == configuration.records())
        return db;
    }
  }

  auto file = detail::fileState(path);
  // Connections to one file are set up one at a time (the journal mode is set at the first).
  std::unique_lock writeLock(file->writeMutex);
  // A file that is not there (removed by someone else since it was prepared) starts afresh.
  std::error_code missing;
  const bool fresh = !std::filesystem::exists(path, missing);
  if (fresh)
    file->closeIdle();
  detail::IdleEngine kept =
      fresh ? detail::IdleEngine{} : file->takeIdle(configuration.encryptionKey);
  Result<sqlite3*> engine = kept.db;
  if (!*engine)
    engine = openEngine(path, configuration);
  if (!engine)
    return fail(engine.error());
  auto connection = std::make_shared<Connection>(*engine, file, configuration);
  connection->adoptStatements(std::move(kept.statements));

  const auto fingerprint = configuration.records()->fingerprint();
  bool needsPreparation;
  {
    std::lock_guard lock(file->mutex);
    needsPreparation =
        fresh || !file->prepared || file->preparedVersion != configuration.schemaVersion ||
        !file->preparedSchema ||
        (file->preparedSchema != fingerprint && *file->preparedSchema != *fingerprint);
  }
  if (needsPreparation) {
    // Set-up may change the tables: it starts with no statement prepared before.
    connection->dropStatements();
    auto prepared = detail::prepareSchema(*connection, configuration);
    if (!prepared)
      return fail(prepared.error());
    std::lock_guard lock(file->mutex);
    file->prepared = true;
    file->preparedVersion = configuration.schemaVersion;
    file->preparedSchema = fingerprint;
  }

  writeLock.unlock();
  connection->keepEngine = true;
  auto db = std::make_shared<Database>(Token{}, connection, configuration);
  handles[path] = db;
  return db;
}

void Database::asyncOpen(Configuration configuration,
                         OpenCallback callback,
                         std::shared_ptr<DispatchQueue> callbackQueue) {
  static auto* worker =
      new std::shared_ptr<DispatchQueue>(DispatchQueue::create("platform.db.open"));
  if (!callbackQueue)
    callbackQueue = DispatchQueue::main();
  (*worker)->async([configuration = std::move(configuration), callback = std::move(callback),
                    callbackQueue]() mutable {
    auto first = open(configuration);
    Error error = first ? Error() : first.error();
    bool ok = first.has_value();
    first = Result<std::shared_ptr<Database>>();  // this thread's handle is not kept
    callbackQueue->async(
        [configuration = std::move(configuration), callback = std::move(callback), ok, error]() {
          if (!ok) {
            callback(fail(error));
            return;
          }
          callback(open(configuration));
        });
  });
}

Result<bool> Database::deleteFiles(const Configuration& configuration) {
  auto path = canonicalPath(configuration.fileURL);
  auto file = detail::fileState(path);
  std::vector<std::shared_ptr<detail::Observer>> observers;
  {
    std::lock_guard writeLock(file->writeMutex);
    std::lock_guard lock(file->mutex);
    ++file->generation;
    file->prepared = false;
    file->preparedSchema.reset();
    observers.swap(file->observers);
  }
  file->closeIdle();
  // The observers of the file hear once that it is gone, then nothing more.
  for (auto& obs : observers) {
    CollectionChange change;
    change.kind = CollectionChange::Kind::error;
    change.error = makeError(ErrorCode::invalidated, "The database files were deleted.");
    obs->queue->async([obs, change] {
      if (obs->active)
        obs->callback(change);
    });
  }
  bool deleted = false;
  std::error_code firstError;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    bool removed = std::filesystem::remove(path + suffix, ec);
    if (ec && !firstError)
      firstError = ec;
    if (*suffix == '\0')
      deleted = removed;
  }
  if (firstError)
    return fail(
        makeError(ErrorCode::fileAccess, "Cannot delete " + path + ": " + firstError.message()));
  return deleted;
}

const Configuration& Database::configuration() const {
  return configuration_;
}

bool Database::isValid() const {
  return connection_->valid();
}

std::pair<uint64_t, int64_t> Database::version() {
  connection_->check();
  return connection_->version();
}

detail::Connection& Database::connection() const {
  return *connection_;
}

Result<void> Database::beginWrite() {
  try {
    connection_->beginWrite();
  } catch (const DbException& e) {
    return fail(e.error());
  }
  return {};
}

Result<void> Database::commitWrite(bool notify) {
  try {
    connection_->commit(notify);
  } catch (const DbException& e) {
    return fail(e.error());
  }
  return {};
}

void Database::cancelWrite() {
  connection_->rollback();
}

bool Database::isInWriteTransaction() const {
  return connection_->inWrite();
}

Result<void> Database::write(const std::function<void()>& block, bool notify) {
  if (auto begun = beginWrite(); !begun)
    return begun;
  try {
    block();
  } catch (const DbException& e) {
    cancelWrite();
    return fail(e.error());
  } catch (...) {
    cancelWrite();
    throw;
  }
  if (!connection_->inWrite())
    return {};  // the block committed or cancelled itself
  return commitWrite(notify);
}

void Database::add(Object& object, UpdatePolicy policy) {
  connection_->add(object.state_, policy);
}

void Database::remove(const Object& object) {
  connection_->checkWrite();
  if (!object.state_->managed || object.state_->deleted)
    throw Exception("IllegalArgumentException",
                    "Can only delete an object from the database it belongs to.");
  connection_->remove(*object.state_);
}

void Database::remove(const ResultsBase& results) {
  std::vector<Value> bindings;
  auto sql = results.idQuery(bindings);
  connection_->removeWhere(results.schema(), sql, bindings);
}

void Database::setValues(const ResultsBase& results,
                         const std::vector<std::pair<std::string, Value>>& values) {
  connection_->checkWrite();
  const auto& schema = results.schema();
  const auto pk = schema.primaryKeyIndex();
  std::vector<std::pair<size_t, Value>> fields;
  fields.reserve(values.size());
  for (const auto& [name, value] : values) {
    const auto index = schema.fieldIndex(name);
    if (!index)
      throw Exception("IllegalArgumentException", "No field " + name + " in " + schema.name());
    const auto type = schema.fieldAt(*index).type;
    if (type == FieldType::link || type == FieldType::linkList || (pk && *pk == *index))
      throw Exception("IllegalArgumentException",
                      "Field " + name + " of " + schema.name() + " cannot be set on a list");
    fields.emplace_back(*index, value);
  }
  std::vector<Value> bindings;
  auto sql = results.idQuery(bindings);
  connection_->updateWhere(schema, sql, bindings, fields);
}

void Database::removeAll(const std::string& kind) {
  remove(objects(kind));
}

Results<Object> Database::objects(const std::string& kind) {
  connection_->check();
  return Results<Object>(ResultsBase(shared_from_this(), connection_->schema(kind)));
}

std::optional<Object> Database::object(const std::string& kind, const Value& primaryKey) {
  connection_->check();
  auto state = connection_->loadByPrimaryKey(connection_->schema(kind), primaryKey);
  if (!state)
    return std::nullopt;
  return Object(state);
}

std::vector<std::string> Database::storedKinds() {
  connection_->check();
  auto s = connection_->prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name "
      "NOT LIKE '\\_\\_%' ESCAPE '\\' ORDER BY name");
  std::vector<std::string> out;
  while (sqlite3_step(s.get()) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
  return out;
}

void Database::refresh() {
  connection_->check();
}

}  // namespace platform::db
