// MBRTSettingKeys: the key texts of the session parameter dictionary, of the sections and
// entries of the device-definition file and of the fields of equipment-setting records. Keys
// with "%ld" or "%d" take an index number that the reader fills in.
#pragma once

namespace velmo {

struct MBRTSettingKeys {
  // send retry count of a JL command (default 3)
  static constexpr const char* MBRT_KEY_JLCOMMAND_SEND_RETRY = "mbrtJlCommandSendRetryCount";
  // connection-cancel delay time (default 0)
  static constexpr const char* MBRT_CONNECTION_CANCEL_DELAY_TIME = "mbrtConnectionCancelDelayTime";
  // the device-definition contents handed in by the application (default empty dictionary)
  static constexpr const char* MBRT_EQUIPMENT_DEFINITION_INFO = "mbrtEquipmentDefinitionInfo";
  // equipment name that selects the memory-map files
  static constexpr const char* MBRT_EQUIPMENT_NAME = "mbrtEquipmentName";
  // folder of the device-definition files
  static constexpr const char* MBRT_JLP_DEFINITION_FOLDER_PATH = "jlpDefinitionFolderPath";
  // extra telemetry values (default empty array)
  static constexpr const char* MBRT_GA_CUSTOM_DIMENSION_INFO = "mbrtGACustomDimensionInfo";
  // retries of a standard-profile transfer (default 2)
  static constexpr const char* MBRT_GET_VITALDATA_RETRY_MAX = "mbrtGetVitalDataRetryMax";
  // forces the transfer of all records (default NO)
  static constexpr const char* MBRT_FORCED_ALL_TRANSFER_FOR_DEBUG = "mbrtForcedAllTransferForDebug";
  // forces reading of the iBeacon values (default NO)
  static constexpr const char* MBRT_FORCED_GET_IBEACON_INFO = "mbrtForcedGetIBeaconInfo";
  // stored clock difference per index
  static constexpr const char* MBRT_TIME_SETTING_DIFF = "time_setting_diff_%d";
  // index of the last stored clock difference
  static constexpr const char* MBRT_TIME_SETTING_DIFF_INDEX_NO = "time_setting_diff_Index_No";
  // device-definition section: model features
  static constexpr const char* MBRT_SECTION_MODEL_SECTION = "model";
  // device-definition section: memory map
  static constexpr const char* MBRT_SECTION_MEMORY_MAP_SECTION = "memory_map";
  // device-definition section: session parameters
  static constexpr const char* MBRT_SECTION_MBRT_PARAMETER_SECTION = "mbrt_parameter";
  // device-definition section: device-access parameters
  static constexpr const char* MBRT_SECTION_ZKM_PARAMETER_SECTION = "zkm_parameter";
  // device-definition section: Bluetooth core parameters
  static constexpr const char* MBRT_SECTION_BLE_PARAMETER_SECTION = "ble_parameter";
  // command section: access start
  static constexpr const char* MBRT_SECTION_FUNC_GETPRODUCTINDEX = "func_GETPRODUCTINDEX_command";
  // command section: memory read
  static constexpr const char* MBRT_SECTION_FUNC_READMEMORYAREA = "func_READMEMORYAREA_command";
  // command section: memory write
  static constexpr const char* MBRT_SECTION_FUNC_WRITEMEMORYAREA = "func_WRITEMEMORYAREA_command";
  // command section: access end, success
  static constexpr const char* MBRT_SECTION_FUNC_ENDOK = "func_ENDOK_command";
  // command section: access end, error
  static constexpr const char* MBRT_SECTION_FUNC_ENDERR = "func_ENDERR_command";
  // command section: task command
  static constexpr const char* MBRT_SECTION_FUNC_SINGLE_TASK_COMMAND = "func_SINGLE_TASK_command";
  // command section: access start over the value interface
  static constexpr const char* MBRT_SECTION_FUNC_ACCESS_START_BLE_VALUE =
      "func_ACCESS_START_BLE_VALUE_command";
  // command section: value read
  static constexpr const char* MBRT_SECTION_FUNC_GET_BLE_VALUE = "func_GET_BLE_VALUE_command";
  // command section: value write
  static constexpr const char* MBRT_SECTION_FUNC_SET_BLE_VALUE = "func_SET_BLE_VALUE_command";
  // command section: access end over the value interface
  static constexpr const char* MBRT_SECTION_FUNC_ACCESS_END_BLE_VALUE =
      "func_ACCESS_END_BLE_VALUE_command";
  // command attribute entry (send time-out)
  static constexpr const char* MBRT_ATTR = "attr";
  // model feature: iBeacon values
  static constexpr const char* MBRT_I_BEACON = "ibeacon_support";
  // model feature (default YES)
  static constexpr const char* MBRT_JL_ID = "jl_id_support";
  // model feature (default NO)
  static constexpr const char* MBRT_FIRMWARE_UPDATE = "firmware_update_support";
  // model feature: split vital-data blocks (default YES)
  static constexpr const char* MBRT_SPLIT_VITAL_BLOCK = "split_vital_block_support";
  // model feature: the device keeps the connection (default NO)
  static constexpr const char* MBRT_KEEP_CONNECTION = "keep_connection_support";
  // model feature: adjusted update time (default NO)
  static constexpr const char* MBRT_ADJUST_UPDATE_TIME = "adjust_updateTime_support";
  // largest read frame (default 64)
  static constexpr const char* MBRT_SINGLE_ACCESS_READ_FL = "single_access_read_frame_length";
  // largest write frame (default 64)
  static constexpr const char* MBRT_SINGLE_ACCESS_WRITE_FL = "single_access_write_frame_length";
  // connection type (default 1)
  static constexpr const char* MBRT_CONNECT_TYPE = "connect_type";
  // second connection-type entry of the model section
  static constexpr const char* MBRT_CONNECT_TYPE_ZKM_LIB_131 = "connect_type_zkm_lib_131";
  // byte-order entry; nothing reads it
  static constexpr const char* MBRT_OTHER_BYTE_ORDER = "byteOrder";
  // field of an equipment-setting record: raw value
  static constexpr const char* EQUIPMENT_SETTING_DATA = "data";
  // field of an equipment-setting record: unit
  static constexpr const char* EQUIPMENT_SETTING_UNIT = "unit";
  // field of an equipment-setting record: power of ten
  static constexpr const char* EQUIPMENT_SETTING_EXPONENT = "exponent";

