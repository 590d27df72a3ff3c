/*
 * Converts a country entry between its JSON dictionary and the struct, and builds the state
 * picker's entries from it. Decoding is strict and stops at the first problem, so a caller gets
 * either a complete Country or one error. encode() writes the same seven keys that decode()
 * requires, so its result can be decoded again.
 */
#include "region/Country.h"

#include <algorithm>
#include <cctype>

#include "base/FileLoader.h"
#include "ui/Localization.h"

namespace vantaline {

namespace countryrecord {

// Writes to error only when the key is missing; the kind of the value is left for the caller to
// check.
const platform::Value* required(const platform::Dictionary& table,
                                std::string_view key,
                                platform::Error* error) {
  const platform::Value* found = table.find(key);
  if (!found)
    *error = decoding::keyNotFound(key);
  return found;
}

std::string lowerCasedCode(std::string text) {
  // The character goes in as unsigned char because std::tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace countryrecord

platform::Result<Country> Country::decode(const platform::Value& value) {
  const platform::Dictionary* table = value.asDictionary();
  if (!table)
    return platform::fail(decoding::typeMismatch());
  Country country;
  platform::Error error;
  // Both helpers return false with the shared error filled in, and assign the target only after
  // the key and the kind have been checked.
  auto text = [&](std::string_view key, std::string& into) {
    const platform::Value* found = countryrecord::required(*table, key, &error);
    if (!found)
      return false;
    if (!found->isString()) {
      error = decoding::typeMismatch();
      return false;
    }
    into = *found->asString();
    return true;
  };
  auto flag = [&](std::string_view key, bool& into) {
    const platform::Value* found = countryrecord::required(*table, key, &error);
    if (!found)
      return false;
    if (!found->isBool()) {
      error = decoding::typeMismatch();
      return false;
    }
    into = found->boolValue();
    return true;
  };
  // The || chain stops at the first helper that fails, so error still describes that key and is
  // not overwritten by a later one.
  if (!text("RegionName", country.regionName) || !text("RegionCode", country.regionCode) ||
      !text("CountryName", country.countryName) || !text("CountryCode", country.countryCode) ||
      !flag("Enabled", country.enabled) || !flag("FullOffline", country.fullOffline))
    return platform::fail(error);
  const platform::Value* states = countryrecord::required(*table, "States", &error);
  if (!states)
    return platform::fail(error);
  const platform::Array* list = states->asArray();
  if (!list)
    return platform::fail(decoding::typeMismatch());
  // An empty array is accepted and leaves states empty; one element that is not a string rejects
  // the whole country.
  for (const auto& state : *list) {
    if (!state.isString())
      return platform::fail(decoding::typeMismatch());
    country.states.push_back(*state.asString());
  }
  return country;
}

platform::Value Country::encode() const {
  platform::Array stateList;
  for (const auto& state : states)
    stateList.emplace_back(state);
  return platform::Dictionary{{"RegionName", platform::Value(regionName)},
                              {"RegionCode", platform::Value(regionCode)},
                              {"CountryName", platform::Value(countryName)},
                              {"CountryCode", platform::Value(countryCode)},
                              {"Enabled", platform::Value(enabled)},
                              {"FullOffline", platform::Value(fullOffline)},
                              {"States", platform::Value(std::move(stateList))}};
}

std::optional<std::vector<platform::Dictionary>> Country::stateSelectionItems() const {
  if (states.empty())
    return std::nullopt;
  std::vector<platform::Dictionary> items;
  // For the country "CA" and the state "ON" the lookup key is "state_name_ca_on", while the
  // entry's "KEY" stays "ON" as stored.
  const std::string prefix = "state_name_" + countryrecord::lowerCasedCode(countryCode) + "_";
  for (const auto& state : states)
    items.push_back(
        {{"LABEL", platform::Value(localized(prefix + countryrecord::lowerCasedCode(state)))},
         {"KEY", platform::Value(state)}});
  // Compared with the code as stored, so a lower-case "ca" gets no extra entry. A "CA" without
  // states has already returned above.
  if (countryCode == "CA")
    items.push_back(
        {{"LABEL", platform::Value(localized("def_others"))}, {"KEY", platform::Value("OTHER")}});
  return items;
}

}  // namespace vantaline
