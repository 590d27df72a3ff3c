/*
 * Holds the fixed four-digit texts of fifteen standard GATT descriptors. The accessors share no
 * state and build a new string on each call. The session code uses one of them, the client
 * characteristic configuration, which it requires before it turns notifications on.
 */
#include "ble/BLEDescriptorUuids.h"

namespace velmo {

std::string BLEDescriptorUuids::CHARACTERISTIC_EXTENDED_PROPERTIES() {
  return "2900";
}
std::string BLEDescriptorUuids::CHARACTERISTIC_USER_DESCRIPTION() {
  return "2901";
}
std::string BLEDescriptorUuids::CLIENT_CHARACTERISTIC_CONFIGURATION() {
  return "2902";
}
std::string BLEDescriptorUuids::SERVER_CHARACTERISTIC_CONFIGURATION() {
  return "2903";
}
std::string BLEDescriptorUuids::CHARACTERISTIC_PRESENTATION_FORMAT() {
  return "2904";
}
std::string BLEDescriptorUuids::CHARACTERISTIC_AGGREGATE_FORMAT() {
  return "2905";
}
std::string BLEDescriptorUuids::VALID_RANGE() {
  return "2906";
}
std::string BLEDescriptorUuids::EXTERNAL_REPORT_REFERENCE() {
  return "2907";
}
std::string BLEDescriptorUuids::REPORT_REFERENCE() {
  return "2908";
}
std::string BLEDescriptorUuids::NUMBER_OF_DIGITALS() {
  return "2909";
}
// The digits are hexadecimal and stay lower case: after 2909 comes 290a, not 2910.
std::string BLEDescriptorUuids::VALUE_TRIGGER_SETTING() {
  return "290a";
}
std::string BLEDescriptorUuids::ES_CONFIGURATION() {
  return "290b";
}
std::string BLEDescriptorUuids::ES_MEASUREMENT() {
  return "290c";
}
std::string BLEDescriptorUuids::ES_TRIGGER_SETTING() {
  return "290d";
}
std::string BLEDescriptorUuids::TIME_TRIGGER_SETTING() {
  return "290e";
}

}  // namespace velmo
