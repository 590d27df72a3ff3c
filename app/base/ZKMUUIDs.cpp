#include "base/ZKMUUIDs.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline::sdk {

const ZKMUUIDs& ZKMUUIDs::shared() {
  using U = platform::bluetooth::BluetoothUUID;
  static const ZKMUUIDs table{
      U::parse("180F"),
      U::parse("1810"),
      U::parse("181B"),
      U::parse("1805"),
      U::parse("180A"),
      U::parse("D8018259-7517-5D34-A36E-34C153FA7691"),
      U::parse("181C"),
      U::parse("181D"),
      U::parse("6E400001-B5A3-F393-EFA9-E50E24DCCA9E"),
      U::parse("1809"),
      U::parse("2A19"),
      U::parse("2A49"),
      U::parse("2A35"),
      U::parse("2A9B"),
      U::parse("2A9C"),
      U::parse("2A2B"),
      U::parse("2A99"),
      U::parse("2A85"),
      U::parse("2A8C"),
      U::parse("2A8E"),
      U::parse("2A24"),
      U::parse("A7393A3B-0077-5E91-A8C6-F738D5A5F4A1"),
      U::parse("2A52"),
      U::parse("2A9F"),
      U::parse("2A9D"),
      U::parse("2A9E"),
      U(0x2904),
      U::parse("6E4000F0-B5A3-F393-EFA9-E50E24DCCA9E"),
      U::parse("6E4000F1-B5A3-F393-EFA9-E50E24DCCA9E"),
      U::parse("6E4000F3-B5A3-F393-EFA9-E50E24DCCA9E"),
      U::parse("2A1C"),
  };
  return table;
}

namespace zkmuuids {

platform::Dictionary loadDescriptions() {
  auto path = platform::Bundle::main().pathForResource("UUIDDescriptions", "plist");
  if (!path)
    return {};
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isDictionary())
    return {};
  return *list->asDictionary();
}

}  // namespace zkmuuids

std::string ZKMUUIDDescription(const platform::bluetooth::BluetoothUUID& uuid) {
  static const platform::Dictionary descriptions = zkmuuids::loadDescriptions();
  std::string text = uuid.UUIDString();
  std::string key = text;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const platform::Value* name = descriptions.find(key);
  return (name && name->isString() ? *name->asString() : std::string("Unknown")) + " (" + text +
         ")";
}

}  // namespace vantaline::sdk
