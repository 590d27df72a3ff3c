#include "shell/Menu.h"

#include "shell/Decodable.h"

namespace vantaline {

platform::Result<Menu> Menu::decode(const platform::Value& value) {
  const platform::Dictionary* entry = value.asDictionary();
  if (!entry)
    return platform::fail(decoding::typeMismatch());
  const platform::Value* name = entry->find("name");
  if (!name)
    return platform::fail(decoding::keyNotFound("name"));
  if (!name->isString())
    return platform::fail(decoding::typeMismatch());
  Menu menu;
  menu.name = name->stringValue();
  return menu;
}

platform::Value Menu::encode() const {
  return platform::Dictionary{{"name", platform::Value(name)}};
}

}  // namespace vantaline
