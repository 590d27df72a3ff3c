/*
 * Turns the two kinds of Bluetooth error code into Error values that carry a domain, the code's
 * number and an English text. Each makeError overload picks its domain from the enum type of its
 * argument and takes the text from the describe overload of the same type. The functions share no
 * state, so they can be called from any thread.
 */
#include "platform/bluetooth/BluetoothError.h"

namespace platform::bluetooth {

namespace {
// The texts are string literals, so the returned pointer stays valid for the life of the process.
const char* describe(BluetoothError code) {
  switch (code) {
    case BluetoothError::Unknown:
      return "Unknown error.";
    case BluetoothError::InvalidParameters:
      return "The specified parameters are invalid.";
    case BluetoothError::InvalidHandle:
      return "The specified attribute handle is invalid.";
    case BluetoothError::NotConnected:
      return "The device is not currently connected.";
    case BluetoothError::OutOfSpace:
      return "The device has run out of space to complete the intended operation.";
    case BluetoothError::OperationCancelled:
      return "The operation was cancelled.";
    case BluetoothError::ConnectionTimeout:
      return "The connection has timed out unexpectedly.";
    case BluetoothError::PeripheralDisconnected:
      return "The specified device has disconnected from us.";
    case BluetoothError::UUIDNotAllowed:
      return "The specified BluetoothUUID is not allowed for this operation.";
    case BluetoothError::AlreadyAdvertising:
      return "The peripheral is already advertising.";
    case BluetoothError::ConnectionFailed:
      return "The connection failed.";
    case BluetoothError::ConnectionLimitReached:
      return "The device has reached its connection limit.";
    case BluetoothError::UnknownDevice:
      return "Unknown device.";
    case BluetoothError::OperationNotSupported:
      return "The operation is not supported.";
    case BluetoothError::PeerRemovedPairingInformation:
      return "Peer removed pairing information";
    case BluetoothError::EncryptionTimedOut:
      return "The encryption timed out.";
    case BluetoothError::TooManyLEPairedDevices:
      return "Too many LE paired devices.";
  }
  // Reached when the value matches no enumerator, such as 99 cast to BluetoothError. Without this
  // return the function would run off its end, which is undefined behaviour.
  return "Unknown error.";
}

const char* describe(ATTError code) {
  switch (code) {
    case ATTError::Success:
      return "The operation was successful.";
    case ATTError::InvalidHandle:
      return "The handle is invalid.";
    case ATTError::ReadNotPermitted:
      return "Reading is not permitted.";
    case ATTError::WriteNotPermitted:
      return "Writing is not permitted.";
    case ATTError::InvalidPdu:
      return "The command is invalid.";
    case ATTError::InsufficientAuthentication:
      return "Authentication is insufficient.";
    case ATTError::RequestNotSupported:
      return "The request is not supported.";
    case ATTError::InvalidOffset:
      return "The offset is invalid.";
    case ATTError::InsufficientAuthorization:
      return "Authorization is insufficient.";
    case ATTError::PrepareQueueFull:
      return "The prepare queue is full.";
    case ATTError::AttributeNotFound:
      return "The attribute could not be found.";
    case ATTError::AttributeNotLong:
      return "The attribute is not long.";
    case ATTError::InsufficientEncryptionKeySize:
      return "The encryption key size is insufficient.";
    case ATTError::InvalidAttributeValueLength:
      return "The value's length is invalid.";
    case ATTError::UnlikelyError:
      return "Unlikely error.";
    case ATTError::InsufficientEncryption:
      return "Encryption is insufficient.";
    case ATTError::UnsupportedGroupType:
      return "The group type is not supported.";
    case ATTError::InsufficientResources:
      return "Resources are insufficient.";
  }
  // An attribute protocol code outside the list, such as 128 cast to ATTError, ends here;
  // makeError still keeps its number, so the caller can tell such codes apart.
  return "Unknown ATT error.";
}
}  // namespace

// NotConnected, for example, becomes domain "CBErrorDomain", code 3 and "The device is not
// currently connected."
Error makeError(BluetoothError code) {
  return Error::withDescription(BluetoothErrorDomain, static_cast<int64_t>(code), describe(code));
}

// The numbers overlap with those of BluetoothError: 3 means WriteNotPermitted here but
// NotConnected there. Code that examines an Error must therefore compare the domain as well as the
// number.
Error makeError(ATTError code) {
  return Error::withDescription(ATTErrorDomain, static_cast<int64_t>(code), describe(code));
}

}  // namespace platform::bluetooth
