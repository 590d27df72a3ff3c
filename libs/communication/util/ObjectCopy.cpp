#include "util/ObjectCopy.h"

#include <algorithm>

namespace velmo {

platform::Dictionary ObjectCopy::SelectCopy(const platform::Value& dictionary,
                                            const platform::Value& copyKeys) {
  platform::Dictionary out;
  const platform::Dictionary* d = dictionary.asDictionary();
  const platform::Array* keys = copyKeys.asArray();
  if (!d || !keys)
    return out;
  for (const auto& [key, value] : *d) {
    bool wanted = std::any_of(keys->begin(), keys->end(), [&key = key](const platform::Value& k) {
      const std::string* s = k.asString();
      return s && *s == key;
    });
    if (wanted)
      out.set(key, value);
  }
  return out;
}

platform::Array ObjectCopy::selectCopyArray(const platform::Value& array,
                                            const platform::Value& copyKeys) {
  platform::Array out;
  const platform::Array* items = array.asArray();
  const platform::Array* keys = copyKeys.asArray();
  if (!items || !keys)
    return out;
  for (const auto& item : *items) {
    const std::string* s = item.asString();
    if (!s)
      continue;
    bool wanted = std::any_of(keys->begin(), keys->end(), [s](const platform::Value& k) {
      const std::string* ks = k.asString();
      return ks && *ks == *s;
    });
    if (wanted)
      out.push_back(item);
  }
  return out;
}

}  // namespace velmo
