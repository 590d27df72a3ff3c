/*
 * Builds the version text in layers, each adding to the one below: "08.03.001", then
 * "08.03.001_000", then "08.03.001_000_003".
 */
#include "api/MBRTCommunicationLibrary.h"

namespace velmo {

std::string MBRTCommunicationLibrary::bleCoreVersion() {
  return std::string("08") + "." + "03" + "." + "001";
}

std::string MBRTCommunicationLibrary::deviceAccessVersion() {
  return bleCoreVersion() + "_" + "000";
}

std::string MBRTCommunicationLibrary::VERSION() {
  return deviceAccessVersion() + "_" + "003";
}

}  // namespace velmo
