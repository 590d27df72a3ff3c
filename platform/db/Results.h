// Results: the records of one kind that match a predicate, in an order, up to a limit. Results are
// lazy and live: building, filtering and sorting run nothing; count() and first() ask the database
// for just that; reading the elements loads the matching rows once and again whenever the database
// has changed since. A Results belongs to the thread of the handle that made it.
//
// observe() registers a change observer: it gets an initial report, then, after every commit that
// asks for notifications and touches the kind, the deletions (indexes in the previous list), the
// insertions (indexes in the new list) and the modifications (indexes in the previous list), or an
// error, on the queue given (the queue the caller runs on when none is given; the main queue
// outside any queue). Silent writes notify nobody.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/db/NotificationToken.h"
#include "platform/db/Object.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/Error.h"

namespace platform {
class DispatchQueue;
}

namespace platform::db {

class Database;

struct SortDescriptor {
  std::string field;
  bool ascending = true;
};

struct CollectionChange {
  enum class Kind { initial, update, error };
  Kind kind = Kind::initial;
  std::vector<size_t> deletions;
  std::vector<size_t> insertions;
  std::vector<size_t> modifications;
  Error error;

  // The change from one list of record ids to another: deletions and modifications (ids in
  // `modified`) as indexes in `before`, insertions as indexes in `after`; records present in both
  // whose relative order changed count as deleted and inserted.
  static CollectionChange between(const std::vector<int64_t>& before,
                                  const std::vector<int64_t>& after,
                                  const std::set<int64_t>& modified);
};

class ResultsBase {
 public:
  const RecordSchema& schema() const { return *schema_; }
  const Predicate& predicate() const { return predicate_; }
  const std::vector<SortDescriptor>& sortDescriptors() const { return sort_; }
  std::optional<size_t> limitCount() const { return limit_; }
  const std::shared_ptr<Database>& database() const { return db_; }

  size_t count() const;
  bool isEmpty() const { return count() == 0; }
  // The element at `index`; throws std::out_of_range past the end.
  Object at(size_t index) const;
  std::optional<Object> firstObject() const;
  std::optional<Object> lastObject() const;
  std::vector<Object> objects() const;

  NotificationToken observe(std::function<void(const CollectionChange&)> callback,
                            std::shared_ptr<DispatchQueue> queue = nullptr) const;

 protected:
  ResultsBase(std::shared_ptr<Database> db, SchemaPtr schema);
  ResultsBase withPredicate(const Predicate& p) const;
  ResultsBase withSort(std::vector<SortDescriptor> sort) const;
  ResultsBase withLimit(size_t n) const;

 private:
  friend class Database;

 protected:
  const std::shared_ptr<const std::vector<Object>>& loaded() const;
  // The elements: the loaded list itself when nothing else holds it (it is then read again at
  // the next use), else a copy of it.
  std::vector<Object> takeObjects();

 private:
  // The query of the ids of the elements, in order.
  std::string idQuery(std::vector<Value>& bindings) const;

  std::shared_ptr<Database> db_;
  SchemaPtr schema_;
  Predicate predicate_;
  std::vector<SortDescriptor> sort_;
  std::optional<size_t> limit_;
  struct Cache;
  std::shared_ptr<Cache> cache_;
};

// Results whose elements are read as T, a record class derived from Object with a constructor
// from Object (Object itself for untyped access).
template <typename T = Object>
class Results : public ResultsBase {
 public:
  explicit Results(const ResultsBase& base) : ResultsBase(base) {}

  Results filter(const Predicate& p) const { return Results(withPredicate(p)); }
  Results sorted(std::string field, bool ascending = true) const {
    return sorted(std::vector<SortDescriptor>{{std::move(field), ascending}});
  }
  Results sorted(std::vector<SortDescriptor> sort) const {
    return Results(withSort(std::move(sort)));
  }
  // The first n elements (a limit in the query, so no more rows are read).
  Results prefix(size_t n) const { return Results(withLimit(n)); }

  T operator[](size_t index) const { return T(at(index)); }
  std::optional<T> first() const { return wrap(firstObject()); }
  std::optional<T> last() const { return wrap(lastObject()); }
  std::vector<T> toVector() const& { return typed(objects()); }
  // The same from results that go: their loaded records are handed over instead of copied.
  std::vector<T> toVector() && { return typed(takeObjects()); }

  class iterator {
   public:
    iterator(const std::vector<Object>* v, size_t i) : v_(v), i_(i) {}
    T operator*() const { return T((*v_)[i_]); }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    const std::vector<Object>* v_;
    size_t i_;
  };
  // Iteration works on the rows loaded when begin() is called.
  iterator begin() {
    snapshot_ = loaded();
    return iterator(snapshot_.get(), 0);
  }
  iterator end() { return iterator(snapshot_.get(), snapshot_ ? snapshot_->size() : 0); }

 private:
  static std::vector<T> typed(std::vector<Object> all) {
    if constexpr (std::is_same_v<T, Object>) {
      return all;
    } else {
      std::vector<T> out;
      out.reserve(all.size());
      for (auto& o : all)
        out.emplace_back(std::move(o));
      return out;
    }
  }
  static std::optional<T> wrap(std::optional<Object> o) {
    if (!o)
      return std::nullopt;
    return T(std::move(*o));
  }
  std::shared_ptr<const std::vector<Object>> snapshot_;
};

}  // namespace platform::db
