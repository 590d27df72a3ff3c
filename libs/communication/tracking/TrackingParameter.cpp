/*
 * Turns setting dictionaries into the key and value records of a tracking record, letting through
 * just the keys on a layer's list. appendAll filters by key, make builds the record and
 * printedValue gives the value its text form. The three key sets are the allow lists that
 * TrackingParameterList takes as its template argument. A setting missing from its layer's set is
 * dropped silently, so a new setting is not uploaded until it is added here.
 */
#include "tracking/TrackingParameter.h"

#include "api/BLESettingKeys.h"
#include "api/MBRTSettingKeys.h"
#include "api/ZKMSettingKeys.h"

namespace velmo {

// The order of the tests matters: booleans come first, so they print as "1" or "0" whatever
// isNumber() answers for them. Text is returned directly, and description() is left for whatever
// matches none of the tests, such as lists and dictionaries.
std::string TrackingParameter::printedValue(const platform::Value& value) {
  if (value.isBool())
    return value.boolValue() ? "1" : "0";
  if (value.isNumber())
    return value.stringValue();
  if (const std::string* s = value.asString())
    return *s;
  return value.description();
}

std::shared_ptr<BQRecord> TrackingParameter::make(const platform::Value& value,
                                                  std::optional<std::string_view> key) {
  // The key must be tested before it is dereferenced below. Callers take the null result to mean
  // that there is nothing to append.
  if (!key || value.isAbsent())
    return nullptr;
  auto record = std::make_shared<BQRecord>();
  // In these calls the first argument is the content and the second the field name. A parameter
  // "abc" with the value true becomes key = "abc", value = "1".
  record->putStringField(*key, "key");
  record->putStringField(printedValue(value), "value");
  return record;
}

void TrackingParameter::appendAll(std::vector<std::shared_ptr<BQRecord>>& param,
                                  const platform::Dictionary& parameters,
                                  const std::set<std::string, std::less<>>& allowed) {
  // The loop runs over the dictionary, so its order decides the order of the records, not the
  // sorting of the allowed set. Existing entries of param are kept, so passing the same dictionary
  // twice lists its parameters twice. An allowed key whose value is absent adds nothing, since
  // make returns null for it.
  for (const auto& [key, value] : parameters)
    if (allowed.contains(key))
      if (auto record = make(value, key))
        param.push_back(std::move(record));
}

const std::set<std::string, std::less<>>& TrackingParameter::bleKeys() {
  using K = BLESettingKeys;
  // Built on the first call and shared afterwards, so the returned reference stays valid while the
  // program runs normally. The transparent comparator std::less<> lets setParameter look up a
  // string_view without making a std::string.
  static const std::set<std::string, std::less<>> keys = {
      K::CONNECTION_OPTIMIZE_TO(),
      K::CONNECTION_OPTIMIZE_TO_MARGIN(),
      K::UNSTABLE_CONNECTION_TIMEOUT(),
      K::UNSTABLE_CONNECTION_RETRY_COUNT(),
      K::CONNECTION_TIMEOUT(),
      K::FIRST_CONNECTION_WAIT_TIMEOUT(),
      K::DISCOVER_SERVICE_TIMEOUT(),
      K::AFTER_DISCOVER_SERVICES_TIMEOUT(),
      K::SYSTEM_COMMUNICATION_TIMEOUT(),
      K::SYSTEM_COMMUNICATION_RETRY_COUNT(),
      K::COMMUNICATION_PREPARATION_TIMEOUT(),
      K::DUPLICATE_CONNECTION(),
      K::CONFIGURATION_WAIT_MILLIS(),
      K::DISCOVER_INCLUDE_SERVICE_LIST(),
      K::USE_CHECK_FLAG(),
      K::USER_AUTHENTICATION_DELAY_TIME(),
      K::USER_REGISTRATION_DELAY_TIME(),
      K::STREAMING_SUPPORT(),
      K::AFTER_DISCONNECT_TIMEOUT(),
      K::GUARD_TIMEOUT(),
      K::CONNECTION_LIMIT(),
      K::PARALLEL_CONNECTION_LIMIT(),
      K::SCAN_REPORT_INTERVAL(),
      K::RE_SCAN_TIMEOUT(),
      K::RE_SCAN_TIMEOUT_BG(),
      K::SHALLOW_BG_TIMEOUT_SEC(),
      K::OS_MESSAGE_FROM_BLUETOOTH(),
      K::GATT_COMMUNICATION_TIMEOUT(),
      K::ENABLE_TRACKING(),
  };
  return keys;
}

const std::set<std::string, std::less<>>& TrackingParameter::zkmKeys() {
  using K = ZKMSettingKeys;
  // Some names here also occur in the Bluetooth LE set, but they come from ZKMSettingKeys; each
  // layer is filtered by its own set.
  static const std::set<std::string, std::less<>> keys = {
      K::BLE_KEY_COM_PREPARE_TIMEOUT(),
      K::BLE_KEY_SYSCOM_TIMEOUT(),
      K::BLE_KEY_SYSCOM_RETRY_COUNT(),
      K::JL_COMMAND_RECEIVING_TIMEOUT(),
      K::MTU_SIZE(),
      K::USER_AUTHENTICATION_DELAY_TIME(),
      K::USER_REGISTRATION_DELAY_TIME(),
      K::USE_CHECK_FLAG(),
      K::PERIODIC_DELEGATE_INTERVAL(),
      K::WAIT_WAKEUP_DEVICE_TIME(),
      K::STREAMING_SUPPORT(),
      K::PARORI_INITIALIZE_TIMEOUT_MSEC(),
      K::PARORI_SET_PARAMETER_TIMEOUT_MSEC(),
      K::PARORI_POLLING_TIMEOUT_MSEC(),
      K::PARORI_RF_OFF_TIMEOUT_MSEC(),
      K::PARORI_READ_WRITE_TIMEOUT_MSEC(),
      K::POLLING_INTERVAL_MSEC(),
      K::NFC_POLLING_INTERVAL_MSEC(),
      K::NFC_POLLING_TIMEOUT_MSEC(),
  };
  return keys;
}

const std::set<std::string, std::less<>>& TrackingParameter::mbrtKeys() {
  using K = MBRTSettingKeys;
  // The session's tuning values; its definitions, folder paths and names stay on the phone.
  static const std::set<std::string, std::less<>> keys = {
      K::MBRT_KEY_JLCOMMAND_SEND_RETRY,
      K::MBRT_CONNECTION_CANCEL_DELAY_TIME,
      K::MBRT_GET_VITALDATA_RETRY_MAX,
  };
  return keys;
}

}  // namespace velmo
