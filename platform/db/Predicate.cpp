/*
 * Builds immutable condition trees and turns them into display text or an SQL expression. The
 * factories and operators make nodes, and combine joins them, sharing the existing subtrees
 * instead of copying them. description() walks the tree through describe and literal. sql() walks
 * the same tree through compile, which looks up each field in the schema, converts values with
 * boundValue and appends them in the order of their "?" marks.
 */
#include "platform/db/Predicate.h"

#include <cmath>
#include <cstdio>

#include "platform/db/RecordSchema.h"
#include "platform/foundation/Error.h"

namespace platform::db {

// One struct serves all kinds, and kind decides which members count: a comparison reads field, op
// and value, a fieldComparison reads field, op and otherField, and the rest read children. Nodes
// are shared between predicates as const, so a node must not change once a Predicate holds it.
struct Predicate::Node {
  Kind kind = Kind::truePredicate;
  Op op = Op::equal;
  std::string field;
  std::string otherField;
  Value value;
  std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const Predicate::Node>;

// Each operator as a predicate's text shows it and as the SQL it renders to, in Op's order.
struct OperatorSpelling {
  Predicate::Op op;
  const char* text;
  const char* sql;
};
// SQL's plain <> gives NULL for a NULL column, so != is spelled IS NOT, which still matches such a
// row. Value comparisons with contains, in and containsIgnoringCase never reach the sql spelling,
// because compile builds those forms itself.
constexpr OperatorSpelling kOperatorSpellings[] = {
    {Predicate::Op::equal, "==", "="},
    {Predicate::Op::notEqual, "!=", "IS NOT"},
    {Predicate::Op::less, "<", "<"},
    {Predicate::Op::lessOrEqual, "<=", "<="},
    {Predicate::Op::greater, ">", ">"},
    {Predicate::Op::greaterOrEqual, ">=", ">="},
    {Predicate::Op::contains, "CONTAINS", "CONTAINS"},
    {Predicate::Op::in, "IN", "IN"},
    {Predicate::Op::containsIgnoringCase, "CONTAINS[c]", "CONTAINS[c]"},
};

// Searches by op and not by position, so a new Op needs a row in the table but the row order does
// not matter here.
const OperatorSpelling* operatorSpelling(Predicate::Op op) {
  for (const auto& entry : kOperatorSpellings)
    if (entry.op == op)
      return &entry;
  return nullptr;
}

const char* opText(Predicate::Op op) {
  const auto* entry = operatorSpelling(op);
  return entry ? entry->text : "?";
}

const char* sqlOp(Predicate::Op op) {
  const auto* entry = operatorSpelling(op);
  return entry ? entry->sql : "?";
}

std::string literal(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Absent:
    case Value::Kind::Null:
      return "nil";
    case Value::Kind::Bool:
      return v.boolValue() ? "true" : "false";
    case Value::Kind::Int:
      return std::to_string(v.longLongValue());
    case Value::Kind::UInt:
      return std::to_string(v.unsignedLongLongValue());
    case Value::Kind::Double: {
      char buf[32];
      // 17 significant digits are enough to read the same double back; the longest result takes 24
      // characters, so it fits the buffer. A whole number shows no decimal point: 5.0 gives 5.
      std::snprintf(buf, sizeof buf, "%.17g", v.doubleValue());
      return buf;
    }
    case Value::Kind::String: {
      std::string out = "\"";
      for (char c : *v.asString()) {
        if (c == '"' || c == '\\')
          out += '\\';
        out += c;
      }
      return out + "\"";
    }
    case Value::Kind::Date:
      return "CAST(" + literal(Value(v.asDate()->timeIntervalSince1970)) + ", \"NSDate\")";
    case Value::Kind::Array: {
      std::string out = "{";
      // The size is above 1 only once something follows the opening brace, so the first element
      // gets no comma and an empty array gives {}.
      for (const auto& element : *v.asArray())
        out += (out.size() > 1 ? ", " : "") + literal(element);
      return out + "}";
    }
    default:
      return v.description();
  }
}

std::string describe(const NodePtr& n, bool nested) {
  switch (n->kind) {
    case Predicate::Kind::truePredicate:
      return "TRUEPREDICATE";
    case Predicate::Kind::comparison:
      return n->field + " " + opText(n->op) + " " + literal(n->value);
    case Predicate::Kind::fieldComparison:
      return n->field + " " + opText(n->op) + " " + n->otherField;
    case Predicate::Kind::negation:
      return "NOT (" + describe(n->children[0], false) + ")";
    case Predicate::Kind::conjunction:
    case Predicate::Kind::disjunction: {
      const char* joint = n->kind == Predicate::Kind::conjunction ? " AND " : " OR ";
      std::string out;
      for (size_t i = 0; i < n->children.size(); ++i) {
        if (i)
          out += joint;
        const auto& c = n->children[i];
        // Only a joint of the other kind needs parentheses: a AND (b OR c) keeps them, while a
        // negation brings its own.
        bool compound =
            (c->kind == Predicate::Kind::conjunction || c->kind == Predicate::Kind::disjunction) &&
            c->kind != n->kind;
        out += compound ? "(" + describe(c, true) + ")" : describe(c, true);
      }
      (void)nested;
      return out;
    }
  }
  return "";
}

// Compiling goes through this lookup for each field, so an unknown name throws before it can reach
// the SQL.
const FieldSchema& fieldOf(const RecordSchema& schema, const std::string& name) {
  auto i = schema.fieldIndex(name);
  if (!i)
    throw Exception("IllegalArgumentException",
                    "Unknown field " + name + " in a query on " + schema.name());
  return schema.fieldAt(*i);
}

// The bound form of a query value for a column of the given type.
Value boundValue(const FieldSchema& f, const Value& v) {
  // Absent and null both become the empty Value that compile tests for, since nil needs IS NULL
  // and not a bound parameter.
  if (v.isAbsent() || v.isNull())
    return Value();
  switch (f.type) {
    case FieldType::boolean:
      return Value(int64_t{v.boolValue() ? 1 : 0});
    // Dates are compared as seconds since 1970; a value that is not a date is taken as that number
    // of seconds already.
    case FieldType::date:
      if (auto d = v.asDate())
        return Value(d->timeIntervalSince1970);
      return Value(v.doubleValue());
    case FieldType::integer:
      if (v.isBool())
        return Value(int64_t{v.boolValue() ? 1 : 0});
      return v;
    default:
      return v;
  }
}

// Each "?" written must have its value pushed to b in the same left-to-right order. For a > 5 &&
// (b < 5 || b == 0) the result is ("a" > ?) AND (("b" < ?) OR ("b" = ?)), with 5, 5, 0 appended.
std::string compile(const NodePtr& n, const RecordSchema& schema, std::vector<Value>& b) {
  auto col = [](const std::string& name) { return "\"" + name + "\""; };
  switch (n->kind) {
    case Predicate::Kind::truePredicate:
      return "1";
    case Predicate::Kind::comparison: {
      const auto& f = fieldOf(schema, n->field);
      if (n->op == Predicate::Op::contains) {
        b.push_back(n->value);
        // instr gives a position counted from 1, or 0 when the text is not found; a NULL column
        // gives NULL, which does not match.
        return "instr(" + col(f.name) + ", ?) > 0";
      }
      if (n->op == Predicate::Op::containsIgnoringCase) {
        b.push_back(n->value);
        return "instr(lower(" + col(f.name) + "), lower(?)) > 0";
      }
      if (n->op == Predicate::Op::in) {
        // One bound value per element; nil matches a column without value.
        std::string listed;
        bool withNil = false;
        for (const auto& element : *n->value.asArray()) {
          Value v = boundValue(f, element);
          if (v.isAbsent()) {
            withNil = true;
            continue;
          }
          b.push_back(std::move(v));
          listed += listed.empty() ? "?" : ", ?";
        }
        // With {1, nil} this yields "f" IN (?) OR "f" IS NULL and one binding; with no elements it
        // yields 0, which matches nothing. The OR has no parentheses of its own, so whoever embeds
        // the expression must add them, as the negation and joint cases below do.
        std::string sql = listed.empty() ? "0" : col(f.name) + " IN (" + listed + ")";
        return withNil ? sql + " OR " + col(f.name) + " IS NULL" : sql;
      }
      Value v = boundValue(f, n->value);
      if (v.isAbsent()) {
        if (n->op == Predicate::Op::equal)
          return col(f.name) + " IS NULL";
        if (n->op == Predicate::Op::notEqual)
          return col(f.name) + " IS NOT NULL";
        // Ordering against nil holds for no row.
        return "0";
      }
      b.push_back(std::move(v));
      return col(f.name) + " " + sqlOp(n->op) + " ?";
    }
    case Predicate::Kind::fieldComparison: {
      const auto& f = fieldOf(schema, n->field);
      const auto& g = fieldOf(schema, n->otherField);
      if (n->op == Predicate::Op::contains)
        return "instr(" + col(f.name) + ", " + col(g.name) + ") > 0";
      return col(f.name) + " " + sqlOp(n->op) + " " + col(g.name);
    }
    case Predicate::Kind::negation:
      return "NOT (" + compile(n->children[0], schema, b) + ")";
    case Predicate::Kind::conjunction:
    case Predicate::Kind::disjunction: {
      const char* joint = n->kind == Predicate::Kind::conjunction ? " AND " : " OR ";
      std::string out;
      for (size_t i = 0; i < n->children.size(); ++i) {
        if (i)
          out += joint;
        // Each child is wrapped whatever its kind, so SQL precedence cannot regroup the tree.
        out += "(" + compile(n->children[i], schema, b) + ")";
      }
      return out;
    }
  }
  return "1";
}

NodePtr combine(Predicate::Kind kind, const NodePtr& a, const NodePtr& b) {
  // A true side can be dropped from AND only. In an OR it decides the result, so it stays as a
  // child and compiles to 1.
  if (a->kind == Predicate::Kind::truePredicate && kind == Predicate::Kind::conjunction)
    return b;
  if (b->kind == Predicate::Kind::truePredicate && kind == Predicate::Kind::conjunction)
    return a;
  auto n = std::make_shared<Predicate::Node>();
  n->kind = kind;
  for (const auto& side : {a, b}) {
    // A side of the same kind gives up its children instead of nesting, so (a && b) && c becomes
    // one node with three children, in their written order.
    if (side->kind == kind)
      n->children.insert(n->children.end(), side->children.begin(), side->children.end());
    else
      n->children.push_back(side);
  }
  return n;
}

}  // namespace

