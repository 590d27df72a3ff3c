// The error domains of the Bluetooth stand-in and their codes, as the platform numbers them:
// "CBErrorDomain" for errors of the Bluetooth stack and "CBATTErrorDomain" for the attribute
// protocol errors a peripheral answers with.
#pragma once

#include <cstdint>

#include "platform/foundation/Error.h"

namespace platform::bluetooth {

inline constexpr const char* BluetoothErrorDomain = "CBErrorDomain";
inline constexpr const char* ATTErrorDomain = "CBATTErrorDomain";

enum class BluetoothError : int64_t {
  Unknown = 0,
  InvalidParameters = 1,
  InvalidHandle = 2,
  NotConnected = 3,
  OutOfSpace = 4,
  OperationCancelled = 5,
  ConnectionTimeout = 6,
  PeripheralDisconnected = 7,
  UUIDNotAllowed = 8,
  AlreadyAdvertising = 9,
  ConnectionFailed = 10,
  ConnectionLimitReached = 11,
  UnknownDevice = 12,
  OperationNotSupported = 13,
  PeerRemovedPairingInformation = 14,
  EncryptionTimedOut = 15,
  TooManyLEPairedDevices = 16,
};

enum class ATTError : int64_t {
  Success = 0,
  InvalidHandle = 1,
  ReadNotPermitted = 2,
  WriteNotPermitted = 3,
  InvalidPdu = 4,
  InsufficientAuthentication = 5,
  RequestNotSupported = 6,
  InvalidOffset = 7,
  InsufficientAuthorization = 8,
  PrepareQueueFull = 9,
  AttributeNotFound = 10,
  AttributeNotLong = 11,
  InsufficientEncryptionKeySize = 12,
  InvalidAttributeValueLength = 13,
  UnlikelyError = 14,
  InsufficientEncryption = 15,
  UnsupportedGroupType = 16,
  InsufficientResources = 17,
};

// An error of the Bluetooth stack, with the platform's description.
Error makeError(BluetoothError code);
// An attribute protocol error, with the platform's description.
Error makeError(ATTError code);

}  // namespace platform::bluetooth
