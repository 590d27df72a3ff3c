/*
 * Reads typed values out of a parsed configuration table. The keyed readers look the key up, ask
 * the value for the wanted kind and give the fallback, nullptr or nullopt when either step yields
 * nothing, so a caller cannot tell a missing key from a mistyped one. The object readers return
 * pointers obtained from the table's own values, so keep the table alive while using them; the
 * text readers return copies.
 */
#include "region/RegionValues.h"

namespace vantaline::regionvalues {

const platform::Dictionary* object(const platform::Dictionary& table, std::string_view key) {
  const platform::Value* found = table.find(key);
  return found ? found->asDictionary() : nullptr;
}

bool isObjectOfTexts(const platform::Value& value) {
  const platform::Dictionary* table = value.asDictionary();
  if (!table)
    return false;
  // An empty object passes, since no entry breaks the rule.
  for (const auto& [entryKey, entry] : *table)
    if (!entry.isString())
      return false;
  return true;
}

const platform::Dictionary* objectOfTexts(const platform::Dictionary& table, std::string_view key) {
  const platform::Value* found = table.find(key);
  return found && isObjectOfTexts(*found) ? found->asDictionary() : nullptr;
}

std::string text(const platform::Dictionary& table,
                 std::string_view key,
                 std::string_view fallback) {
  const platform::Value* found = table.find(key);
  const std::string* value = found ? found->asString() : nullptr;
  return value ? *value : std::string(fallback);
}

std::optional<std::string> optionalText(const platform::Dictionary& table, std::string_view key) {
  const platform::Value* found = table.find(key);
  const std::string* value = found ? found->asString() : nullptr;
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

bool boolean(const platform::Dictionary& table, std::string_view key, bool fallback) {
  const platform::Value* found = table.find(key);
  if (!found)
    return fallback;
  if (found->isBool())
    return found->boolValue();
  // The comparison is exact: 1.0 gives true, while 2 or 0.5 leaves the fallback.
  if (found->isInteger() || found->isDouble()) {
    const double number = found->doubleValue();
    if (number == 0 || number == 1)
      return number == 1;
  }
  return fallback;
}

std::optional<std::vector<std::string>> textList(const platform::Value& value) {
  const platform::Array* list = value.asArray();
  if (!list)
    return std::nullopt;
  std::vector<std::string> out;
  out.reserve(list->size());
  for (const auto& element : *list) {
    const std::string* entry = element.asString();
    // One element of another kind discards the whole list: ["a", 1] gives nullopt, not ["a"].
    if (!entry)
      return std::nullopt;
    out.push_back(*entry);
  }
  return out;
}

std::vector<std::string> texts(const platform::Dictionary& table,
                               std::string_view key,
                               const std::vector<std::string>& fallback) {
  const platform::Value* found = table.find(key);
  if (!found)
    return fallback;
  auto list = textList(*found);
  // An empty array is a valid list, so it replaces even a non-empty fallback.
  return list ? *list : fallback;
}

}  // namespace vantaline::regionvalues
