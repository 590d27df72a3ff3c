#include "ble/BLECharacteristicUuids.h"

namespace velmo {

std::string BLECharacteristicUuids::AEROBIC_HEART_RATE_LOWER_LIMIT() {
  return "2a7e";
}
std::string BLECharacteristicUuids::AEROBIC_HEART_RATE_UPPER_LIMIT() {
  return "2a84";
}
std::string BLECharacteristicUuids::AEROBIC_THRESHOLD() {
  return "2a7f";
}
std::string BLECharacteristicUuids::AGE() {
  return "2a80";
}
std::string BLECharacteristicUuids::AGGREGATE() {
  return "2a5a";
}
std::string BLECharacteristicUuids::ALERT_CATEGORY_ID() {
  return "2a43";
}
std::string BLECharacteristicUuids::ALERT_CATEGORY_ID_BIT_MASK() {
  return "2a42";
}
std::string BLECharacteristicUuids::ALERT_LEVEL() {
  return "2a06";
}
std::string BLECharacteristicUuids::ALERT_NOTIFICATION_CONTROL_POINT() {
  return "2a44";
}
std::string BLECharacteristicUuids::ALERT_STATUS() {
  return "2a3f";
}
std::string BLECharacteristicUuids::ALTITUDE() {
  return "2ab3";
}
std::string BLECharacteristicUuids::ANAEROBIC_HEART_RATE_LOWER_LIMIT() {
  return "2a81";
}
std::string BLECharacteristicUuids::ANAEROBIC_HEART_RATE_UPPER_LIMIT() {
  return "2a82";
}
std::string BLECharacteristicUuids::ANAEROBIC_THRESHOLD() {
  return "2a83";
}
std::string BLECharacteristicUuids::ANALOG() {
  return "2a58";
}
std::string BLECharacteristicUuids::APPARENT_WIND_DIRECTION() {
  return "2a73";
}
std::string BLECharacteristicUuids::APPARENT_WIND_SPEED() {
  return "2a72";
}
std::string BLECharacteristicUuids::APPEARANCE() {
  return "2a01";
}
std::string BLECharacteristicUuids::BAROMETRIC_PRESSURE_TREND() {
  return "2aa3";
}
std::string BLECharacteristicUuids::BATTERY_LEVEL() {
  return "2a19";
}
std::string BLECharacteristicUuids::BLOOD_PRESSURE_FEATURE() {
  return "2a49";
}
std::string BLECharacteristicUuids::BLOOD_PRESSURE_MEASUREMENT() {
  return "2a35";
}
std::string BLECharacteristicUuids::BODY_COMPOSITION_FEATURE() {
  return "2a9b";
}
std::string BLECharacteristicUuids::BODY_COMPOSITION_MEASUREMENT() {
  return "2a9c";
}
std::string BLECharacteristicUuids::BODY_SENSOR_LOCATION() {
  return "2a38";
}
std::string BLECharacteristicUuids::BOND_MANAGEMENT_CONTROL_POINT() {
  return "2aa4";
}
std::string BLECharacteristicUuids::BOND_MANAGEMENT_FEATURE() {
  return "2aa5";
}
std::string BLECharacteristicUuids::BOOT_KEYBOARD_INPUT_REPORT() {
  return "2a22";
}
std::string BLECharacteristicUuids::BOOT_KEYBOARD_OUTPUT_REPORT() {
  return "2a32";
}
std::string BLECharacteristicUuids::BOOT_MOUSE_INPUT_REPORT() {
  return "2a33";
}
std::string BLECharacteristicUuids::CENTRAL_ADDRESS_RESOLUTION_SUPPORT() {
  return "2aa6";
}
std::string BLECharacteristicUuids::CGM_FEATURE() {
  return "2aa8";
}
std::string BLECharacteristicUuids::CGM_MEASUREMENT() {
  return "2aa7";
}
std::string BLECharacteristicUuids::CGM_SESSION_RUN_TIME() {
  return "2aab";
}
std::string BLECharacteristicUuids::CGM_SESSION_START_TIME() {
  return "2aaa";
}
std::string BLECharacteristicUuids::CGM_SPECIFIC_OPS_CONTROL_POINT() {
  return "2aac";
}
std::string BLECharacteristicUuids::CGM_STATUS() {
  return "2aa9";
}
std::string BLECharacteristicUuids::CSC_FEATURE() {
  return "2a5c";
}
std::string BLECharacteristicUuids::CSC_MEASUREMENT() {
  return "2a5b";
}
std::string BLECharacteristicUuids::CURRENT_TIME() {
  return "2a2b";
}
std::string BLECharacteristicUuids::CYCLING_POWER_CONTROL_POINT() {
  return "2a66";
}
std::string BLECharacteristicUuids::CYCLING_POWER_FEATURE() {
  return "2a65";
}
std::string BLECharacteristicUuids::CYCLING_POWER_MEASUREMENT() {
  return "2a63";
}
std::string BLECharacteristicUuids::CYCLING_POWER_VECTOR() {
  return "2a64";
}
std::string BLECharacteristicUuids::DATABASE_CHANGE_INCREMENT() {
  return "2a99";
}
std::string BLECharacteristicUuids::DATE_OF_BIRTH() {
  return "2a85";
}
std::string BLECharacteristicUuids::DATE_OF_THRESHOLD_ASSESSMENT() {
  return "2a86";
}
std::string BLECharacteristicUuids::DATE_TIME() {
  return "2a08";
}
std::string BLECharacteristicUuids::DAY_DATE_TIME() {
  return "2a0a";
}
std::string BLECharacteristicUuids::DAY_OF_WEEK() {
  return "2a09";
}
std::string BLECharacteristicUuids::DESCRIPTOR_VALUE_CHANGED() {
  return "2a7d";
}
std::string BLECharacteristicUuids::DEVICE_NAME() {
  return "2a00";
}
std::string BLECharacteristicUuids::DEW_POINT() {
  return "2a7b";
}
std::string BLECharacteristicUuids::DIGITAL() {
  return "2a56";
}
std::string BLECharacteristicUuids::DST_OFFSET() {
  return "2a0d";
}
std::string BLECharacteristicUuids::ELEVATION() {
  return "2a6c";
}
std::string BLECharacteristicUuids::EMAIL_ADDRESS() {
  return "2a87";
}
std::string BLECharacteristicUuids::EXACT_TIME_256() {
  return "2a0c";
}
std::string BLECharacteristicUuids::FAT_BURN_HEART_RATE_LOWER_LIMIT() {
  return "2a88";
}
std::string BLECharacteristicUuids::FAT_BURN_HEART_RATE_UPPER_LIMIT() {
  return "2a89";
}
std::string BLECharacteristicUuids::FIRMWARE_REVISION_STRING() {
  return "2a26";
}
std::string BLECharacteristicUuids::FIRST_NAME() {
  return "2a8a";
}
std::string BLECharacteristicUuids::FIVE_ZONE_HEART_RATE_LIMITS() {
  return "2a8b";
}
std::string BLECharacteristicUuids::FLOOR_NUMBER() {
  return "2ab2";
}
std::string BLECharacteristicUuids::GENDER() {
  return "2a8c";
}
std::string BLECharacteristicUuids::GLUCOSE_FEATURE() {
  return "2a51";
}
std::string BLECharacteristicUuids::GLUCOSE_MEASUREMENT() {
  return "2a18";
}
std::string BLECharacteristicUuids::GLUCOSE_MEASUREMENT_CONTEXT() {
  return "2a34";
}
std::string BLECharacteristicUuids::GUST_FACTOR() {
  return "2a74";
}
std::string BLECharacteristicUuids::HARDWARE_REVISION_STRING() {
  return "2a27";
}
std::string BLECharacteristicUuids::HEART_RATE_CONTROL_POINT() {
  return "2a39";
}
std::string BLECharacteristicUuids::HEART_RATE_MAX() {
  return "2a8d";
}
std::string BLECharacteristicUuids::HEART_RATE_MEASUREMENT() {
  return "2a37";
}
std::string BLECharacteristicUuids::HEAT_INDEX() {
  return "2a7a";
}
std::string BLECharacteristicUuids::HEIGHT() {
  return "2a8e";
}
std::string BLECharacteristicUuids::HID_CONTROL_POINT() {
  return "2a4c";
}
std::string BLECharacteristicUuids::HID_INFORMATION() {
  return "2a4a";
}
std::string BLECharacteristicUuids::HIP_CIRCUMFERENCE() {
  return "2a8f";
}
std::string BLECharacteristicUuids::HTTP_CONTROL_POINT() {
  return "2aba";
}
std::string BLECharacteristicUuids::HTTP_ENTITY_BODY() {
  return "2ab9";
}
std::string BLECharacteristicUuids::HTTP_HEADERS() {
  return "2ab7";
}
std::string BLECharacteristicUuids::HTTP_STATUS_CODE() {
  return "2ab8";
}
std::string BLECharacteristicUuids::HTTPS_SECURITY() {
  return "2abb";
}
std::string BLECharacteristicUuids::HUMIDITY() {
  return "2a6f";
}
std::string BLECharacteristicUuids::IEEE_REGULATORY_CERTIFICATION_DATA_LIST() {
  return "2a2a";
}
std::string BLECharacteristicUuids::INDOOR_POSITIONING_CONFIGURATION() {
  return "2aad";
}
std::string BLECharacteristicUuids::INTERMEDIATE_CUFF_PRESSURE() {
  return "2a36";
}
std::string BLECharacteristicUuids::INTERMEDIATE_TEMPERATURE() {
  return "2a1e";
}
std::string BLECharacteristicUuids::IRRADIANCE() {
  return "2a77";
}
std::string BLECharacteristicUuids::LANGUAGE() {
  return "2aa2";
}
std::string BLECharacteristicUuids::LAST_NAME() {
  return "2a90";
}
std::string BLECharacteristicUuids::LATITUDE() {
  return "2aae";
}
std::string BLECharacteristicUuids::LN_CONTROL_POINT() {
  return "2a6b";
}
std::string BLECharacteristicUuids::LN_FEATURE() {
  return "2a6a";
}
std::string BLECharacteristicUuids::LOCAL_EAST_COORDINATE() {
  return "2ab1";
}
std::string BLECharacteristicUuids::LOCAL_NORTH_COORDINATE() {
  return "2ab0";
}
std::string BLECharacteristicUuids::LOCAL_TIME_INFORMATION() {
  return "2a0f";
}
std::string BLECharacteristicUuids::LOCATION_AND_SPEED() {
  return "2a67";
}
std::string BLECharacteristicUuids::LOCATION_NAME() {
  return "2ab5";
}
std::string BLECharacteristicUuids::LONGITUDE() {
  return "2aaf";
}
std::string BLECharacteristicUuids::MAGNETIC_DECLINATION() {
  return "2a2c";
}
std::string BLECharacteristicUuids::MAGNETIC_FLUX_DENSITY_2D() {
  return "2aa0";
}
std::string BLECharacteristicUuids::MAGNETIC_FLUX_DENSITY_3D() {
  return "2aa1";
}
std::string BLECharacteristicUuids::MANUFACTURER_NAME_STRING() {
  return "2a29";
}
std::string BLECharacteristicUuids::MAXIMUM_RECOMMENDED_HEART_RATE() {
  return "2a91";
}
std::string BLECharacteristicUuids::MEASUREMENT_INTERVAL() {
  return "2a21";
}
std::string BLECharacteristicUuids::MODEL_NUMBER_STRING() {
  return "2a24";
}
std::string BLECharacteristicUuids::NAVIGATION() {
  return "2a68";
}
std::string BLECharacteristicUuids::NEW_ALERT() {
  return "2a46";
}
std::string BLECharacteristicUuids::OBJECT_ACTION_CONTROL_POINT() {
  return "2ac5";
}
std::string BLECharacteristicUuids::OBJECT_CHANGED() {
  return "2ac8";
}
std::string BLECharacteristicUuids::OBJECT_FIRST_CREATED() {
  return "2ac1";
}
std::string BLECharacteristicUuids::OBJECT_ID() {
  return "2ac3";
}
std::string BLECharacteristicUuids::OBJECT_LAST_MODIFIED() {
  return "2ac2";
}
std::string BLECharacteristicUuids::OBJECT_LIST_CONTROL_POINT() {
  return "2ac6";
}
std::string BLECharacteristicUuids::OBJECT_LIST_FILTER() {
  return "2ac7";
}
std::string BLECharacteristicUuids::OBJECT_NAME() {
  return "2abe";
}
std::string BLECharacteristicUuids::OBJECT_PROPERTIES() {
  return "2ac4";
}
std::string BLECharacteristicUuids::OBJECT_SIZE() {
  return "2ac0";
}
std::string BLECharacteristicUuids::OBJECT_TYPE() {
  return "2abf";
}
std::string BLECharacteristicUuids::OTS_FEATURE() {
  return "2abd";
}
std::string BLECharacteristicUuids::PERIPHERAL_PREFERRED_CONNECTION_PARAMETERS() {
  return "2a04";
}
std::string BLECharacteristicUuids::PERIPHERAL_PRIVACY_FLAG() {
  return "2a02";
}
std::string BLECharacteristicUuids::PLX_CONTINUOUS_MEASUREMENT() {
  return "2a5f";
}
std::string BLECharacteristicUuids::PLX_FEATURES() {
  return "2a60";
}
std::string BLECharacteristicUuids::PLX_SPOT_CHECK_MEASUREMENT() {
  return "2a5e";
}
std::string BLECharacteristicUuids::PNP_ID() {
  return "2a50";
}
std::string BLECharacteristicUuids::POLLEN_CONCENTRATION() {
  return "2a75";
}
std::string BLECharacteristicUuids::POSITION_QUALITY() {
  return "2a69";
}
std::string BLECharacteristicUuids::PRESSURE() {
  return "2a6d";
}
std::string BLECharacteristicUuids::PROTOCOL_MODE() {
  return "2a4e";
}
std::string BLECharacteristicUuids::RAINFALL() {
  return "2a78";
}
std::string BLECharacteristicUuids::RECONNECTION_ADDRESS() {
  return "2a03";
}
std::string BLECharacteristicUuids::RECORD_ACCESS_CONTROL_POINT() {
  return "2a52";
}
std::string BLECharacteristicUuids::REFERENCE_TIME_INFORMATION() {
  return "2a14";
}
std::string BLECharacteristicUuids::REPORT() {
  return "2a4d";
}
std::string BLECharacteristicUuids::REPORT_MAP() {
  return "2a4b";
}
std::string BLECharacteristicUuids::RESTING_HEART_RATE() {
  return "2a92";
}
std::string BLECharacteristicUuids::RINGER_CONTROL_POINT() {
  return "2a40";
}
std::string BLECharacteristicUuids::RINGER_SETTING() {
  return "2a41";
}
std::string BLECharacteristicUuids::RSC_FEATURE() {
  return "2a54";
}
std::string BLECharacteristicUuids::RSC_MEASUREMENT() {
  return "2a53";
}
std::string BLECharacteristicUuids::SC_CONTROL_POINT() {
  return "2a55";
}
std::string BLECharacteristicUuids::SCAN_INTERVAL_WINDOW() {
  return "2a4f";
}
std::string BLECharacteristicUuids::SCAN_REFRESH() {
  return "2a31";
}
std::string BLECharacteristicUuids::SENSOR_LOCATION() {
  return "2a5d";
}
std::string BLECharacteristicUuids::SERIAL_NUMBER_STRING() {
  return "2a25";
}
std::string BLECharacteristicUuids::SERVICE_CHANGED() {
  return "2a05";
}
std::string BLECharacteristicUuids::SOFTWARE_REVISION_STRING() {
  return "2a28";
}
std::string BLECharacteristicUuids::SPORT_TYPE_FOR_AEROBIC_AND_ANAEROBIC_THRESHOLDS() {
  return "2a93";
}
std::string BLECharacteristicUuids::SUPPORTED_NEW_ALERT_CATEGORY() {
  return "2a47";
}
std::string BLECharacteristicUuids::SUPPORTED_UNREAD_ALERT_CATEGORY() {
  return "2a48";
}
std::string BLECharacteristicUuids::SYSTEM_ID() {
  return "2a23";
}
std::string BLECharacteristicUuids::TDS_CONTROL_POINT() {
  return "2abc";
}
std::string BLECharacteristicUuids::TEMPERATURE() {
  return "2a6e";
}
std::string BLECharacteristicUuids::TEMPERATURE_MEASUREMENT() {
  return "2a1c";
}
std::string BLECharacteristicUuids::TEMPERATURE_TYPE() {
  return "2a1d";
}
std::string BLECharacteristicUuids::THREE_ZONE_HEART_RATE_LIMITS() {
  return "2a94";
}
std::string BLECharacteristicUuids::TIME_ACCURACY() {
  return "2a12";
}
std::string BLECharacteristicUuids::TIME_SOURCE() {
  return "2a13";
}
std::string BLECharacteristicUuids::TIME_UPDATE_CONTROL_POINT() {
  return "2a16";
}
std::string BLECharacteristicUuids::TIME_UPDATE_STATE() {
  return "2a17";
}
std::string BLECharacteristicUuids::TIME_WITH_DST() {
  return "2a11";
}
std::string BLECharacteristicUuids::TIME_ZONE() {
  return "2a0e";
}
std::string BLECharacteristicUuids::TRUE_WIND_DIRECTION() {
  return "2a71";
}
std::string BLECharacteristicUuids::TRUE_WIND_SPEED() {
  return "2a70";
}
std::string BLECharacteristicUuids::TWO_ZONE_HEART_RATE_LIMIT() {
  return "2a95";
}
std::string BLECharacteristicUuids::TX_POWER_LEVEL() {
  return "2a07";
}
std::string BLECharacteristicUuids::UNCERTAINTY() {
  return "2ab4";
}
std::string BLECharacteristicUuids::UNREAD_ALERT_STATUS() {
  return "2a45";
}
std::string BLECharacteristicUuids::URI() {
  return "2ab6";
}
std::string BLECharacteristicUuids::USER_CONTROL_POINT() {
  return "2a9f";
}
std::string BLECharacteristicUuids::USER_INDEX() {
  return "2a9a";
}
std::string BLECharacteristicUuids::UV_INDEX() {
  return "2a76";
}
std::string BLECharacteristicUuids::VO2_MAX() {
  return "2a96";
}
std::string BLECharacteristicUuids::WAIST_CIRCUMFERENCE() {
  return "2a97";
}
std::string BLECharacteristicUuids::WEIGHT() {
  return "2a98";
}
std::string BLECharacteristicUuids::WEIGHT_MEASUREMENT() {
  return "2a9d";
}
std::string BLECharacteristicUuids::WEIGHT_SCALE_FEATURE() {
  return "2a9e";
}
std::string BLECharacteristicUuids::WIND_CHILL() {
  return "2a79";
}
std::string BLECharacteristicUuids::VELMO_SYSTEM_COM() {
  return "88f3b4e9-fa07-5278-be3f-004a6044a4a1";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_OUT_01() {
  return "c0bc1caf-ee59-5415-9f33-fd793baff426";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_OUT_02() {
  return "078cbd5e-4f10-5e8d-bda8-19716a2735b3";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_OUT_03() {
  return "bf201ca4-78cc-5d03-a262-faffc7ff4ece";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_OUT_04() {
  return "354a907f-a0a8-5e7e-a501-a4a69735b9c3";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_IN_01() {
  return "2fa0d9e8-875e-5fa3-8670-bf0d2509d295";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_IN_02() {
  return "04b835ce-30ab-5aa0-ba09-e415e4fdfd47";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_IN_03() {
  return "bc40dd22-06af-5be9-8d2d-d7f103c60674";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_IN_04() {
  return "cb25f2d8-04a4-597f-9c80-3adf64e26751";
}
std::string BLECharacteristicUuids::VELMO_NOTIFICATION_TIMER() {
  return "5ab9355e-4a07-5d83-a997-2b36c631d249";
}
std::string BLECharacteristicUuids::VELMO_STREAM_COM() {
  return "c0c51f85-8912-505f-9ac8-1f91304daa70";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_OUT_01_HR() {
  return "b49e09eb-6ab4-525b-aace-c23cef97f665";
}
std::string BLECharacteristicUuids::VELMO_BLOCK_COM_IN_01_HR() {
  return "f6c21965-4a45-5b1d-9911-e48e602c0cd2";
}
std::string BLECharacteristicUuids::VELMO_STREAM_COM_HR() {
  return "c2eb93bb-1a84-5aab-baf1-9f69c7f0c9df";
}
std::string BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_MEASUREMENT() {
  return "2e5199c0-f6bc-5e8e-bf94-b130b7d0c0a2";
}
std::string BLECharacteristicUuids::VELMO_BLOOD_PRESSURE_K_FEATURE() {
  return "01e4a6f1-4e35-51ef-a15c-7115f2fb3c93";
}
std::string BLECharacteristicUuids::VELMO_CUSTOM_PLX_FEATURES() {
  return "6e4000f0-b5a3-f393-efa9-e50e24dcca9e";
}
std::string BLECharacteristicUuids::VELMO_CUSTOM_PLX_SPOT_CHECK_MEASUREMENT() {
  return "6e4000f1-b5a3-f393-efa9-e50e24dcca9e";
}
std::string BLECharacteristicUuids::VELMO_CUSTOM_RECORD_ACCESS_CONTROL_POINT() {
  return "6e4000f3-b5a3-f393-efa9-e50e24dcca9e";
}
std::string BLECharacteristicUuids::PASORI_READ() {
  return "776315d5-43c5-54e2-91cc-2a45f0afa8e8";
}
std::string BLECharacteristicUuids::PASORI_NOTIFY() {
  return "5c6c06d7-5660-5000-a0ef-baf03c27ec14";
}
std::string BLECharacteristicUuids::PASORI_WRITE() {
  return "d6df2a36-5868-58af-937e-4d3295679273";
}

}  // namespace velmo
