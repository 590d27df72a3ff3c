# Authoring source of the scale VSC-400: four users, format version 2, least significant byte
# first.
import json

def date_v2(base, seconds=True):
    d = {"year": {"addressOffset": base, "size": 2}, "month": {"addressOffset": base + 2},
         "day": {"addressOffset": base + 3}, "hour": {"addressOffset": base + 4},
         "minute": {"addressOffset": base + 5}}
    if seconds:
        d["second"] = {"addressOffset": base + 6}
    return d

lines = ["; VSC-400 body-composition scale, four users", "[model]",
         "mbrtJlCommandSendRetryCount=2", "single_access_read_frame_length=128",
         "single_access_write_frame_length=64", "connect_type=2", "ibeacon_support=false",
         "[memory_map]", "index_num_of_datatypes=4", "index_setting_read_address=512",
         "index_setting_write_address=512", "word_size_in_bytes=2",
         "index_setting_pointer_unsend_size=24", "index_setting_info_num_of_blocks=2",
         "index_setting_info_block_1_size=12", "index_setting_info_block_1_address_offset=0",
         "index_setting_info_block_2_size=20", "index_setting_info_block_2_address_offset=6"]
for i in range(1, 5):
    p = 4 * (i - 1)
    lines += [f"index_{i}_data_num_of_memories=30", f"index_{i}_data_pointer_min=0",
              f"index_{i}_data_pointer_max=29",
              f"index_{i}_data_pointer_bit_layout=E111111111111111",
              f"index_{i}_data_pointer_byte_offset_in_read={p}",
              f"index_{i}_data_pointer_byte_offset_in_write={p}",
              f"index_{i}_data_pointer_latest_pos_correction=-1",
              f"index_{i}_num_of_unsend_bit_layout=E111111111111111",
              f"index_{i}_num_of_unsend_byte_offset_in_read={p + 2}",
              f"index_{i}_num_of_unsend_byte_offset_in_write={p + 2}",
              f"index_{i}_num_of_unsend_clear_value=0000",
              f"index_{i}_sequence_number_bit_layout=11111111",
              f"index_{i}_sequence_number_byte_offset_in_read={16 + i - 1}",
              f"data_{i}_address={4096 + 1024 * (i - 1)}", f"data_{i}_address_step=24",
              f"data_{i}_size=24", f"data_{i}_check_pattern={3 if i <= 2 else 4}"]
lines += ["data_response_header_size=6", "data_response_check_size=2",
          "[mbrt_parameter]", "mbrtConnectionCancelDelayTime=500",
          "[zkm_parameter]", "zkmMtuSize=247", "zkmStreamingSupport=true", "zkmUseCheckFlag=true",
          "[func_SINGLE_TASK_command]", "attr=wait:3000,retry:1", "command_list=01,02,04",
          "[func_READMEMORYAREA_command]", "attr=wait:4000",
          "[func_WRITEMEMORYAREA_command]", "attr=wait:4000",
          "[func_ENDOK_command]", "attr=wait:8000"]
sys_text = "\n".join(lines) + "\n"

other_info = {"version": "2.0.0", "formatVersion": 2, "byteOrder": 1, "reverseSendData": 1,
              "timeUpdateRule": 3}

# Block 1 (bytes 24-35): clock 24-30, weight unit 31, sum 34, genuineness 35.
# Block 2 (bytes 36-55): heights 36-43, weights 44-51, genders 52, sum 54, genuineness 55.
read_index = {"version": "2.0.0",
              "user0": {"100e": {"valueType": 1, "value": date_v2(24)},
                        "2005": {"value": {"addressOffset": 31}, "defaultCheck": 0}}}
write_index = {"version": "2.0.0", "updateRequiredBlocks": [1], "updateOptionalBlocks": [2],
               "user0": {
                   # Write positions count in 2-byte words; month/day, hour/minute and
                   # second/unit share a word, least significant byte first.
                   "100e": {"valueType": 1, "value": {
                       "year": {"addressOffset": 12, "size": 2},
                       "month": {"addressOffset": 13, "size": 2, "startBit": 0, "bitSize": 8},
                       "day": {"addressOffset": 13, "size": 2, "startBit": 8, "bitSize": 8},
                       "hour": {"addressOffset": 14, "size": 2, "startBit": 0, "bitSize": 8},
                       "minute": {"addressOffset": 14, "size": 2, "startBit": 8, "bitSize": 8},
                       "second": {"addressOffset": 15, "size": 2, "startBit": 0,
                                  "bitSize": 8}}},
                   "2005": {"value": {"addressOffset": 15, "size": 2, "startBit": 8,
                                      "bitSize": 8, "maxValue": 2, "outOfRangeAct": 3}}}}
for u in range(1, 5):
    h = 36 + 2 * (u - 1)
    w = 44 + 2 * (u - 1)
    read_index[f"user{u}"] = {
        "1007": {"value": {"addressOffset": h, "size": 2}, "exponent": -1, "unit": "1002"},
        # Weight is kept in 0.05 kg steps.
        "1008": {"value": {"addressOffset": w, "size": 2,
                           "calculate": [{"operation": 2, "rightValue": {"literal": 5}}]},
                 "exponent": -2, "unit": "2003"},
        "1006": {"value": {"addressOffset": 52, "startBit": u - 1, "bitSize": 1},
                 "defaultCheck": 1},
    }
    write_index[f"user{u}"] = {
        "1007": {"value": {"addressOffset": h // 2, "size": 2, "minValue": 900,
                           "maxValue": 2200}, "exponent": -1, "unit": "1002"},
        "1008": {"value": {"addressOffset": w // 2, "size": 2,
                           "calculate": [{"operation": 3, "rightValue": {"literal": 5}}]},
                 "exponent": -2, "unit": "2003"},
        "1006": {"value": {"addressOffset": 26, "size": 2, "startBit": u - 1, "bitSize": 1}},
    }

def main_index(user):
    return {
        "userID": user,
        "startDate": date_v2(0),
        "measurementData": {
            "0101": {"measurement": {"value": {"addressOffset": 7, "size": 2, "calculate": [
                {"operation": 2, "rightValue": {"literal": 5}}]}},
                     "exponent": -2,
                     "unit": {"addressOffset": 9, "convert": {"0": "2003", "1": "2010"}}},
            "0103": {"measurement": {"value": {"addressOffset": 10, "size": 2}},
                     "measurements": {"addressStep": 1, "repeatTimes": 5,
                                      "value": [{"addressOffset": 17}]},
                     "exponent": -1, "unit": "0000"},
            "0106": {"measurement": {"value": {"addressOffset": 12, "size": 2}}, "exponent": -1},
            "0107": {"measurement": {"value": {"addressOffset": 14, "convert": {"0": "18"}}}},
            "010b": {"measurement": {"value": {"addressOffset": 15, "size": 2, "signed": 1}}},
        },
    }

vital = {"version": "2.0.0"}
for u in range(1, 5):
    vital[f"vitalDataIndex{u}"] = main_index(u)

MODEL = {"name": "VSC-400", "category": "0x0001", "sys": sys_text, "SettingReadIndex": read_index,
         "SettingWriteIndex": write_index, "VitalDataIndexes": vital, "OtherInfo": other_info}
