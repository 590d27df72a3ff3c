// The keys of the advertisement data dictionary a central hands to its delegate with each
// discovered peripheral, as the platform names them. Values: the local name as a string, the
// advertised service UUIDs as an array of BluetoothUUID objects, the manufacturer-specific data as
// bytes (the AD structure's content after its type byte, company identifier first), and whether the
// advertisement is connectable as a bool.
#pragma once

namespace platform::bluetooth::AdvertisementData {

inline constexpr const char* LocalNameKey = "kCBAdvDataLocalName";
inline constexpr const char* ServiceUUIDsKey = "kCBAdvDataServiceUUIDs";
inline constexpr const char* ManufacturerDataKey = "kCBAdvDataManufacturerData";
inline constexpr const char* IsConnectableKey = "kCBAdvDataIsConnectable";

}  // namespace platform::bluetooth::AdvertisementData
