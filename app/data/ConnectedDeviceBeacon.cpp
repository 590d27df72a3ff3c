/*
 * Turns a beacon into a dictionary or an XML property list and back, with both XML methods going
 * through encode and decode so that those two alone settle the keys and the byte layout.
 */
#include "data/ConnectedDeviceBeacon.h"

#include <algorithm>

#include "platform/foundation/PropertyList.h"

namespace vantaline {

platform::Dictionary ConnectedDeviceBeacon::encode() const {
  const auto& bytes = uuid_.bytes();
  return platform::Dictionary{
      {"name", platform::Value(name_)},
      {"uuid", platform::Value(platform::Data(bytes.data(), bytes.size()))}};
}

std::shared_ptr<ConnectedDeviceBeacon> ConnectedDeviceBeacon::decode(
    const platform::Value& archive) {
  const std::string* name = archive["name"].asString();
  const platform::Data* bytes = archive["uuid"].asData();
  platform::UUID uuid;  // a new random identifier unless the archive holds one
  // The copy below reads exactly raw.size() bytes, so the length must match first: a 15-byte value
  // would be read past its end, and it leaves the random identifier in place instead.
  if (bytes != nullptr && bytes->size() == platform::UUID::Bytes().size()) {
    platform::UUID::Bytes raw;
    std::copy(bytes->bytes(), bytes->bytes() + raw.size(), raw.begin());
    uuid = platform::UUID(raw);
  }
  return std::make_shared<ConnectedDeviceBeacon>(name ? *name : std::string(), uuid);
}

platform::Result<platform::Data> ConnectedDeviceBeacon::archivedData() const {
  return platform::PropertyList::serializeXML(platform::Value(encode()));
}

platform::Result<std::shared_ptr<ConnectedDeviceBeacon>> ConnectedDeviceBeacon::unarchive(
    const platform::Data& data) {
  auto archive = platform::PropertyList::parse(data);
  if (!archive) {
    // The parse error is passed on as it is, before archive is dereferenced.
    return platform::fail(archive.error());
  }
  return decode(*archive);
}

std::string ConnectedDeviceBeacon::description() const {
  return "<ConnectedDeviceBeacon " + name_ + " " + uuid_.uuidString() + ">";
}

}  // namespace vantaline
