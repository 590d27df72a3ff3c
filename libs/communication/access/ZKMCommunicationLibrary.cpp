/*
 * Appends the fixed suffix "_000" to the Bluetooth core's version string.
 */
#include "access/ZKMCommunicationLibrary.h"

#include "ble/BLECommunicationLibrary.h"

namespace velmo {

std::string ZKMCommunicationLibrary::VERSION() {
  return BLECommunicationLibrary::VERSION() + "_" + "000";
}

}  // namespace velmo
