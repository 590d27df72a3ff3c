#include "platform/db/Object.h"

#include <utility>

#include "platform/db/Connection.h"

namespace platform::db {

using detail::ObjectState;

namespace detail {

void ObjectState::setWaiting(WaitingTexts texts) {
  if (texts.empty()) {
    undecoded.reset();
    return;
  }
  auto fields = std::make_unique<UndecodedFields>();
  fields->waiting = std::make_unique<std::atomic<bool>[]>(schema->fieldCount());
  for (const auto& [index, text] : texts)
    fields->waiting[index].store(true, std::memory_order_relaxed);
  fields->texts = std::move(texts);
  undecoded = std::move(fields);
}

void ObjectState::copyFieldsTo(ObjectState& copy) {
  if (!undecoded) {
    copy.values = values;
    return;
  }
  WaitingTexts texts;
  {
    std::lock_guard lock(undecoded->mutex);
    copy.values = values;
    texts = undecoded->texts;
  }
  copy.setWaiting(std::move(texts));
}

void ObjectState::decodeWaiting(std::optional<size_t> index) {
  std::lock_guard lock(undecoded->mutex);
  auto& texts = undecoded->texts;
  for (auto it = texts.begin(); it != texts.end();) {
    if (index && it->first != *index) {
      ++it;
      continue;
    }
    values.slot(it->first) = Connection::decodeText(schema->fieldAt(it->first), it->second.view());
    undecoded->waiting[it->first].store(false, std::memory_order_release);
    it = texts.erase(it);
  }
}

void ObjectState::discardWaiting(size_t index) {
  if (!undecoded || index >= schema->fieldCount())
    return;
  std::lock_guard lock(undecoded->mutex);
  std::erase_if(undecoded->texts, [index](const auto& t) { return t.first == index; });
  undecoded->waiting[index].store(false, std::memory_order_release);
}

}  // namespace detail

namespace {

std::shared_ptr<ObjectState> newState(SchemaPtr schema) {
  auto state = std::make_shared<ObjectState>();
  std::vector<Value> values;
  values.reserve(schema->fieldCount());
  for (size_t i = 0; i < schema->fieldCount(); ++i)
    values.push_back(schema->initialValue(i));
  state->values = std::move(values);
  state->schema = std::move(schema);
  return state;
}

const Value& absentValue() {
  static const Value* v = new Value();
  return *v;
}

}  // namespace

Object::Object(SchemaPtr schema) : state_(newState(std::move(schema))) {}
Object::Object(std::shared_ptr<ObjectState> state) : state_(std::move(state)) {}

Object Object::fromDictionary(SchemaPtr schema, const Dictionary& values) {
  Object o(std::move(schema));
  for (const auto& [key, value] : values)
    if (auto i = o.schema().fieldIndex(key))
      o.state_->values.slot(*i) = value;
  return o;
}

const RecordSchema& Object::schema() const {
  return *state_->schema;
}

const SchemaPtr& Object::schemaPtr() const {
  return state_->schema;
}

bool Object::isManaged() const {
  return state_->managed;
}

bool Object::isInvalidated() const {
  if (!state_->managed)
    return false;
  if (state_->deleted)
    return true;
  auto conn = state_->connection;
  if (!conn || !conn->valid())
    return true;
  if (!conn->owningThread())
    throw Exception("IllegalStateException", "Object accessed from incorrect thread.");
  return !conn->exists(*state_->schema, state_->rowid);
}

bool Object::isSameObject(const Object& other) const {
  if (state_ == other.state_)
    return true;
  return state_->managed && other.state_->managed && state_->rowid == other.state_->rowid &&
         state_->schema->name() == other.state_->schema->name() &&
         state_->connection == other.state_->connection;
}

const Value& Object::value(size_t index) const {
  state_->decode(index);
  return state_->values.at(index);
}

Value Object::value(std::string_view name) const {
  auto i = schema().fieldIndex(name);
  return i ? value(*i) : absentValue();
}

void Object::set(size_t index, Value value) {
  if (index >= state_->values.size())
    throw Exception("IllegalArgumentException", "No field at this position");
  if (state_->managed) {
    auto conn = state_->connection;
    if (!conn || state_->deleted)
      throw Exception("IllegalStateException", "Object has been deleted or invalidated.");
    conn->update(*state_, index, value);
  }
  state_->discardWaiting(index);
  state_->values.slot(index) = std::move(value);
}

void Object::set(std::string_view name, Value value) {
  auto i = schema().fieldIndex(name);
  if (!i)
    throw Exception("IllegalArgumentException",
                    "No field " + std::string(name) + " in " + schema().name());
  set(*i, std::move(value));
}

int64_t Object::integer(size_t index) const {
  const auto& v = value(index);
  return v.isNumber() ? v.longLongValue() : 0;
}

bool Object::boolean(size_t index) const {
  const auto& v = value(index);
  return v.isNumber() ? v.boolValue() : false;
}

double Object::real(size_t index) const {
  const auto& v = value(index);
  return v.isNumber() ? v.doubleValue() : 0.0;
}

std::string Object::string(size_t index) const {
  const auto* s = value(index).asString();
  return s ? *s : std::string();
}

Data Object::data(size_t index) const {
  const auto* d = value(index).asData();
  return d ? *d : Data();
}

Date Object::date(size_t index) const {
  const auto& v = value(index);
  if (auto d = v.asDate())
    return *d;
  return Date(v.isNumber() ? v.doubleValue() : 0.0);
}

Array Object::list(size_t index) const {
  const auto* a = value(index).asArray();
  return a ? *a : Array();
}

namespace {

Object embeddedFrom(const Registry& registry, const std::string& kind, const Value& v) {
  auto schema = registry.find(kind);
  if (!schema)
    throw Exception("IllegalArgumentException", "Unknown record kind " + kind);
  const auto* d = v.asDictionary();
  return Object::fromDictionary(schema, d ? *d : Dictionary());
}

std::shared_ptr<const Registry> registryFor(const ObjectState& state) {
  if (auto conn = state.connection)
    return conn->configuration().records();
  return Registry::shared();
}

}  // namespace

std::optional<Object> Object::embeddedObject(size_t index) const {
  const auto& v = value(index);
  if (v.isAbsent() || v.isNull())
    return std::nullopt;
  if (auto state = std::dynamic_pointer_cast<ObjectState>(v.asObject()))
    return Object(state);
  return embeddedFrom(*registryFor(*state_), schema().fieldAt(index).target, v);
}

std::vector<Object> Object::embeddedObjects(size_t index) const {
  std::vector<Object> out;
  const auto* a = value(index).asArray();
  if (!a)
    return out;
  auto registry = registryFor(*state_);
  for (const auto& e : *a) {
    if (auto state = std::dynamic_pointer_cast<ObjectState>(e.asObject()))
      out.push_back(Object(state));
    else
      out.push_back(embeddedFrom(*registry, schema().fieldAt(index).target, e));
  }
  return out;
}

std::vector<Object> Object::embeddedObjects(size_t index, const SchemaPtr& schema) const {
  const auto* entries = value(index).asArray();
  if (!entries)
    return {};
  for (const auto& entry : *entries)
    if (!entry.isDictionary())
      return embeddedObjects(index);
  std::vector<Object> out;
  for (const auto& entry : *entries)
    out.push_back(fromDictionary(schema, *entry.asDictionary()));
  return out;
}

void Object::setEmbedded(size_t index, const std::optional<Object>& object) {
  set(index, object ? Value(object->toDictionary()) : Value());
}

void Object::setEmbedded(size_t index, const std::vector<Object>& objects) {
  Array a;
  for (const auto& o : objects)
    a.push_back(Value(o.toDictionary()));
  set(index, Value(std::move(a)));
}

std::optional<Object> Object::linkedObject(size_t index) const {
  const auto& v = value(index);
  if (auto state = std::dynamic_pointer_cast<ObjectState>(v.asObject()))
    return Object(state);
  if (v.isAbsent() || v.isNull() || !state_->managed)
    return std::nullopt;
  auto conn = state_->connection;
  if (!conn)
    return std::nullopt;
  conn->check();
  auto loaded = conn->loadByPrimaryKey(conn->schema(schema().fieldAt(index).target), v);
  if (!loaded)
    return std::nullopt;
  return Object(loaded);
}

std::vector<Object> Object::linkedObjects(size_t index) const {
  std::vector<Object> out;
  const auto* a = value(index).asArray();
  if (!a)
    return out;
  std::shared_ptr<detail::Connection> conn = state_->connection;
  for (const auto& e : *a) {
    if (auto state = std::dynamic_pointer_cast<ObjectState>(e.asObject())) {
      out.push_back(Object(state));
    } else if (conn && state_->managed) {
      conn->check();
      if (auto loaded = conn->loadByPrimaryKey(conn->schema(schema().fieldAt(index).target), e))
        out.push_back(Object(loaded));
    }
  }
  return out;
}

void Object::setLink(size_t index, const std::optional<Object>& object) {
  set(index, object ? Value(std::static_pointer_cast<platform::Object>(object->state_)) : Value());
}

void Object::setLinks(size_t index, const std::vector<Object>& objects) {
  Array a;
  for (const auto& o : objects)
    a.push_back(Value(std::static_pointer_cast<platform::Object>(o.state_)));
  set(index, Value(std::move(a)));
}

namespace {

Dictionary linkedDictionary(const Object& record, std::vector<Object>& path) {
  Dictionary d = record.toDictionary();
  path.push_back(record);
  const auto& s = record.schema();
  auto form = [&path](const Object& linked) -> Value {
    for (const auto& open : path)
      if (open.isSameObject(linked)) {
        auto pk = linked.schema().primaryKeyIndex();
        return pk ? linked.value(*pk) : Value();
      }
    return Value(linkedDictionary(linked, path));
  };
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const auto& f = s.fieldAt(i);
    if (f.type == FieldType::link) {
      auto linked = record.linkedObject(i);
      d.set(f.name, linked ? form(*linked) : Value());
    } else if (f.type == FieldType::linkList) {
      Array out;
      for (const auto& linked : record.linkedObjects(i))
        out.push_back(form(linked));
      d.set(f.name, Value(std::move(out)));
    }
  }
  path.pop_back();
  return d;
}

}  // namespace

