/*
 * Converts a menu entry to and from its dictionary form. decode walks two tables, texts and then
 * flags, that pair each key with the member it fills, and it returns the first error it meets, so
 * a half-filled entry never reaches the caller. encode writes the same twelve keys, which lets
 * decode read its result back. A new field therefore has to be added to both, and entries stored
 * without it will then fail to decode.
 */
#include "shell/Menu.h"

#include "shell/Decodable.h"

namespace vantaline {

namespace menurecord {

// Reads a required text without converting other types. An entry without "id" fails with
// keyNotFound, and one whose "id" is the number 7 fails with typeMismatch.
platform::Result<std::string> text(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  if (!value)
    return platform::fail(decoding::keyNotFound(key));
  if (!value->isString())
    return platform::fail(decoding::typeMismatch());
  return value->stringValue();
}

// Follows the same rule for Bools: the text "true" is a type mismatch, not a true flag.
platform::Result<bool> flag(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  if (!value)
    return platform::fail(decoding::keyNotFound(key));
  if (!value->isBool())
    return platform::fail(decoding::typeMismatch());
  return value->boolValue();
}

}  // namespace menurecord

platform::Result<Menu> Menu::decode(const platform::Value& value) {
  const platform::Dictionary* entry = value.asDictionary();
  if (!entry)
    return platform::fail(decoding::typeMismatch());
  Menu menu;
  // The first element spells out std::pair so that the list's type can be deduced; the others
  // convert to it. The table order decides which error is reported: an entry lacking both "name"
  // and "id" reports "name".
  for (auto [key, field] : {std::pair{"name", &menu.name},
                            {"screenTitle", &menu.screenTitle},
                            {"description", &menu.description},
                            {"image", &menu.image},
                            {"menuImage", &menu.menuImage},
                            {"deselectedImage", &menu.deselectedImage},
                            {"storyBoard", &menu.storyBoard},
                            {"rootViewController", &menu.rootViewController},
                            {"id", &menu.id}}) {
    auto read = menurecord::text(*entry, key);
    if (!read)
      return platform::fail(read.error());
    *field = std::move(*read);
  }
  // The defaults in the struct do not stand in for absent flags: an entry without "isEnabled" is
  // refused, although the member starts as true.
  for (auto [key, field] : {std::pair{"isEnabled", &menu.isEnabled},
                            {"isPrimary", &menu.isPrimary},
                            {"isPremium", &menu.isPremium}}) {
    auto read = menurecord::flag(*entry, key);
    if (!read)
      return platform::fail(read.error());
    *field = *read;
  }
  return menu;
}

platform::Value Menu::encode() const {
  return platform::Dictionary{{"name", platform::Value(name)},
                              {"screenTitle", platform::Value(screenTitle)},
                              {"description", platform::Value(description)},
                              {"image", platform::Value(image)},
                              {"menuImage", platform::Value(menuImage)},
                              {"deselectedImage", platform::Value(deselectedImage)},
                              {"storyBoard", platform::Value(storyBoard)},
                              {"rootViewController", platform::Value(rootViewController)},
                              {"isEnabled", platform::Value(isEnabled)},
                              {"isPrimary", platform::Value(isPrimary)},
                              {"id", platform::Value(id)},
                              {"isPremium", platform::Value(isPremium)}};
}

}  // namespace vantaline
