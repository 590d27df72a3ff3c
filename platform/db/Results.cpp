/*
 * Turns a predicate, a sort order and a limit into SQLite queries and keeps the rows read in a
 * cache marked with the connection's version. Deriving narrower results runs no query and starts
 * with an empty cache, while plain copies of an object share one. Whole lists come from loaded(),
 * which fills the cache; counting and the first element use a current cache or else run a smaller
 * query. Observation stands apart: it registers the query of the ids, with a first snapshot, on
 * state shared by the file.
 */
#include "platform/db/Results.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"

namespace platform::db {

struct ResultsBase::Cache {
  std::pair<uint64_t, int64_t> version;
  std::shared_ptr<const std::vector<Object>> objects;  // null until loaded
};

namespace {

struct Query {
  std::string where;
  std::string order;
  std::string limit;
  std::vector<Value> bindings;
};

// With `byId` false the rows come in the order of the sort fields alone, rows of equal sort
// values in any order.
Query build(const RecordSchema& schema,
            const Predicate& predicate,
            const std::vector<SortDescriptor>& sort,
            std::optional<size_t> limit,
            bool byId = true) {
  Query q;
  if (predicate.kind() != Predicate::Kind::truePredicate)
    q.where = " WHERE " + predicate.sql(schema, q.bindings);
  q.order = " ORDER BY ";
  for (const auto& s : sort) {
    if (!schema.hasField(s.field))
      throw Exception("IllegalArgumentException",
                      "Unknown field " + s.field + " to sort " + schema.name() + " by");
    q.order += detail::Connection::quote(s.field) + (s.ascending ? " ASC, " : " DESC, ");
  }
  // Sorting by a field "n" gives ORDER BY "n" ASC, "_id" ASC, or without the id ORDER BY "n" ASC
  // once the last comma and space are cut. An empty sort must take the id, as the cut would
  // otherwise eat into the words ORDER BY.
  if (byId || sort.empty())
    q.order += "\"_id\" ASC";
  else
    q.order.resize(q.order.size() - 2);
  if (limit)
    q.limit = " LIMIT " + std::to_string(*limit);
  return q;
}

// The value of a sort column of one row, kept to tell whether the next row sorts equal to it.
struct SortKey {
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0.0;
  std::string bytes;

  // Sets only the member that fits the column's type. Keys are reused from row to row, so the
  // other members may hold values of earlier rows and mean nothing unless `type` selects them.
  void read(sqlite3_stmt* stmt, int column) {
    type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_INTEGER) {
      integer = sqlite3_column_int64(stmt, column);
    } else if (type == SQLITE_FLOAT) {
      real = sqlite3_column_double(stmt, column);
    } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
      // The pointer is fetched before the byte count, so that the count is that of the text form
      // just read. A blob of no bytes comes as a null pointer.
      const void* p = type == SQLITE_TEXT
                          ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                          : sqlite3_column_blob(stmt, column);
      bytes.assign(p ? static_cast<const char*>(p) : "",
                   static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    }
  }

  // Equal as the engine's ORDER BY compares them (binary collation; an integer and a real as
  // reals).
  bool sortsEqual(const SortKey& o) const {
    const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    const bool otherNumber = o.type == SQLITE_INTEGER || o.type == SQLITE_FLOAT;
    if (number && otherNumber) {
      // Two integers are compared as integers: as doubles, 9007199254740992 and 9007199254740993
      // would be equal.
      if (type == SQLITE_INTEGER && o.type == SQLITE_INTEGER)
        return integer == o.integer;
      const double a = type == SQLITE_INTEGER ? static_cast<double>(integer) : real;
      const double b = o.type == SQLITE_INTEGER ? static_cast<double>(o.integer) : o.real;
      return a == b;
    }
    if (type != o.type)
      return false;
    return type == SQLITE_NULL || bytes == o.bytes;
  }
};

}  // namespace

ResultsBase::ResultsBase(std::shared_ptr<Database> db, SchemaPtr schema)
    : db_(std::move(db)), schema_(std::move(schema)), cache_(std::make_shared<Cache>()) {}

ResultsBase ResultsBase::withPredicate(const Predicate& p) const {
  ResultsBase r(db_, schema_);
  // Filters add up, and the limit carried over applies after the joint condition: filtering a
  // prefix of 3 gives up to 3 matches from the whole table.
  r.predicate_ = predicate_ && p;
  r.sort_ = sort_;
  r.limit_ = limit_;
  return r;
}