Dictionary Object::toDictionary(LinkForm links) const {
  if (links == LinkForm::primaryKey)
    return toDictionary();
  std::vector<Object> path;
  return linkedDictionary(*this, path);
}

Dictionary Object::toDictionary() const {
  state_->decodeAll();
  Dictionary d;
  const auto& s = schema();
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const auto& f = s.fieldAt(i);
    const auto& v = state_->values[i];
    auto plain = [&](const Value& e) -> Value {
      auto state = std::dynamic_pointer_cast<ObjectState>(e.asObject());
      if (!state)
        return e;
      Object o(state);
      if (f.type == FieldType::link || f.type == FieldType::linkList) {
        auto pk = o.schema().primaryKeyIndex();
        return pk ? o.value(*pk) : Value();
      }
      return Value(o.toDictionary());
    };
    if (const auto* a = v.asArray(); a && f.type != FieldType::list) {
      Array out;
      for (const auto& e : *a)
        out.push_back(plain(e));
      d.set(f.name, Value(std::move(out)));
    } else if (f.type == FieldType::date && v.isNumber()) {
      d.set(f.name, Value(Date(v.doubleValue())));
    } else {
      d.set(f.name, plain(v));
    }
  }
  return d;
}

Object Object::detachedCopy() const& {
  auto state = std::make_shared<ObjectState>();
  state->schema = state_->schema;
  // Texts not decoded yet go to the copy as they are.
  state_->copyFieldsTo(*state);
  detachLinks(*state);
  return Object(state);
}

