// The object database against raw prepared statements on the same engine, on encrypted files of
// the same layout: inserting 100,000 blood-pressure-shaped readings in one transaction, and
// querying the newest 30 days among them (every field of every matching reading is read).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/foundation/Files.h"

namespace db_bench {

namespace db = platform::db;
using platform::Value;

namespace {

// Four benchmarks run one generated data set through two paths that must stay in step. reading()
// makes a row from its index; layerInsert and rawInsert store the same rows, and layerQuery and
// rawQuery add up the same fields, so the two "sum" counters can be compared to see that both
// paths did the same work. A new or moved field has to change in Fields, schema(), Reading,
// reading(), both inserts, both queries and the raw SQL together. The benchmarks share the
// temporary folder but use a file name each.
constexpr int64_t kCount = 100000;
constexpr int64_t kFirst = 1700000000000;  // milliseconds
// Must stay above zero: startDate is the primary key, and equal values would collide. At this step
// 288 readings fall in a day.
constexpr int64_t kStep = 300000;          // a reading every 5 minutes: about 347 days
constexpr int64_t kDay = 86400000;
// Both paths use these 64 hexadecimal digits. configuration() hands over the characters, while
// rawOpen puts them in a blob literal, x'...', where two digits make one byte, so the length must
// stay even.
const std::string kKeyDigits(64, 'a');

// Positions of the fields in a db::Object, as used by set, integer, string and boolean. They must
// follow the order of the .field calls in schema(): systolic is 2 because it is the third field
// declared there. The raw SELECT lists its columns in the same order, and count, standing last,
// comes to 21.
struct Fields {
  enum : size_t {
    startDate,
    endDate,
    systolic,
    diastolic,
    pulse,
    irregularHB,
    bodyMovement,
    errorCode,
    errorCodeNightMode,
    measurementLocalDate,
    timeZone,
    deviceLocalName,
    deviceModel,
    deviceSerialId,
    userNumberInDevice,
    isHistoricData,
    isHealthAppSynced,
    deleteFlag,
    notes,
    updatedTimestamp,
    syncTimestamp,
    count
  };
};

// Built on first use and then shared by the registry in configuration() and the objects in
// layerInsert. Key and index mirror the raw table's unique index on startDate and plain index on
// measurementLocalDate, so the 30-day filter has an index on both sides.
const db::SchemaPtr& schema() {
  static const db::SchemaPtr s =
      db::makeSchema(db::RecordSchema("BloodPressure")
                         .field("startDate", db::FieldType::integer)
                         .field("endDate", db::FieldType::integer)
                         .field("systolic", db::FieldType::integer)
                         .field("diastolic", db::FieldType::integer)
                         .field("pulse", db::FieldType::integer)
                         .field("irregularHB", db::FieldType::integer)
                         .field("bodyMovement", db::FieldType::integer)
                         .field("errorCode", db::FieldType::integer)
                         .field("errorCodeNightMode", db::FieldType::integer)
                         .field("measurementLocalDate", db::FieldType::integer)
                         .field("timeZone", db::FieldType::string)
                         .field("deviceLocalName", db::FieldType::string)
                         .field("deviceModel", db::FieldType::string)
                         .field("deviceSerialId", db::FieldType::string)
                         .field("userNumberInDevice", db::FieldType::integer)
                         .field("isHistoricData", db::FieldType::boolean)
                         .field("isHealthAppSynced", db::FieldType::boolean)
                         .field("deleteFlag", db::FieldType::integer)
                         .field("notes", db::FieldType::string)
                         .field("updatedTimestamp", db::FieldType::integer)
                         .field("syncTimestamp", db::FieldType::integer)
                         .primaryKey("startDate")
                         .index("measurementLocalDate"));
  return s;
}

// One row in plain form, the source of both inserts and the target of rawQuery. reading() fills it
// by position, so two int64_t members swapped here would still compile and put values under the
// wrong names.
struct Reading {
  int64_t startDate, endDate, systolic, diastolic, pulse, irregularHB, bodyMovement, errorCode,
      errorCodeNightMode, measurementLocalDate;
  std::string timeZone, deviceLocalName, deviceModel, deviceSerialId;
  int64_t userNumberInDevice;
  bool isHistoricData, isHealthAppSynced;
  int64_t deleteFlag;
  std::string notes;
  int64_t updatedTimestamp, syncTimestamp;
};

// Depends on nothing but i, so both paths and repeated runs get the same rows. Row 45 starts
// 13,500,000 ms after kFirst and has systolic 115, diastolic 75, pulse 75 and irregularHB 0, since
// 45 % 7 is 3. The local date lies 3,600,000 ms after the start, the same hour that the time zone
// text gives as 3600 seconds.
Reading reading(int64_t i) {
  int64_t start = kFirst + i * kStep;
  return Reading{start,
                 start + 40000,
                 110 + i % 40,
                 70 + i % 20,
                 60 + i % 30,
                 i % 7 == 0,
                 0,
                 0,
                 0,
                 start + 3600000,
                 "3600",
                 "cuff-1234",
                 "Cuff M7",
                 "SN0001",
                 1,
                 false,
                 false,
                 0,
                 "",
                 start,
                 0};
}

// The static keeps later calls in the directory made by the first, so a file written through one
// open is found by the next.
std::filesystem::path folder() {
  static const auto f = platform::files::makeTemporaryDirectory("db-bench");
  return f;
}

db::Configuration configuration(const std::string& name) {
  db::Configuration c;
  c.fileURL = folder() / name;
  c.encryptionKey = platform::Data::fromString(kKeyDigits);
  c.schemaVersion = 1;
  auto registry = std::make_shared<db::Registry>();
  registry->add(schema());
  c.registry = registry;
  return c;
}

// The log and journal files go with the main file, because a leftover "-wal" belongs to the old
// database and must not meet a new one. std::filesystem::remove returns false for a file that does
// not exist, so a first run passes through.
void removeFiles(const std::filesystem::path& p) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(p.string() + suffix);
}

// ---- the object layer

void layerInsert(db::Database& database) {
  // One write call around the loop puts all 100,000 objects in one transaction, as BEGIN and
  // COMMIT do in rawInsert. A write per object would mostly time the commits.
  auto written = database.write([&] {
    for (int64_t i = 0; i < kCount; ++i) {
      // Generated inside the timed part, as in rawInsert, so the cost of making the rows weighs on
      // both figures alike.
      auto r = reading(i);
      db::Object o(schema());
      o.set(Fields::startDate, r.startDate);
      o.set(Fields::endDate, r.endDate);
      o.set(Fields::systolic, r.systolic);
      o.set(Fields::diastolic, r.diastolic);
      o.set(Fields::pulse, r.pulse);
      // An integer field holding 0 or 1, unlike the two flags further down, which are bool in
      // Reading and FieldType::boolean in the schema.
      o.set(Fields::irregularHB, r.irregularHB);
      o.set(Fields::bodyMovement, r.bodyMovement);
      o.set(Fields::errorCode, r.errorCode);
      o.set(Fields::errorCodeNightMode, r.errorCodeNightMode);
      o.set(Fields::measurementLocalDate, r.measurementLocalDate);
      o.set(Fields::timeZone, r.timeZone);
      o.set(Fields::deviceLocalName, r.deviceLocalName);
      o.set(Fields::deviceModel, r.deviceModel);
      o.set(Fields::deviceSerialId, r.deviceSerialId);
      o.set(Fields::userNumberInDevice, r.userNumberInDevice);
      o.set(Fields::isHistoricData, r.isHistoricData);
      o.set(Fields::isHealthAppSynced, r.isHealthAppSynced);
      o.set(Fields::deleteFlag, r.deleteFlag);
      o.set(Fields::notes, r.notes);
      o.set(Fields::updatedTimestamp, r.updatedTimestamp);
      o.set(Fields::syncTimestamp, r.syncTimestamp);
      database.add(o);
    }
  });
  // A failed write comes back as a value; throwing keeps a time from being reported for rows that
  // were not stored.
  if (!written)
    throw std::runtime_error(written.error().description());
}

void BM_ObjectLayerInsert(benchmark::State& state) {
  auto c = configuration("layer-insert.sqlite");
  for (auto _ : state) {
    // The timer stands still while the old file is deleted and a new one opened. Each pass needs
    // the deletion: the rows are the same every time, so their startDate keys would already be in
    // the file.
    state.PauseTiming();
    (void)db::Database::deleteFiles(c);
    auto database = *db::Database::open(c);
    state.ResumeTiming();
    layerInsert(*database);
  }
}

// Filters, sorts newest first and reads the 21 fields of each object through the typed getters.
// Strings count by their size and flags as 0 or 1, as in rawQuery; a term added to one sum must be
// added to the other.
int64_t layerQuery(db::Database& database, int64_t since) {
  // Four time values of about 1.7e12 per row dominate the sum: 8,641 rows come to about 6e16, far
  // below the int64_t limit of about 9.2e18.
  int64_t sum = 0;
  auto results = database.objects("BloodPressure")
                     .filter(db::field("measurementLocalDate") >= since)
                     .sorted("measurementLocalDate", false);
  for (auto o : results) {
    sum += o.integer(Fields::systolic) + o.integer(Fields::diastolic) + o.integer(Fields::pulse) +
           o.integer(Fields::startDate) + o.integer(Fields::endDate) +
           o.integer(Fields::irregularHB) + o.integer(Fields::bodyMovement) +
           o.integer(Fields::errorCode) + o.integer(Fields::errorCodeNightMode) +
           o.integer(Fields::measurementLocalDate) +
           static_cast<int64_t>(
               o.string(Fields::timeZone).size() + o.string(Fields::deviceLocalName).size() +
               o.string(Fields::deviceModel).size() + o.string(Fields::deviceSerialId).size() +
               o.string(Fields::notes).size()) +
           o.integer(Fields::userNumberInDevice) + o.boolean(Fields::isHistoricData) +
           o.boolean(Fields::isHealthAppSynced) + o.integer(Fields::deleteFlag) +
           o.integer(Fields::updatedTimestamp) + o.integer(Fields::syncTimestamp);
  }
  return sum;
}

// Counts back from the last row, not from the clock, so the same rows match on any day. The last
// local date is 1,730,003,300,000 and the bound 1,727,411,300,000, which is exactly the local date
// of row 91,359. As the filters use >=, rows 91,359 to 99,999 match: 8,641, one more than 30 *
// 288.
int64_t newestSince() {
  return reading(kCount - 1).measurementLocalDate - 30 * kDay;
}

// Each timed pass builds the filter and the sort anew, while the raw benchmark steps a statement
// prepared before its loop, so this figure includes the cost of setting up the query.
void BM_ObjectLayerQuery30Days(benchmark::State& state) {
  auto c = configuration("layer-query.sqlite");
  (void)db::Database::deleteFiles(c);
  {
    auto writer = *db::Database::open(c);
    layerInsert(*writer);
  }  // closed, as the raw file is, so both are read from a checkpointed file
  auto database = *db::Database::open(c);
  int64_t sum = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(sum = layerQuery(*database, newestSince()));
  state.counters["sum"] = static_cast<double>(sum);
  // Counted by a further query after the loop, when the timer has stopped.
  state.counters["rows"] =
      static_cast<double>(database->objects("BloodPressure")
                              .filter(db::field("measurementLocalDate") >= newestSince())
                              .count());
}

// ---- raw prepared statements

sqlite3* rawOpen(const std::filesystem::path& path) {
  sqlite3* handle = nullptr;
  // SQLITE_OPEN_NOMUTEX leaves out the connection's own lock, so a handle must not be used by two
  // threads at once.
  sqlite3_open_v2(path.c_str(), &handle,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string pragma = "PRAGMA key = \"x'" + kKeyDigits + "'\"";
  sqlite3_exec(handle, pragma.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  // WAL mode is recorded in the file, but synchronous belongs to the connection and has to be set
  // again on each open.
  sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // IF NOT EXISTS lets the second open in BM_RawQuery30Days keep the rows already there. The index
  // ix can serve both the range filter and the descending order of the raw query. The column _id
  // is numbered by the engine, so it is not among the bound values.
  sqlite3_exec(handle,
               "CREATE TABLE IF NOT EXISTS BloodPressure (_id INTEGER PRIMARY KEY AUTOINCREMENT, "
               "startDate INTEGER, endDate INTEGER, systolic INTEGER, diastolic INTEGER, pulse "
               "INTEGER, irregularHB INTEGER, bodyMovement INTEGER, errorCode INTEGER, "
               "errorCodeNightMode INTEGER, measurementLocalDate INTEGER, timeZone TEXT, "
               "deviceLocalName TEXT, deviceModel TEXT, deviceSerialId TEXT, userNumberInDevice "
               "INTEGER, isHistoricData INTEGER, isHealthAppSynced INTEGER, deleteFlag INTEGER, "
               "notes TEXT, updatedTimestamp INTEGER, syncTimestamp INTEGER);"
               "CREATE UNIQUE INDEX IF NOT EXISTS pk ON BloodPressure (startDate);"
               "CREATE INDEX IF NOT EXISTS ix ON BloodPressure (measurementLocalDate);",
               nullptr, nullptr, nullptr);
  return handle;
}

// Prepares the INSERT once and runs it for each row. The placeholders are numbered 1 to 21 in the
// order of the column list, with k counting on through the loops and the single calls, so a column
// added in the middle needs its bind at the same place.
void rawInsert(sqlite3* handle) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(handle,
                     "INSERT INTO BloodPressure (startDate, endDate, systolic, diastolic, pulse, "
                     "irregularHB, bodyMovement, errorCode, errorCodeNightMode, "
                     "measurementLocalDate, timeZone, deviceLocalName, deviceModel, "
                     "deviceSerialId, userNumberInDevice, isHistoricData, isHealthAppSynced, "
                     "deleteFlag, notes, updatedTimestamp, syncTimestamp) VALUES "
                     "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &stmt, nullptr);
  // IMMEDIATE takes the write lock here and not at the first insert.
  sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (int64_t i = 0; i < kCount; ++i) {
    auto r = reading(i);
    int k = 1;
    for (int64_t v : {r.startDate, r.endDate, r.systolic, r.diastolic, r.pulse, r.irregularHB,
                      r.bodyMovement, r.errorCode, r.errorCodeNightMode, r.measurementLocalDate})
      sqlite3_bind_int64(stmt, k++, v);
    // SQLITE_TRANSIENT makes SQLite copy the text. sqlite3_reset keeps the bindings, while r and
    // its strings are gone at the end of the pass, so a bare pointer would outlive its text.
    for (const std::string* s :
         {&r.timeZone, &r.deviceLocalName, &r.deviceModel, &r.deviceSerialId})
      sqlite3_bind_text(stmt, k++, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, k++, r.userNumberInDevice);
    sqlite3_bind_int64(stmt, k++, r.isHistoricData);
    sqlite3_bind_int64(stmt, k++, r.isHealthAppSynced);
    sqlite3_bind_int64(stmt, k++, r.deleteFlag);
    sqlite3_bind_text(stmt, k++, r.notes.data(), static_cast<int>(r.notes.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, k++, r.updatedTimestamp);
    sqlite3_bind_int64(stmt, k++, r.syncTimestamp);
    // An INSERT returns no rows, so SQLITE_DONE is the one good result. A startDate that is
    // already stored, for instance, breaks the unique index and ends here with the engine's
    // message.
    if (sqlite3_step(stmt) != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(handle));
    // Needed before the next row, since binding to a statement that was stepped and not reset is
    // refused.
    sqlite3_reset(stmt);
  }
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(stmt);
}

void BM_RawInsert(benchmark::State& state) {
  auto path = folder() / "raw-insert.sqlite";
  for (auto _ : state) {
    state.PauseTiming();
    removeFiles(path);
    auto* handle = rawOpen(path);
    state.ResumeTiming();
    rawInsert(handle);
    // Closing the last connection to a WAL database moves what is left of the log into the main
    // file; the pause keeps that work out of the figure.
    state.PauseTiming();
    sqlite3_close_v2(handle);
    state.ResumeTiming();
  }
}

// sqlite3_column_text comes first because it may convert the value, and sqlite3_column_bytes then
// gives the length of the converted text. A NULL column has a null pointer and length 0 and
// becomes an empty string.
std::string text(sqlite3_stmt* stmt, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

// `rows` keeps its capacity from one query to the next.
int64_t rawQuery(sqlite3_stmt* stmt, int64_t since, std::vector<Reading>& rows) {
  // Parameters are numbered from 1, the result columns below from 0.
  sqlite3_bind_int64(stmt, 1, since);
  rows.clear();
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // Copied out whole, since the text pointers of a row are valid only until the next step. The
    // copying and the summing loop after it are both part of the timed work.
    Reading r;
    r.startDate = sqlite3_column_int64(stmt, 0);
    r.endDate = sqlite3_column_int64(stmt, 1);
    r.systolic = sqlite3_column_int64(stmt, 2);
    r.diastolic = sqlite3_column_int64(stmt, 3);
    r.pulse = sqlite3_column_int64(stmt, 4);
    r.irregularHB = sqlite3_column_int64(stmt, 5);
    r.bodyMovement = sqlite3_column_int64(stmt, 6);
    r.errorCode = sqlite3_column_int64(stmt, 7);
    r.errorCodeNightMode = sqlite3_column_int64(stmt, 8);
    r.measurementLocalDate = sqlite3_column_int64(stmt, 9);
    r.timeZone = text(stmt, 10);
    r.deviceLocalName = text(stmt, 11);
    r.deviceModel = text(stmt, 12);
    r.deviceSerialId = text(stmt, 13);
    r.userNumberInDevice = sqlite3_column_int64(stmt, 14);
    r.isHistoricData = sqlite3_column_int64(stmt, 15) != 0;
    r.isHealthAppSynced = sqlite3_column_int64(stmt, 16) != 0;
    r.deleteFlag = sqlite3_column_int64(stmt, 17);
    r.notes = text(stmt, 18);
    r.updatedTimestamp = sqlite3_column_int64(stmt, 19);
    r.syncTimestamp = sqlite3_column_int64(stmt, 20);
    rows.push_back(std::move(r));
  }
  // Ends the read and readies the statement for the bind at the start of the next call.
  sqlite3_reset(stmt);
  int64_t sum = 0;
  for (const auto& r : rows)
    sum += r.systolic + r.diastolic + r.pulse + r.startDate + r.endDate + r.irregularHB +
           r.bodyMovement + r.errorCode + r.errorCodeNightMode + r.measurementLocalDate +
           static_cast<int64_t>(r.timeZone.size() + r.deviceLocalName.size() +
                                r.deviceModel.size() + r.deviceSerialId.size() + r.notes.size()) +
           r.userNumberInDevice + r.isHistoricData + r.isHealthAppSynced + r.deleteFlag +
           r.updatedTimestamp + r.syncTimestamp;
  return sum;
}

void BM_RawQuery30Days(benchmark::State& state) {
  auto path = folder() / "raw-query.sqlite";
  removeFiles(path);
  auto* handle = rawOpen(path);
  rawInsert(handle);
  // The close brings the log into the main file, so the timed reads after the second open do not
  // go through a large WAL.
  sqlite3_close_v2(handle);
  handle = rawOpen(path);
  sqlite3_stmt* stmt = nullptr;
  // The _id term orders rows that share a local date. This data has no such rows, as each reading
  // has its own start.
  sqlite3_prepare_v2(handle,
                     "SELECT startDate, endDate, systolic, diastolic, pulse, irregularHB, "
                     "bodyMovement, errorCode, errorCodeNightMode, measurementLocalDate, timeZone, "
                     "deviceLocalName, deviceModel, deviceSerialId, userNumberInDevice, "
                     "isHistoricData, isHealthAppSynced, deleteFlag, notes, updatedTimestamp, "
                     "syncTimestamp FROM BloodPressure WHERE measurementLocalDate >= ? ORDER BY "
                     "measurementLocalDate DESC, _id ASC",
                     -1, &stmt, nullptr);
  int64_t sum = 0;
  std::vector<Reading> rows;
  for (auto _ : state)
    benchmark::DoNotOptimize(sum = rawQuery(stmt, newestSince(), rows));
  state.counters["sum"] = static_cast<double>(sum);
  // Finalized before the close, because sqlite3_close_v2 keeps a connection alive while it still
  // has statements.
  sqlite3_finalize(stmt);
  sqlite3_close_v2(handle);
}

// The fixed count stops the library from searching for one, which would repeat the 100,000-row
// insert more often.
BENCHMARK(BM_RawInsert)->Name("DbBench/BM_RawInsert")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ObjectLayerInsert)
    ->Name("DbBench/BM_ObjectLayerInsert")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// Repeats the query until at least two seconds have been measured.
BENCHMARK(BM_RawQuery30Days)
    ->Name("DbBench/BM_RawQuery30Days")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_ObjectLayerQuery30Days)
    ->Name("DbBench/BM_ObjectLayerQuery30Days")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

}  // namespace db_bench
