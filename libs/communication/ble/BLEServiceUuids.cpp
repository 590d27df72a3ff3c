#include "ble/BLEServiceUuids.h"

#include "ble/MakerIdentifiers.h"

namespace velmo {

std::string BLEServiceUuids::ALERT_NOTIFICATION() {
  return "1811";
}
std::string BLEServiceUuids::AUTOMATION_IO() {
  return "1815";
}
std::string BLEServiceUuids::BATTERY_SERVICE() {
  return "180f";
}
std::string BLEServiceUuids::BLOOD_PRESSURE() {
  return "1810";
}
std::string BLEServiceUuids::BODY_COMPOSITION() {
  return "181b";
}
std::string BLEServiceUuids::BOND_MANAGEMENT() {
  return "181e";
}
std::string BLEServiceUuids::CONTINUOUS_GLUCOSE_MONITORING() {
  return "181f";
}
std::string BLEServiceUuids::CURRENT_TIME() {
  return "1805";
}
std::string BLEServiceUuids::CYCLING_POWER() {
  return "1818";
}
std::string BLEServiceUuids::CYCLING_SPEED_AND_CADENCE() {
  return "1816";
}
std::string BLEServiceUuids::DEVICE_INFORMATION() {
  return "180a";
}
std::string BLEServiceUuids::ENVIRONMENTAL_SENSING() {
  return "181a";
}
std::string BLEServiceUuids::GENERIC_ACCESS() {
  return "1800";
}
std::string BLEServiceUuids::GENERIC_ATTRIBUTE() {
  return "1801";
}
std::string BLEServiceUuids::GLUCOSE() {
  return "1808";
}
std::string BLEServiceUuids::HEALTH_THERMOMETER() {
  return "1809";
}
std::string BLEServiceUuids::HEART_RATE() {
  return "180d";
}
std::string BLEServiceUuids::HTTP_PROXY() {
  return "1823";
}
std::string BLEServiceUuids::HUMAN_INTERFACE_DEVICE() {
  return "1812";
}
std::string BLEServiceUuids::IMMEDIATE_ALERT() {
  return "1802";
}
std::string BLEServiceUuids::INDOOR_POSITIONING() {
  return "1821";
}
std::string BLEServiceUuids::INTERNET_PROTOCOL_SUPPORT() {
  return "1820";
}
std::string BLEServiceUuids::LINK_LOSS() {
  return "1803";
}
std::string BLEServiceUuids::LOCATION_AND_NAVIGATION() {
  return "1819";
}
std::string BLEServiceUuids::NEXT_DST_CHANGE() {
  return "1807";
}
std::string BLEServiceUuids::OBJECT_TRANSFER() {
  return "1825";
}
std::string BLEServiceUuids::PHONE_ALERT_STATUS() {
  return "180e";
}
std::string BLEServiceUuids::PULSE_OXIMETER() {
  return "1822";
}
std::string BLEServiceUuids::REFERENCE_TIME_UPDATE() {
  return "1806";
}
std::string BLEServiceUuids::RUNNING_SPEED_AND_CADENCE() {
  return "1814";
}
std::string BLEServiceUuids::SCAN_PARAMETERS() {
  return "1813";
}
std::string BLEServiceUuids::TRANSPORT_DISCOVERY() {
  return "1824";
}
std::string BLEServiceUuids::TX_POWER() {
  return "1804";
}
std::string BLEServiceUuids::USER_DATA() {
  return "181c";
}
std::string BLEServiceUuids::WEIGHT_SCALE() {
  return "181d";
}
std::string BLEServiceUuids::VELMO_JORVEL_LINK() {
  return "e1a3df96-b711-5d90-8bde-bc081cece7fc";
}
std::string BLEServiceUuids::VELMO_JORVEL_LINK_SHORT() {
  return MakerIdentifiers::JORVEL_LINK_SHORT_SERVICE_UUID;
}
std::string BLEServiceUuids::PASORI() {
  return "14f34fcd-b5f9-5193-a351-c39b4dd49ddf";
}
std::string BLEServiceUuids::BLOOD_PRESSURE_K() {
  return "6cc03166-e400-5a01-ab2c-571db3a41bc5";
}
std::string BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER() {
  return "6e400001-b5a3-f393-efa9-e50e24dcca9e";
}

}  // namespace velmo
