/*
 * Converts the migration choice between its stored records and the dictionary form.
 * UserDataMigrate embeds up to two MigrateObject parts, both read through part(), and its
 * dictionary() delegates to theirs. A part that was never set stays absent in both directions,
 * which differs from a part whose flags are all 0.
 */
#include "data/UserDataMigrate.h"

namespace vantaline {
namespace datamigrateform {

int64_t integerEntry(const platform::Dictionary& dictionary, const char* key) {
  const platform::Value value = dictionary.get(key);
  // Texts, fractions and missing keys all become 0, so a malformed flag counts as not chosen.
  return value.isInteger() ? value.longLongValue() : 0;
}

// Reads an embedded part whether the owner holds it as a plain dictionary or as an embedded
// object. Either way the result is a new object built from the fields, so changing it does not
// change the owner; hand it back through setHistory() or setFuture().
std::optional<MigrateObject> part(const platform::db::Object& owner, size_t index) {
  if (const platform::Dictionary* values = owner.value(index).asDictionary())
    return MigrateObject(platform::db::Object::fromDictionary(MigrateObject::schema(), *values));
  auto embedded = owner.embeddedObject(index);
  if (!embedded)
    return std::nullopt;
  return MigrateObject(
      platform::db::Object::fromDictionary(MigrateObject::schema(), embedded->toDictionary()));
}

}  // namespace datamigrateform
using namespace datamigrateform;

platform::db::SchemaPtr MigrateObject::schema() {
  using platform::db::FieldType;
  // The order matches the Field enum, which the accessors use as positions.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("MigrateObject")
                                   .field("bloodPressure", FieldType::integer)
                                   .field("activity", FieldType::integer)
                                   .field("weight", FieldType::integer));
  return schema;
}

// The key here is "bp" while the schema's field is "bloodPressure", so this form and the
// schema-named one that part() passes to fromDictionary() are not interchangeable.
MigrateObject::MigrateObject(const platform::Dictionary& dictionary) : Object(schema()) {
  set(kBloodPressure, platform::Value(integerEntry(dictionary, "bp")));
  set(kActivity, platform::Value(integerEntry(dictionary, "activity")));
  set(kWeight, platform::Value(integerEntry(dictionary, "weight")));
}

platform::Dictionary MigrateObject::dictionary() const {
  return platform::Dictionary{
      {"bp", bloodPressure()}, {"activity", activity()}, {"weight", weight()}};
}

platform::db::SchemaPtr UserDataMigrate::schema() {
  // The embedded type is given by name, which has to equal the one MigrateObject::schema()
  // registers.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserDataMigrate")
                                   .embedded("history", "MigrateObject")
                                   .embedded("future", "MigrateObject"));
  return schema;
}

UserDataMigrate::UserDataMigrate(const platform::Dictionary& dictionary) : Object(schema()) {
  // A value that is not an object leaves the part unset instead of creating one with zero flags.
  if (const platform::Dictionary* history = dictionary.get("history").asDictionary())
    setEmbedded(kHistory, std::optional<platform::db::Object>(MigrateObject(*history)));
  if (const platform::Dictionary* future = dictionary.get("future").asDictionary())
    setEmbedded(kFuture, std::optional<platform::db::Object>(MigrateObject(*future)));
}

std::optional<MigrateObject> UserDataMigrate::history() const {
  return part(*this, kHistory);
}

std::optional<MigrateObject> UserDataMigrate::future() const {
  return part(*this, kFuture);
}

void UserDataMigrate::setHistory(const MigrateObject& history) {
  setEmbedded(kHistory, std::optional<platform::db::Object>(history));
}

void UserDataMigrate::setFuture(const MigrateObject& future) {
  setEmbedded(kFuture, std::optional<platform::db::Object>(future));
}

platform::Dictionary UserDataMigrate::dictionary() const {
  // With neither part set the result is an empty dictionary.
  platform::Dictionary out;
  if (auto h = history())
    out.set("history", h->dictionary());
  if (auto f = future())
    out.set("future", f->dictionary());
  return out;
}

}  // namespace vantaline
