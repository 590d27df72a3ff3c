/*
 * Holds the literal text behind each parameter key, one fixed string per accessor. Nothing is
 * stored or checked here, so a changed literal still compiles and shows up only where a dictionary
 * was filled or is read with the old text. The spelling is not uniform, so a key cannot be worked
 * out from its accessor's name.
 */
#include "api/BLESettingKeys.h"

namespace velmo {

std::string BLESettingKeys::CONNECTION_OPTIMIZE_TO() {
  return "bleConnectionOptimizationTimeOut";
}
std::string BLESettingKeys::CONNECTION_OPTIMIZE_TO_MARGIN() {
  return "bleConnectionOptimizationTimeOutMargin";
}
// Ends in "Timeout", while CONNECTION_TIMEOUT ends in "TimeOut". As strings these endings differ,
// so use the accessor and not a retyped literal.
std::string BLESettingKeys::UNSTABLE_CONNECTION_TIMEOUT() {
  return "bleUnstableConnectionTimeout";
}
std::string BLESettingKeys::UNSTABLE_CONNECTION_RETRY_COUNT() {
  return "bleUnstableConnectionRetryCount";
}
std::string BLESettingKeys::CONNECTION_TIMEOUT() {
  return "bleConnectionTimeOut";
}
std::string BLESettingKeys::FIRST_CONNECTION_WAIT_TIMEOUT() {
  return "bleFirstConnectionWaitTimeOut";
}
std::string BLESettingKeys::DISCOVER_SERVICE_TIMEOUT() {
  return "bleDiscoverServiceTimeout";
}
std::string BLESettingKeys::AFTER_DISCOVER_SERVICES_TIMEOUT() {
  return "bleAfterDiscoverServicesTimeout";
}
std::string BLESettingKeys::SYSTEM_COMMUNICATION_TIMEOUT() {
  return "bleSystemCommunicationTimeOut";
}
std::string BLESettingKeys::SYSTEM_COMMUNICATION_RETRY_COUNT() {
  return "bleSystemCommunicationRetryCount";
}
std::string BLESettingKeys::COMMUNICATION_PREPARATION_TIMEOUT() {
  return "bleCommunicationPreparationTimeOut";
}
std::string BLESettingKeys::DUPLICATE_CONNECTION() {
  return "bleDuplicateConnection";
}
// This key and SHALLOW_BG_TIMEOUT_SEC name their unit in the text, milliseconds here and seconds
// there.
std::string BLESettingKeys::CONFIGURATION_WAIT_MILLIS() {
  return "bleConfigurationWaitMillis";
}
std::string BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST() {
  return "bleDiscoverIncludeServiceList";
}
// The text starts with "zkm" here and in the two delay keys below; the other keys start with
// "ble".
std::string BLESettingKeys::USE_CHECK_FLAG() {
  return "zkmUseCheckFlag";
}
std::string BLESettingKeys::USER_AUTHENTICATION_DELAY_TIME() {
  return "zkmUserAuthenticationDelayTime";
}
std::string BLESettingKeys::USER_REGISTRATION_DELAY_TIME() {
  return "zkmUserRegistrationDelayTime";
}
std::string BLESettingKeys::STREAMING_SUPPORT() {
  return "bleStreamingSupport";
}
std::string BLESettingKeys::AFTER_DISCONNECT_TIMEOUT() {
  return "bleAfterDisconnectTimeout";
}
std::string BLESettingKeys::GUARD_TIMEOUT() {
  return "bleGuardTimeOut";
}
std::string BLESettingKeys::CONNECTION_LIMIT() {
  return "bleConnectionLimit";
}
std::string BLESettingKeys::PARALLEL_CONNECTION_LIMIT() {
  return "bleParallelConnectionLimit";
}
std::string BLESettingKeys::SCAN_REPORT_INTERVAL() {
  return "bleScanReportInterval";
}
std::string BLESettingKeys::RE_SCAN_TIMEOUT() {
  return "bleReScanTimeout";
}
// The text of RE_SCAN_TIMEOUT is the beginning of this one, so the two must be told apart by the
// whole string, not by a prefix.
std::string BLESettingKeys::RE_SCAN_TIMEOUT_BG() {
  return "bleReScanTimeoutBG";
}
std::string BLESettingKeys::SHALLOW_BG_TIMEOUT_SEC() {
  return "bleShallowBGTimeoutSec";
}
// Written "Os" in the text, although "BG" keeps its capitals in the keys above.
std::string BLESettingKeys::OS_MESSAGE_FROM_BLUETOOTH() {
  return "bleOsMessageFromBluetooth";
}
std::string BLESettingKeys::GATT_COMMUNICATION_TIMEOUT() {
  return "bleGattCommunicationTimeout";
}
std::string BLESettingKeys::ENABLE_TRACKING() {
  return "bleEnableTracking";
}

}  // namespace velmo