  // Memory-map keys of the device-definition file.
  static constexpr const char* MBRT_INDEX_NUM_OF_DATA_TYPES = "index_num_of_datatypes";
  static constexpr const char* MBRT_INDEX_SETTING_INFO_NUM_OF_BLOCKS =
      "index_setting_info_num_of_blocks";
  static constexpr const char* MBRT_INDEX_SETTING_READ_ADDRESS = "index_setting_read_address";
  static constexpr const char* MBRT_INDEX_SETTING_WRITE_ADDRESS = "index_setting_write_address";
  static constexpr const char* MBRT_INDEX_SETTING_POINTER_UNSEND_SIZE =
      "index_setting_pointer_unsend_size";
  static constexpr const char* MBRT_INDEX_SETTING_INFO_BLOCK_SIZE =
      "index_setting_info_block_%ld_size";
  static constexpr const char* MBRT_INDEX_SETTING_INFO_BLOCK_ADDRESS_OFFSET =
      "index_setting_info_block_%ld_address_offset";
  static constexpr const char* MBRT_INDEX_DATA_NUMOF_MEMORIES = "index_%ld_data_num_of_memories";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_MIN = "index_%ld_data_pointer_min";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_MAX = "index_%ld_data_pointer_max";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_BIT_LAYOUT =
      "index_%ld_data_pointer_bit_layout";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_BYTE_OFFSET =
      "index_%ld_data_pointer_byte_offset";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_BYTE_OFFSET_IN_READ =
      "index_%ld_data_pointer_byte_offset_in_read";
  static constexpr const char* MBRT_INDEX_DATA_POINTER_LATEST_POS_CORRECTION =
      "index_%ld_data_pointer_latest_pos_correction";
  static constexpr const char* MBRT_INDEX_NUM_DATA_POINTER_BYTE_OFFSET_IN_WRITE =
      "index_%ld_data_pointer_byte_offset_in_write";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_BIT_LAYOUT =
      "index_%ld_num_of_unsend_bit_layout";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_BYTE_OFFSET =
      "index_%ld_num_of_unsend_byte_offset";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_BYTE_OFFSET_IN_READ =
      "index_%ld_num_of_unsend_byte_offset_in_read";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_BYTE_OFFSET_IN_WRITE =
      "index_%ld_num_of_unsend_byte_offset_in_write";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_CLEAR_VALUE =
      "index_%ld_num_of_unsend_clear_value";
  static constexpr const char* MBRT_INDEX_NUM_OF_UNSEND_UPDATE_EACH_TIME =
      "index_%ld_num_of_unsend_update_each_time";
  static constexpr const char* MBRT_INDEX_SEQUENCE_NUMBER_BIT_LAYOUT =
      "index_%ld_sequence_number_bit_layout";
  static constexpr const char* MBRT_INDEX_SEQUENCE_NUMBER_BYTE_OFFSET =
      "index_%ld_sequence_number_byte_offset";
  static constexpr const char* MBRT_INDEX_SEQUENCE_NUMBER_BYTE_OFFSET_IN_READ =
      "index_%ld_sequence_number_byte_offset_in_read";
  static constexpr const char* MBRT_INDEX_SEQUENCE_NUMBER_BYTE_OFFSET_IN_WRITE =
      "index_%ld_sequence_number_byte_offset_in_write";
  static constexpr const char* MBRT_DATA_ADDRESS = "data_%ld_address";
  static constexpr const char* MBRT_DATA_ADDRESS_STEP = "data_%ld_address_step";
  static constexpr const char* MBRT_DATA_SIZE = "data_%ld_size";
  static constexpr const char* MBRT_DATA_EXTENDED_COMMAND_SIZE = "data_%ld_extended_command_size";
  static constexpr const char* MBRT_DATA_CHECK_PATTERN = "data_%d_check_pattern";
  static constexpr const char* MBRT_DATA_NUM_OF_UNSEND_KEY = "data_%ld_num_of_unsend_key";
  static constexpr const char* MBRT_DATA_RESPONSE_HEADER_SIZE = "data_response_header_size";
  static constexpr const char* MBRT_DATA_RESPONSE_CHECK_SIZE = "data_response_check_size";
  static constexpr const char* MBRT_WORD_SIZE_IN_BYTES = "word_size_in_bytes";
};

}  // namespace velmo
