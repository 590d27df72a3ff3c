// ScanData: one device that a scan of the communication library found: the library's device
// object, the category and model numbers from the advertisement, the advertised local name, the
// peripheral identifier, the signal strength as text, the advertisement's option dictionary and
// the resume text of the device's last transfer. It travels as an object inside dictionaries
// (the transfer information's "scanData").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {
class MBRTDevice;
}

namespace vantaline {

struct ScanData : platform::Object {
  std::shared_ptr<velmo::MBRTDevice> mbrtDevice;
  int64_t categoryID = 0;
  int64_t modelID = 0;
  std::string localName;
  std::string bdAdress;
  std::string rssi;
  platform::Dictionary option;
  std::string resume;

  std::string description() const override { return "<ScanData " + localName + ">"; }
};

}  // namespace vantaline
