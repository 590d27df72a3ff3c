// ConnectedDeviceBeacon: pairs a paired device's local name with its beacon proximity identifier.
// It archives to a keyed form: a dictionary with "name" (the name as text) and "uuid" (the
// identifier as its 16 bytes), written to and read from a property list. Restoring never fails:
// a missing or mistyped "name" gives the empty name, a missing or mistyped "uuid" a new random
// identifier.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDeviceBeacon : public platform::Object {
 public:
  ConnectedDeviceBeacon(std::string name, platform::UUID uuid)
      : name_(std::move(name)), uuid_(uuid) {}

  const std::string& name() const { return name_; }
  const platform::UUID& uuid() const { return uuid_; }

  // The keyed form and its restoration.
  platform::Dictionary encode() const;
  static std::shared_ptr<ConnectedDeviceBeacon> decode(const platform::Value& archive);

  // The keyed form as an XML property list, and back; only a document that is no property list
  // fails.
  platform::Result<platform::Data> archivedData() const;
  static platform::Result<std::shared_ptr<ConnectedDeviceBeacon>> unarchive(
      const platform::Data& data);

  std::string description() const override;

 private:
  const std::string name_;
  const platform::UUID uuid_;
};

}  // namespace vantaline
