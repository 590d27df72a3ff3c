/*
 * Builds the dotted version text from its three parts on each call.
 */
#include "ble/BLECommunicationLibrary.h"

namespace velmo {

std::string BLECommunicationLibrary::VERSION() {
  return std::string("08") + "." + "03" + "." + "001";
}

}  // namespace velmo
