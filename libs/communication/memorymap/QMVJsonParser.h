// QMVJsonParser: finds and parses one of the four memory-map documents of a device model, either
// in a folder ("<folder>/<kind>.json") or among the library's resources
// ("memoryMapJson/<equipment>/<equipment>_<kind>.json"). Nothing fails loudly: an unknown file
// type, a missing file or a document that does not parse gives an absent value. An equipment name
// that is not a single file-name part (empty, holding "/" or "..") finds nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/foundation/Value.h"

namespace velmo {

class QMVJsonParser {
 public:
  static platform::Value getProtocolFileWithFolderPath(std::string_view folderPath,
                                                       int64_t fileType);
  static platform::Value getProtocolFileWithEquipmentName(std::string_view equipmentName,
                                                          int64_t fileType);
};

}  // namespace velmo
