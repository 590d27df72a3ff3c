// Predicate: a query condition on the fields of one record kind, built in code:
//   field("updatedTimestamp") > since && (field("syncTimestamp") < since ||
//                                         field("syncTimestamp") == 0)
// description() renders the condition as text ("updatedTimestamp > 5 AND (syncTimestamp < 5 OR
// syncTimestamp == 0)"): numbers in decimal, true/false, texts in double quotes, nil. The database
// compiles the same tree to SQL in which every value is a bound parameter, so no value ever
// becomes part of the SQL text.
//
// Comparisons: ==, !=, <, <=, >, >= of a field with a value or with another field, and the
// case-sensitive CONTAINS of a text field. A field compared with != also matches a record whose
// field is absent (nil != 1 holds), as == nil matches only absent fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform::db {

class RecordSchema;

class Predicate {
 public:
  enum class Op {
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    contains,
    in,
    // Contains, ASCII letters of either case alike ("CONTAINS[c]").
    containsIgnoringCase
  };
  enum class Kind {
    truePredicate,
    comparison,
    fieldComparison,
    conjunction,
    disjunction,
    negation
  };

  // Matches every record.
  Predicate();
  static Predicate compare(std::string field, Op op, Value value);
  static Predicate compareFields(std::string field, Op op, std::string otherField);
  static Predicate contains(std::string field, std::string text);
  // The field equals one of `values` ("field IN {1, 2}"); none matches nothing.
  static Predicate in(std::string field, Array values);

  friend Predicate operator&&(const Predicate& a, const Predicate& b);
  friend Predicate operator||(const Predicate& a, const Predicate& b);
  friend Predicate operator!(const Predicate& a);

  Kind kind() const;
  std::string description() const;

  // SQL for the WHERE clause over the columns of `schema`, appending the bound values in order.
  // A field the schema lacks throws platform::Exception("IllegalArgumentException").
  std::string sql(const RecordSchema& schema, std::vector<Value>& bindings) const;

  struct Node;

 private:
  explicit Predicate(std::shared_ptr<const Node> node);
  std::shared_ptr<const Node> node_;
};

// The left side of a comparison: field("name") == 3, field("a") > field("b").
class FieldRef {
 public:
  explicit FieldRef(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  Predicate operator==(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::equal, v);
  }
  Predicate operator!=(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::notEqual, v);
  }
  Predicate operator<(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::less, v);
  }
  Predicate operator<=(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::lessOrEqual, v);
  }
  Predicate operator>(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::greater, v);
  }
  Predicate operator>=(const Value& v) const {
    return Predicate::compare(name_, Predicate::Op::greaterOrEqual, v);
  }

  Predicate operator==(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::equal, f.name_);
  }
  Predicate operator!=(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::notEqual, f.name_);
  }
  Predicate operator<(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::less, f.name_);
  }
  Predicate operator<=(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::lessOrEqual, f.name_);
  }
  Predicate operator>(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::greater, f.name_);
  }
  Predicate operator>=(const FieldRef& f) const {
    return Predicate::compareFields(name_, Predicate::Op::greaterOrEqual, f.name_);
  }

  Predicate contains(std::string text) const { return Predicate::contains(name_, std::move(text)); }
  Predicate in(Array values) const { return Predicate::in(name_, std::move(values)); }
  Predicate containsIgnoringCase(std::string text) const {
    return Predicate::compare(name_, Predicate::Op::containsIgnoringCase, Value(std::move(text)));
  }

 private:
  std::string name_;
};

inline FieldRef field(std::string name) {
  return FieldRef(std::move(name));
}

}  // namespace platform::db