// A fresh Node defaults to truePredicate, which makes this a neutral start for adding conditions
// with &&.
Predicate::Predicate() : node_(std::make_shared<Node>()) {}
Predicate::Predicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

Predicate Predicate::compare(std::string field, Op op, Value value) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::comparison;
  n->op = op;
  n->field = std::move(field);
  n->value = std::move(value);
  return Predicate(std::move(n));
}

Predicate Predicate::compareFields(std::string field, Op op, std::string otherField) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::fieldComparison;
  n->op = op;
  n->field = std::move(field);
  n->otherField = std::move(otherField);
  return Predicate(std::move(n));
}

Predicate Predicate::contains(std::string field, std::string text) {
  return compare(std::move(field), Op::contains, Value(std::move(text)));
}

Predicate Predicate::in(std::string field, Array values) {
  return compare(std::move(field), Op::in, Value(std::move(values)));
}

Predicate operator&&(const Predicate& a, const Predicate& b) {
  return Predicate(combine(Predicate::Kind::conjunction, a.node_, b.node_));
}

Predicate operator||(const Predicate& a, const Predicate& b) {
  return Predicate(combine(Predicate::Kind::disjunction, a.node_, b.node_));
}

// The operand is kept whole as the single child that describe and compile read; a double negation
// is not folded.
Predicate operator!(const Predicate& a) {
  auto n = std::make_shared<Predicate::Node>();
  n->kind = Predicate::Kind::negation;
  n->children.push_back(a.node_);
  return Predicate(std::move(n));
}

Predicate::Kind Predicate::kind() const {
  return node_->kind;
}

std::string Predicate::description() const {
  return describe(node_, false);
}

// Appends to bindings without clearing it, so one list can serve several expressions in a
// statement if they are compiled in the order they appear there. Compiling the same predicate
// twice appends its values twice.
std::string Predicate::sql(const RecordSchema& schema, std::vector<Value>& bindings) const {
  return compile(node_, schema, bindings);
}

}  // namespace platform::db
