// ZKMSettingKeys: the keys of the device access layer's parameter tables. Six of them are also
// keys of the Bluetooth core's table and mean the same there.
#pragma once

namespace velmo {

class ZKMSettingKeys {
 public:
  // Seconds; time-out of the proprietary link's set-up; 0 or less: none.
  static const char* BLE_KEY_COM_PREPARE_TIMEOUT() { return "bleCommunicationPreparationTimeOut"; }
  // Seconds; time-out of one system command; 0 or less: none.
  static const char* BLE_KEY_SYSCOM_TIMEOUT() { return "bleSystemCommunicationTimeOut"; }
  // The most times one system command is sent.
  static const char* BLE_KEY_SYSCOM_RETRY_COUNT() { return "bleSystemCommunicationRetryCount"; }
  // Seconds; time-out for the answer to one link command; 0 or less: none.
  static const char* JL_COMMAND_RECEIVING_TIMEOUT() { return "zkmJlCommandReceivingTimeout"; }
  static const char* MTU_SIZE() { return "zkmMtuSize"; }
  // Milliseconds; read from the class table only.
  static const char* USER_AUTHENTICATION_DELAY_TIME() { return "zkmUserAuthenticationDelayTime"; }
  static const char* USER_REGISTRATION_DELAY_TIME() { return "zkmUserRegistrationDelayTime"; }
  static const char* USE_CHECK_FLAG() { return "zkmUseCheckFlag"; }
  static const char* PERIODIC_DELEGATE_INTERVAL() { return "zkmPeriodicDelegateIntervalKey"; }
  // Milliseconds; wait for the device to wake up during set-up.
  static const char* WAIT_WAKEUP_DEVICE_TIME() { return "zkmWaitWakeupDeviceTime"; }
  // No default: no table keeps it.
  static const char* STREAMING_SUPPORT() { return "zkmStreamingSupport"; }

  // Keys of the NFC reader that no table holds.
  static const char* PARORI_INITIALIZE_TIMEOUT_MSEC() { return "PARORI_INITIALIZE_TIMEOUT_MSEC"; }
  static const char* PARORI_SET_PARAMETER_TIMEOUT_MSEC() {
    return "PARORI_SET_PARAMETER_TIMEOUT_MSEC";
  }
  static const char* PARORI_POLLING_TIMEOUT_MSEC() { return "PARORI_POLLING_TIMEOUT_MSEC"; }
  static const char* PARORI_RF_OFF_TIMEOUT_MSEC() { return "PARORI_RF_OFF_TIMEOUT_MSEC"; }
  static const char* PARORI_READ_WRITE_TIMEOUT_MSEC() { return "PARORI_READ_WRITE_TIMEOUT_MSEC"; }
  static const char* POLLING_INTERVAL_MSEC() { return "POLLING_INTERVAL_MSEC"; }
  static const char* NFC_POLLING_INTERVAL_MSEC() { return "NFC_POLLING_INTERVAL_MSEC"; }
  static const char* NFC_POLLING_TIMEOUT_MSEC() { return "NFC_POLLING_TIMEOUT_MSEC"; }
};

}  // namespace velmo
