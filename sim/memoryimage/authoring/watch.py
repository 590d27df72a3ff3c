# Authoring source of the watch VWT-10: activity and sleep records of one user, format version 2.

def date_fields(base, with_time=True):
    d = {"year": {"addressOffset": base, "size": 2}, "month": {"addressOffset": base + 2},
         "day": {"addressOffset": base + 3}}
    if with_time:
        d["hour"] = {"addressOffset": base + 4}
        d["minute"] = {"addressOffset": base + 5}
    return d

sys_text = """; VWT-10 activity watch
[model]
mbrtJlCommandSendRetryCount=3
single_access_read_frame_length=96
single_access_write_frame_length=64
connect_type=3
keep_connection_support=true
adjust_updateTime_support=true
ibeacon_support=false
[memory_map]
index_num_of_datatypes=2
index_setting_read_address=128
index_setting_write_address=128
word_size_in_bytes=2
index_setting_pointer_unsend_size=8
index_setting_info_num_of_blocks=1
index_setting_info_block_1_size=10
index_setting_info_block_1_address_offset=0
index_1_data_num_of_memories=7
index_1_data_pointer_min=0
index_1_data_pointer_max=6
index_1_data_pointer_bit_layout=O111111111111111
index_1_data_pointer_byte_offset_in_read=0
index_1_data_pointer_latest_pos_correction=-1
index_1_num_of_unsend_bit_layout=O111111111111111
index_1_num_of_unsend_byte_offset_in_read=2
index_1_num_of_unsend_byte_offset_in_write=2
index_1_num_of_unsend_clear_value=8000
index_2_data_num_of_memories=7
index_2_data_pointer_min=0
index_2_data_pointer_max=6
index_2_data_pointer_bit_layout=O111111111111111
index_2_data_pointer_byte_offset_in_read=4
index_2_data_pointer_latest_pos_correction=-1
index_2_num_of_unsend_bit_layout=O111111111111111
index_2_num_of_unsend_byte_offset_in_read=6
index_2_num_of_unsend_byte_offset_in_write=6
index_2_num_of_unsend_clear_value=8000
data_1_address=8192
data_1_address_step=32
data_1_size=32
data_1_check_pattern=2
data_2_address=9216
data_2_address_step=24
data_2_size=24
data_2_check_pattern=2
data_response_header_size=6
data_response_check_size=2
[mbrt_parameter]
mbrtConnectionCancelDelayTime=0
[zkm_parameter]
zkmMtuSize=185
[func_READMEMORYAREA_command]
attr=wait:5000
[func_ENDOK_command]
attr=wait:10000
"""

other_info = {"version": "1.1.0", "formatVersion": 2, "byteOrder": 0, "timeUpdateRule": 4}

clock = {"year": {"addressOffset": 8, "size": 2}, "month": {"addressOffset": 10},
         "day": {"addressOffset": 11}, "hour": {"addressOffset": 12},
         "minute": {"addressOffset": 13}, "second": {"addressOffset": 14}}
read_index = {"version": "1.1.0",
              "user0": {"100e": {"valueType": 1, "value": clock},
                        "2000": {"value": {"addressOffset": 15}, "defaultCheck": 0}}}
write_index = {"version": "1.1.0", "updateRequiredBlocks": [1], "updateOptionalBlocks": [],
               "user0": {"100e": {"valueType": 1, "value": {
                   "year": {"addressOffset": 4, "size": 2},
                   "month": {"addressOffset": 5, "size": 2, "startBit": 8, "bitSize": 8},
                   "day": {"addressOffset": 5, "size": 2, "startBit": 0, "bitSize": 8},
                   "hour": {"addressOffset": 6, "size": 2, "startBit": 8, "bitSize": 8},
                   "minute": {"addressOffset": 6, "size": 2, "startBit": 0, "bitSize": 8},
                   "second": {"addressOffset": 7, "size": 2, "startBit": 8, "bitSize": 8}}},
                         "2000": {"value": {"addressOffset": 7, "size": 2, "startBit": 0,
                                            "bitSize": 8, "maxValue": 1}}}}

# Activity: date 0-3, twelve two-hourly step counts 4-27, calories 28-29, CRC 30-31. The day's
# steps are the sum of the twelve counts; each count is one two-hour division of the series.
day_steps = {"addressOffset": 4, "size": 2,
             "calculate": [{"operation": 0, "rightValue": {"addressOffset": 4 + 2 * k, "size": 2}}
                           for k in range(1, 12)]}
activity = {
    "userID": 1,
    "startDate": date_fields(0, with_time=False),
    "measurementData": {
        "0201": {"measurement": {"value": day_steps}, "unit": "0000", "metaData": [{
            "dividedInterval": {"literal": 120},
            "dividedData": [{
                "dividedDetails": [{
                    "timeOffset": {"literal": 0},
                    "timeLength": {"literal": 120},
                    "detailMeasurement": {"addressOffset": 4, "size": 2}}],
                "representMeasurement": {"sumFlag": 1}}],
            "dividedDataRepeat": {"count": 12, "addressStep": 2}}]},
        "0221": {"measurement": {"value": {"addressOffset": 28, "size": 2}}, "unit": "0000"},
    },
}
# Sleep: in bed 0-5, wake 6-11, total minutes 12-13, two motion slots 14-19 (minute of the day,
# level), efficiency 20, CRC 22-23. Records whose clock was not set still come through.
sleep = {
    "userID": 1,
    "getNoTimeData": 1,
    "startDate": date_fields(0),
    "endDate": date_fields(6),
    "measurementData": {
        "0404": {"measurement": {"value": {"addressOffset": 12, "size": 2}}},
        "0405": {"measurement": {"value": {"addressOffset": 20}}},
        "0401": {"measurement": {"valueType": 1, "value": date_fields(0)}},
        "0407": {"metaData": [{
            "dividedInterval": {"literal": 30},
            "dividedData": [{
                "dividedDetails": [{
                    "timeSlot": {"addressOffset": 14, "size": 2},
                    "timeLength": {"literal": 30},
                    "detailMeasurement": {"addressOffset": 16}}],
                "dividedDetailsRepeat": {"count": 2, "addressStep": 3}}]}]},
    },
}
vital = {"version": "1.1.0", "vitalDataIndex1": activity, "vitalDataIndex2": sleep}

MODEL = {"name": "VWT-10", "category": "0x0003", "sys": sys_text, "SettingReadIndex": read_index,
         "SettingWriteIndex": write_index, "VitalDataIndexes": vital, "OtherInfo": other_info}