ResultsBase ResultsBase::withSort(std::vector<SortDescriptor> sort) const {
  ResultsBase r(db_, schema_);
  r.predicate_ = predicate_;
  r.sort_ = std::move(sort);
  r.limit_ = limit_;
  return r;
}

ResultsBase ResultsBase::withLimit(size_t n) const {
  ResultsBase r(db_, schema_);
  r.predicate_ = predicate_;
  r.sort_ = sort_;
  // A limit can only shrink: 10 then 3 gives 3, and so does 3 then 10.
  r.limit_ = limit_ ? std::min(*limit_, n) : n;
  return r;
}

// The reference is to the cache's own pointer, which a later load replaces; copy the pointer to
// keep a list, as Results::begin() does.
const std::shared_ptr<const std::vector<Object>>& ResultsBase::loaded() const {
  auto& conn = db_->connection();
  conn.check();
  auto version = conn.version();
  if (cache_->objects && cache_->version == version)
    return cache_->objects;
  // The engine sorts by the sort fields alone (an index gives that order without moving every
  // column of every row through a sort); rows that sort equal are put in id order here, and a
  // limit cuts the list after that (the engine's own limit on a two-part order returned rows out
  // of order).
  const bool idOrderHere = !sort_.empty();
  auto q = build(*schema_, predicate_, sort_, idOrderHere ? std::nullopt : limit_, !idOrderHere);
  auto s = conn.prepare("SELECT " + detail::Connection::columnList(*schema_) + " FROM " +
                        detail::Connection::quote(schema_->name()) + q.where + q.order + q.limit);
  conn.bindAll(s.get(), q.bindings);
  auto objects = std::make_shared<std::vector<Object>>();
  if (cache_->objects)
    objects->reserve(cache_->objects->size());
  std::vector<int> sortColumns;
  // Field 0 is read from column 1 of the row, hence the added one. The index can be dereferenced
  // because build() has already thrown on an unknown field.
  if (idOrderHere)
    for (const auto& d : sort_)
      sortColumns.push_back(static_cast<int>(*schema_->fieldIndex(d.field)) + 1);
  std::vector<SortKey> keys(sortColumns.size()), previousKeys(sortColumns.size());
  size_t runStart = 0;
  // Puts the rows from `runStart` up to `end`, which all sort equal, in id order and starts the
  // next run at `end`.
  auto orderRun = [&objects, &runStart](size_t end) {
    if (end - runStart > 1)
      std::sort(objects->begin() + static_cast<std::ptrdiff_t>(runStart),
                objects->begin() + static_cast<std::ptrdiff_t>(end),
                [](const Object& a, const Object& b) { return a.state_->rowid < b.state_->rowid; });
    runStart = end;
  };
  int rc;
  const detail::FieldValues* previous = nullptr;
  detail::RepeatedTexts repeated;
  detail::RecordBlocks blocks;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (!sortColumns.empty()) {
      bool same = !objects->empty();
      // Every key is read even once one differs, since the whole set becomes the previous row's
      // keys.
      for (size_t k = 0; k < sortColumns.size(); ++k) {
        keys[k].read(s.get(), sortColumns[k]);
        same = same && keys[k].sortsEqual(previousKeys[k]);
      }
      if (!same) {
        orderRun(objects->size());
        // Stops only between runs. With limit 2 and rows a/1, b/9, b/4, c/5 (sort value/id), the
        // list holds three rows when c arrives; the b rows become 4, 9, and the final cut leaves
        // ids 1, 4. A limit of 0 stops at the first row.
        if (limit_ && objects->size() >= *limit_)
          break;
      }
      keys.swap(previousKeys);
    }
    auto state = conn.makeState(schema_, s.get(), previous, &repeated, &blocks);
    previous = &state->values;
    objects->push_back(Object(std::move(state)));
  }
  // SQLITE_ROW here means the loop stopped early at the limit.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW)
    conn.fail(rc, "query " + schema_->name());
  orderRun(objects->size());
  if (limit_ && objects->size() > *limit_)
    objects->erase(objects->begin() + static_cast<std::ptrdiff_t>(*limit_), objects->end());
  // Stored only after a complete read, so a failed query leaves the cache as it was.
  cache_->objects = std::move(objects);
  cache_->version = version;
  return cache_->objects;
}

