// The keys of the advertisement data dictionary a central hands to its delegate with each
// discovered peripheral, as the platform names them. Values: the local name as a string, the
// advertised service UUIDs as an array of BluetoothUUID objects, the manufacturer-specific data as
// bytes (the AD structure's content after its type byte, company identifier first), and whether the
// advertisement is connectable as a bool; when a stack hears them, the overflow and solicited
// service UUIDs as arrays of BluetoothUUID objects, the service data as a dictionary from the
// service's UUID text to bytes, and the transmit power level as a number.
#pragma once

namespace platform::bluetooth::AdvertisementData {

inline constexpr const char* LocalNameKey = "kCBAdvDataLocalName";
inline constexpr const char* ServiceUUIDsKey = "kCBAdvDataServiceUUIDs";
inline constexpr const char* ManufacturerDataKey = "kCBAdvDataManufacturerData";
inline constexpr const char* IsConnectableKey = "kCBAdvDataIsConnectable";
inline constexpr const char* OverflowServiceUUIDsKey = "kCBAdvDataOverflowServiceUUIDs";
inline constexpr const char* ServiceDataKey = "kCBAdvDataServiceData";
inline constexpr const char* SolicitedServiceUUIDsKey = "kCBAdvDataSolicitedServiceUUIDs";
inline constexpr const char* TxPowerLevelKey = "kCBAdvDataTxPowerLevel";

}  // namespace platform::bluetooth::AdvertisementData
