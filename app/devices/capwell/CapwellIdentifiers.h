// CapwellIdentifiers: the smart cap's service and characteristics. The values are placeholders
// of our own, the same as the simulated cap's copy.
#pragma once

#include "platform/bluetooth/BluetoothUUID.h"

namespace vantaline::capwell {

using platform::bluetooth::BluetoothUUID;

inline const BluetoothUUID kService = BluetoothUUID::parse("6f1c0000-3b6a-5c2e-9d41-7a0b5e2c1d00");
// Read: the cap's 16-byte uuid, then serial, model code and model name (one length byte each,
// UTF-8).
inline const BluetoothUUID kIdentity = BluetoothUUID::parse("6f1c0001-3b6a-5c2e-9d41-7a0b5e2c1d00");
// Read and notify: open 1 or closed 0, battery %.
inline const BluetoothUUID kState = BluetoothUUID::parse("6f1c0002-3b6a-5c2e-9d41-7a0b5e2c1d00");
// Notify: one opening, 4-byte LE sequence and 4-byte LE UTC seconds.
inline const BluetoothUUID kOpenings = BluetoothUUID::parse("6f1c0003-3b6a-5c2e-9d41-7a0b5e2c1d00");
// Write: a 4-byte LE sequence; the cap forgets the openings up to it.
inline const BluetoothUUID kAcknowledgement =
    BluetoothUUID::parse("6f1c0004-3b6a-5c2e-9d41-7a0b5e2c1d00");

}  // namespace vantaline::capwell