size_t ResultsBase::count() const {
  auto& conn = db_->connection();
  conn.check();
  if (cache_->objects && cache_->version == conn.version())
    return cache_->objects->size();
  // The limit is applied to the number afterwards, because LIMIT would act on the single row
  // count(*) returns: 7 matches with limit 5 count as 5.
  auto q = build(*schema_, predicate_, {}, std::nullopt);
  auto s =
      conn.prepare("SELECT count(*) FROM " + detail::Connection::quote(schema_->name()) + q.where);
  conn.bindAll(s.get(), q.bindings);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW)
    conn.fail(rc, "count " + schema_->name());
  auto n = static_cast<size_t>(sqlite3_column_int64(s.get(), 0));
  return limit_ ? std::min(n, *limit_) : n;
}

Object ResultsBase::at(size_t index) const {
  const auto& all = *loaded();
  if (index >= all.size())
    throw std::out_of_range("Index " + std::to_string(index) + " is beyond the results");
  return all[index];
}

std::optional<Object> ResultsBase::firstObject() const {
  auto& conn = db_->connection();
  conn.check();
  if (cache_->objects && cache_->version == conn.version())
    return cache_->objects->empty() ? std::nullopt
                                    : std::optional<Object>(cache_->objects->front());
  // The query below always asks for one row in place of `limit_`, so a limit of zero has to be
  // answered here.
  if (limit_ && *limit_ == 0)
    return std::nullopt;
  auto q = build(*schema_, predicate_, sort_, 1);
  auto s = conn.prepare("SELECT " + detail::Connection::columnList(*schema_) + " FROM " +
                        detail::Connection::quote(schema_->name()) + q.where + q.order + q.limit);
  conn.bindAll(s.get(), q.bindings);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW)
    return Object(conn.makeState(schema_, s.get()));
  if (rc != SQLITE_DONE)
    conn.fail(rc, "query " + schema_->name());
  return std::nullopt;
}

std::optional<Object> ResultsBase::lastObject() const {
  const auto& all = *loaded();
  if (all.empty())
    return std::nullopt;
  return all.back();
}

std::vector<Object> ResultsBase::objects() const {
  return *loaded();
}

std::vector<Object> ResultsBase::takeObjects() {
  loaded();
  // Another results object may share the cache, or an iteration snapshot may hold the list; moving
  // the elements out would empty it under them.
  if (cache_.use_count() != 1 || cache_->objects.use_count() != 1)
    return *cache_->objects;
  // Made as a mutable list in loaded(), and held by nothing else.
  auto objects = std::move(const_cast<std::vector<Object>&>(*cache_->objects));
  // Without this the version would still match and the next read would return the emptied list.
  cache_->objects.reset();
  return objects;
}

std::string ResultsBase::idQuery(std::vector<Value>& bindings) const {
  auto q = build(*schema_, predicate_, sort_, limit_);
  bindings = q.bindings;
  return "SELECT \"_id\" FROM " + detail::Connection::quote(schema_->name()) + q.where + q.order +
         q.limit;
}

NotificationToken ResultsBase::observe(std::function<void(const CollectionChange&)> callback,
                                       std::shared_ptr<DispatchQueue> queue) const {
  auto& conn = db_->connection();
  conn.check();
  if (!queue)
    queue = DispatchQueue::current();
  if (!queue)
    queue = DispatchQueue::main();
  // The observer carries its own query and bindings and does not refer to this object, which may
  // go away while observation continues.
  auto obs = std::make_shared<detail::Observer>();
  obs->schema = schema_;
  obs->sql = idQuery(obs->bindings);
  obs->queue = queue;
  obs->callback = std::move(callback);
  // Read before the observer joins the file's list, so it is never listed without a snapshot.
  obs->snapshot = conn.ids(obs->sql, obs->bindings);
  auto file = conn.fileShared();
  {
    std::lock_guard lock(file->mutex);
    file->observers.push_back(obs);
  }
  queue->async([obs] {
    // Checked when the block runs, as the token may have ended the observation while the report
    // waited in the queue.
    if (obs->active)
      obs->callback(CollectionChange{});
  });
  // Held weakly so that a token does not keep the file's state alive; if that is gone, clearing
  // the flag is enough.
  std::weak_ptr<detail::FileState> weakFile = file;
  return NotificationToken([obs, weakFile] {
    obs->active = false;
    if (auto f = weakFile.lock()) {
      std::lock_guard lock(f->mutex);
      std::erase(f->observers, obs);
    }
  });
}

}  // namespace platform::db
