// The diary entries of a reading: NormalConsumed (an item of the consumed catalogue) and
// ManualConsumed (one the user typed), NormalSymptom and ManualSymptom likewise for symptoms.
// Each is a key-less record of a text `key` and a flag `isSelected`, kept in the lists of the
// reading it belongs to. A catalogue entry's key is the catalogue item's identifier; a typed
// entry's key is the user's text, "_MANUAL_" and its creation time in milliseconds.
// WhatIConsumed is a consumed item as the diary screen offers it.
#pragma once

#include <optional>
#include <string>

#include "base/Milliseconds.h"
#include "platform/db/Object.h"

namespace platform::db {
class Registry;
}

namespace vantaline {

// A consumed item of the diary screen; `id` is "MANUAL" for an item the user typed.
struct WhatIConsumed {
  std::string id;
  std::string title;
  std::optional<std::string> image;
  bool selected = false;
};

// The fields every diary entry has.
class DiaryEntry : public platform::db::Object {
 public:
  enum Field : size_t { kKey = 0, kIsSelected = 1 };

  std::string key() const { return string(kKey); }
  void setKey(const std::string& v) { set(kKey, platform::Value(v)); }
  bool isSelected() const { return boolean(kIsSelected); }
  void setIsSelected(bool v) { set(kIsSelected, platform::Value(v)); }

 protected:
  explicit DiaryEntry(platform::db::Object object) : Object(std::move(object)) {}
  // The schema of a diary entry kind of that name.
  static platform::db::SchemaPtr makeDiarySchema(const char* kind);
};

class NormalConsumed : public DiaryEntry {
 public:
  static platform::db::SchemaPtr schema();
  NormalConsumed() : DiaryEntry(platform::db::Object(schema())) {}
  explicit NormalConsumed(platform::db::Object object) : DiaryEntry(std::move(object)) {}
};

class ManualConsumed : public NormalConsumed {
 public:
  static platform::db::SchemaPtr schema();
  ManualConsumed() : NormalConsumed(platform::db::Object(schema())) {}
  explicit ManualConsumed(platform::db::Object object) : NormalConsumed(std::move(object)) {}
};

class NormalSymptom : public DiaryEntry {
 public:
  static platform::db::SchemaPtr schema();
  NormalSymptom() : DiaryEntry(platform::db::Object(schema())) {}
  explicit NormalSymptom(platform::db::Object object) : DiaryEntry(std::move(object)) {}
};

class ManualSymptom : public NormalSymptom {
 public:
  static platform::db::SchemaPtr schema();
  ManualSymptom() : NormalSymptom(platform::db::Object(schema())) {}
  explicit ManualSymptom(platform::db::Object object) : NormalSymptom(std::move(object)) {}
};

// A new typed entry of class Entry (ManualConsumed or ManualSymptom) for a diary item (anything
// with `title` and `selected`): key = title + "_MANUAL_" + now in milliseconds, isSelected = the
// item's `selected`.
template <class Entry, class Item>
Entry makeManualDiaryEntry(const Item& item) {
  Entry entry;
  entry.setKey(item.title + "_MANUAL_" + std::to_string(currentTimeMilliseconds()));
  entry.setIsSelected(item.selected);
  return entry;
}

// Adds the four diary entry kinds.
void registerDiaryEntries(platform::db::Registry& registry);

}  // namespace vantaline
