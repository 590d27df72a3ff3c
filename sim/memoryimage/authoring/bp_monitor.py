# Authoring source of the blood-pressure monitor VBP-200: two users, format version 1.
import json

DATE_V1 = lambda base: {
    "year": {"addressOffset": base, "size": 2},
    "month": {"addressOffset": base + 2},
    "day": {"addressOffset": base + 3},
    "hour": {"addressOffset": base + 4},
    "minute": {"addressOffset": base + 5},
    "second": {"addressOffset": base + 6},
}
DOB_V1 = lambda base: {
    "year": {"addressOffset": base, "size": 2},
    "month": {"addressOffset": base + 2},
    "day": {"addressOffset": base + 3},
}

sys_text = """; VBP-200 blood-pressure monitor, two users
[model]
mbrtJlCommandSendRetryCount=3
single_access_read_frame_length=64
single_access_write_frame_length=64
connect_type=1
ibeacon_support=false
jl_id_support=false
firmware_update_support=false
split_vital_block_support=true
[memory_map]
index_num_of_datatypes=3
index_setting_read_address=256
index_setting_write_address=256
word_size_in_bytes=1
index_setting_pointer_unsend_size=12
index_setting_info_num_of_blocks=3
index_setting_info_block_1_size=10
index_setting_info_block_1_address_offset=0
index_setting_info_block_2_size=10
index_setting_info_block_2_address_offset=10
index_setting_info_block_3_size=10
index_setting_info_block_3_address_offset=20
index_1_data_num_of_memories=50
index_1_data_pointer_min=0
index_1_data_pointer_max=49
index_1_data_pointer_bit_layout=OF11111111111111
index_1_data_pointer_byte_offset=0
index_1_data_pointer_byte_offset_in_read=0
index_1_data_pointer_byte_offset_in_write=0
index_1_data_pointer_latest_pos_correction=-1
index_1_num_of_unsend_bit_layout=O111111111111111
index_1_num_of_unsend_byte_offset=2
index_1_num_of_unsend_byte_offset_in_read=2
index_1_num_of_unsend_byte_offset_in_write=2
index_1_num_of_unsend_clear_value=8000
index_1_num_of_unsend_update_each_time=1
index_1_sequence_number_bit_layout=1111111111111111
index_1_sequence_number_byte_offset=8
index_1_sequence_number_byte_offset_in_read=8
index_2_data_num_of_memories=50
index_2_data_pointer_min=0
index_2_data_pointer_max=49
index_2_data_pointer_bit_layout=OF11111111111111
index_2_data_pointer_byte_offset=4
index_2_data_pointer_byte_offset_in_read=4
index_2_data_pointer_byte_offset_in_write=4
index_2_data_pointer_latest_pos_correction=-1
index_2_num_of_unsend_bit_layout=O111111111111111
index_2_num_of_unsend_byte_offset=6
index_2_num_of_unsend_byte_offset_in_read=6
index_2_num_of_unsend_byte_offset_in_write=6
index_2_num_of_unsend_clear_value=8000
index_2_num_of_unsend_update_each_time=1
index_2_sequence_number_bit_layout=1111111111111111
index_2_sequence_number_byte_offset=10
index_2_sequence_number_byte_offset_in_read=10
index_3_data_num_of_memories=100
index_3_data_pointer_max=99
index_3_data_pointer_byte_offset_in_read=-1
data_1_address=1024
data_1_address_step=16
data_1_size=16
data_1_check_pattern=0
data_1_num_of_unsend_key=1
data_2_address=2048
data_2_address_step=16
data_2_size=16
data_2_check_pattern=0
data_2_num_of_unsend_key=2
data_3_address=3072
data_3_address_step=8
data_3_size=8
data_3_check_pattern=1
data_response_header_size=6
data_response_check_size=2
[mbrt_parameter]
mbrtConnectionCancelDelayTime=0
[zkm_parameter]
zkmMtuSize=185
zkmStreamingSupport=false
zkmUseCheckFlag=true
[ble_parameter]
scan_timeout=30
[func_GETPRODUCTINDEX_command]
attr=wait:5000
[func_READMEMORYAREA_command]
attr=wait:5000
[func_WRITEMEMORYAREA_command]
attr=wait:5000
[func_ENDOK_command]
attr=wait:10000
[func_ENDERR_command]
attr=wait:10000
"""

other_info = {"version": "1.0.0", "formatVersion": 1, "byteOrder": 0, "reverseSendData": 0,
              "timeUpdateRule": 1, "ignoreCheckSumBlocks": [2]}