Object Object::detachedCopy() && {
  if (state_.use_count() != 1)
    return std::as_const(*this).detachedCopy();
  detachLinks(*state_);
  state_->connection.reset();
  state_->rowid = 0;
  state_->managed = false;
  state_->deleted = false;
  return Object(std::move(state_));
}

namespace {

// Whether records of the kind link other records, remembered for the last kind asked on the
// thread (a list of detached copies asks it of one kind for every record).
bool hasLinkFields(const SchemaPtr& schema) {
  thread_local std::weak_ptr<const RecordSchema> lastKind;
  thread_local bool lastHasLinks = false;
  // The same control block is the same schema: the weak reference keeps the block from reuse.
  if (!lastKind.owner_before(schema) && !schema.owner_before(lastKind) && !lastKind.expired())
    return lastHasLinks;
  bool links = false;
  for (const auto& f : schema->fields())
    links = links || f.type == FieldType::link || f.type == FieldType::linkList;
  lastKind = schema;
  lastHasLinks = links;
  return links;
}

}  // namespace

void Object::detachLinks(ObjectState& state) const {
  if (!hasLinkFields(state.schema))
    return;
  for (size_t i = 0; i < state.values.size(); ++i) {
    const auto& f = state.schema->fieldAt(i);
    if (f.type == FieldType::link) {
      if (auto linked = linkedObject(i))
        state.values.slot(i) =
            Value(std::static_pointer_cast<platform::Object>(linked->detachedCopy().state_));
    } else if (f.type == FieldType::linkList) {
      Array a;
      for (const auto& o : linkedObjects(i))
        a.push_back(Value(std::static_pointer_cast<platform::Object>(o.detachedCopy().state_)));
      state.values.slot(i) = Value(std::move(a));
    }
  }
}

void Object::refresh() {
  if (!state_->managed || state_->deleted)
    return;
  auto conn = state_->connection;
  if (!conn)
    return;
  conn->check();
  if (auto loaded = conn->load(state_->schema, state_->rowid)) {
    loaded->decodeAll();
    state_->decodeAll();
    state_->values = std::move(loaded->values);
  } else
    state_->deleted = true;
}

}  // namespace platform::db
