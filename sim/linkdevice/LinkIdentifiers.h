// LinkIdentifiers: the identifiers of the maker's link family as the simulated devices use them:
// the link service (its 128-bit form and the 16-bit form it may also be offered under), the
// block, system, timer and streaming characteristics, and the maker's company identifier at the
// head of the manufacturer data. The simulator does not use the library's tables, so it keeps
// its own copy here; the 16-bit service UUID and the company identifier are placeholders with the
// same values as the library's (0xFFF0 and 0xFFFF, the latter reserved for tests).
#pragma once

#include <array>
#include <cstdint>

#include "platform/bluetooth/BluetoothUUID.h"

namespace sim::link {

using platform::bluetooth::BluetoothUUID;

inline constexpr uint16_t kCompanyIdentifier = 0xFFFF;
inline constexpr uint16_t kShortServiceValue = 0xFFF0;

inline const BluetoothUUID kService = BluetoothUUID::parse("e1a3df96-b711-5d90-8bde-bc081cece7fc");
inline const BluetoothUUID kServiceShort{kShortServiceValue};

inline const BluetoothUUID kSystemCom =
    BluetoothUUID::parse("88f3b4e9-fa07-5278-be3f-004a6044a4a1");
inline const std::array<BluetoothUUID, 4> kComOut = {
    BluetoothUUID::parse("c0bc1caf-ee59-5415-9f33-fd793baff426"),
    BluetoothUUID::parse("078cbd5e-4f10-5e8d-bda8-19716a2735b3"),
    BluetoothUUID::parse("bf201ca4-78cc-5d03-a262-faffc7ff4ece"),
    BluetoothUUID::parse("354a907f-a0a8-5e7e-a501-a4a69735b9c3"),
};
inline const std::array<BluetoothUUID, 4> kComIn = {
    BluetoothUUID::parse("2fa0d9e8-875e-5fa3-8670-bf0d2509d295"),
    BluetoothUUID::parse("04b835ce-30ab-5aa0-ba09-e415e4fdfd47"),
    BluetoothUUID::parse("bc40dd22-06af-5be9-8d2d-d7f103c60674"),
    BluetoothUUID::parse("cb25f2d8-04a4-597f-9c80-3adf64e26751"),
};
inline const BluetoothUUID kNotificationTimer =
    BluetoothUUID::parse("5ab9355e-4a07-5d83-a997-2b36c631d249");
inline const BluetoothUUID kStreamCom =
    BluetoothUUID::parse("c0c51f85-8912-505f-9ac8-1f91304daa70");
inline const BluetoothUUID kComOutHighReliability =
    BluetoothUUID::parse("b49e09eb-6ab4-525b-aace-c23cef97f665");
inline const BluetoothUUID kComInHighReliability =
    BluetoothUUID::parse("f6c21965-4a45-5b1d-9911-e48e602c0cd2");
inline const BluetoothUUID kStreamComHighReliability =
    BluetoothUUID::parse("c2eb93bb-1a84-5aab-baf1-9f69c7f0c9df");

// The maker's option service, offered beside the link service by devices that carry an identity
// (proximity UUID, major and minor as BLE values 0x41-0x43).
inline const BluetoothUUID kOptionService =
    BluetoothUUID::parse("D8018259-7517-5D34-A36E-34C153FA7691");

// Device Information.
inline const BluetoothUUID kDeviceInformation{0x180A};
inline const BluetoothUUID kSystemId{0x2A23};
inline const BluetoothUUID kSerialNumber{0x2A25};
inline const BluetoothUUID kFirmwareRevision{0x2A26};
inline const BluetoothUUID kSoftwareRevision{0x2A28};

}  // namespace sim::link