# Setting read index: pointer area 0-11; block 1 at 12-21, block 2 at 22-31, block 3 at 32-41.
read_index = {
    "version": "1.0.0",
    "user0": {
        "100e": {"dataType": 10, "value": DATE_V1(12)},
        "2000": {"value": {"addressOffset": 19}, "dataType": 3, "defaultCheck": 0},
    },
    "user1": {
        "1011": {"value": {"addressOffset": 22, "size": 2}, "dataType": 3},
        "1006": {"value": {"addressOffset": 26, "startBit": 0, "bitSize": 1}, "dataType": 3,
                 "defaultCheck": 1},
        "0024": {"value": {"addressOffset": 26, "startBit": 1, "bitSize": 1}, "dataType": 3},
        "1007": {"value": {"addressOffset": 28, "size": 2}, "dataType": 3, "index": -1,
                 "unit": "1002"},
        "1005": {"dataType": 10, "value": DOB_V1(32), "defaultCheck": 19000101000000},
    },
    "user2": {
        "1011": {"value": {"addressOffset": 24, "size": 2}, "dataType": 3},
        "1006": {"value": {"addressOffset": 27, "startBit": 0, "bitSize": 1}, "dataType": 3,
                 "defaultCheck": 1},
        "0024": {"value": {"addressOffset": 27, "startBit": 1, "bitSize": 1}, "dataType": 3},
        "1005": {"dataType": 10, "value": DOB_V1(36), "defaultCheck": 19000101000000},
    },
}

write_index = {
    "version": "1.0.0",
    "updateRequiredBlocks": [1],
    "updateOptionalBlocks": [2, 3],
    "user0": {
        "100e": {"dataType": 10, "value": DATE_V1(12)},
        "2000": {"value": {"addressOffset": 19, "minValue": 0, "maxValue": 1,
                           "outOfRangeAct": 3}},
    },
    "user1": {
        "1011": {"value": {"addressOffset": 22, "size": 2}},
        "1006": {"value": {"addressOffset": 26, "bitSize": 1, "maxValue": 1,
                           "outOfRangeAct": 1, "defaultValue": 1}},
        "0024": {"value": {"addressOffset": 26, "startBit": 1, "bitSize": 1, "maxValue": 1,
                           "outOfRangeAct": 2}},
        "1007": {"value": {"addressOffset": 28, "size": 2, "resolution": 5, "minValue": 1000,
                           "maxValue": 2500}, "index": -1, "unit": "1002"},
        "1005": {"dataType": 10, "value": DOB_V1(32)},
    },
    "user2": {
        "1011": {"value": {"addressOffset": 24, "size": 2}},
        "1006": {"value": {"addressOffset": 27, "bitSize": 1, "maxValue": 1,
                           "outOfRangeAct": 2}},
        "0024": {"value": {"addressOffset": 27, "startBit": 1, "bitSize": 1, "maxValue": 1,
                           "outOfRangeAct": 2}},
        "1005": {"dataType": 10, "value": DOB_V1(36)},
    },
}

def main_index(user):
    return {
        "userID": user,
        "subBlockNum": 1,
        "startDate": DATE_V1(0),
        "sequenceNo": {"addressOffset": 11, "size": 2},
        "measurementData": {
            "0001": {"value": {"addressOffset": 7, "function": {
                "calculate0": {"operation": 0, "value": 25}}}, "dataType": 3, "unit": "5010"},
            "0002": {"value": {"addressOffset": 8}, "dataType": 3, "unit": "5010"},
            "0003": {"value": {"addressOffset": 9}, "dataType": 3},
            "0006": {"value": {"addressOffset": 10, "startBit": 0, "bitSize": 1}, "dataType": 3},
            "0007": {"value": {"addressOffset": 10, "startBit": 1, "bitSize": 1}, "dataType": 3},
            "0004": {"value": {"addressOffset": 13}, "dataType": 3, "convert": {"3": "0"}},
        },
    }

vital = {
    "version": "1.0.0",
    "vitalDataIndex1": main_index(1),
    "vitalDataIndex2": main_index(2),
    "vitalDataIndex3": {
        "dependentID": 1,
        "subBlockNum": 1,
        "measurementData": {
            "0010": {"value": {"addressOffset": 0}, "dataType": 3, "unit": "5010"},
            "0025": {"value": {"addressOffset": 1}, "dataType": 3},
            "0005": {"value": {"addressOffset": 2}, "dataType": 0, "index": 0, "unit": "4001"},
        },
    },
}

MODEL = {"name": "VBP-200", "category": "0x0000", "sys": sys_text, "SettingReadIndex": read_index,
         "SettingWriteIndex": write_index, "VitalDataIndexes": vital, "OtherInfo": other_info}

# The VBP-144 pulse-wave ("ppw" series) monitor: the VBP-200's memory, and its main records also
# carry the possible-AFib flag (bit 2 of the flags byte).
import copy

def ppw_model():
    m = copy.deepcopy(MODEL)
    m["name"] = "VBP-144"
    m["sys"] = sys_text.replace("; VBP-200 blood-pressure monitor, two users",
                                "; VBP-144 pulse-wave blood-pressure monitor, two users")
    for index in ("vitalDataIndex1", "vitalDataIndex2"):
        m["VitalDataIndexes"][index]["measurementData"]["0023"] = {
            "value": {"addressOffset": 10, "startBit": 2, "bitSize": 1}, "dataType": 3}
    return m

PPW_MODEL = ppw_model()
