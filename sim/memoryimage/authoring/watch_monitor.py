# Authoring source of the watch-type monitors KV-336, KV-592 and KV-80 (device group 0): the
# activity and sleep records of the watch VWT-10, and a second setting block that holds the
# personal values of user 1 (birth date, gender, height, weight, stride), format version 2.
import copy
import watch

sys_text = watch.sys_text.replace("; VWT-10 activity watch", "; {name} watch monitor").replace(
    "index_setting_info_num_of_blocks=1\n"
    "index_setting_info_block_1_size=10\n"
    "index_setting_info_block_1_address_offset=0\n",
    "index_setting_info_num_of_blocks=2\n"
    "index_setting_info_block_1_size=10\n"
    "index_setting_info_block_1_address_offset=0\n"
    "index_setting_info_block_2_size=14\n"
    "index_setting_info_block_2_address_offset=5\n")

# Block 2 (bytes 18-31 of the index, words 9-15): birth date 18-21, gender bit 0 of 22, height
# 24-25 and stride 28-29 in tenths of a centimetre, weight 26-27 in tenths of a kilogram, then
# the block's sum and genuineness bytes.
read_user = {
    "1005": {"valueType": 1, "value": {"year": {"addressOffset": 18, "size": 2},
                                       "month": {"addressOffset": 20},
                                       "day": {"addressOffset": 21}}},
    "1006": {"value": {"addressOffset": 22, "startBit": 0, "bitSize": 1}, "defaultCheck": 1},
    "1007": {"value": {"addressOffset": 24, "size": 2}, "exponent": -1, "unit": "1002"},
    "1008": {"value": {"addressOffset": 26, "size": 2}, "exponent": -1, "unit": "2003"},
    "1009": {"value": {"addressOffset": 28, "size": 2}, "exponent": -1, "unit": "1002"},
}
write_user = {
    "1005": {"valueType": 1, "value": {
        "year": {"addressOffset": 9, "size": 2},
        "month": {"addressOffset": 10, "size": 2, "startBit": 8, "bitSize": 8},
        "day": {"addressOffset": 10, "size": 2, "startBit": 0, "bitSize": 8}}},
    "1006": {"value": {"addressOffset": 11, "size": 2, "startBit": 8, "bitSize": 1,
                       "maxValue": 1}},
    "1007": {"value": {"addressOffset": 12, "size": 2, "minValue": 1000, "maxValue": 2500},
             "exponent": -1, "unit": "1002"},
    "1008": {"value": {"addressOffset": 13, "size": 2, "minValue": 200, "maxValue": 2000},
             "exponent": -1, "unit": "2003"},
    "1009": {"value": {"addressOffset": 14, "size": 2, "minValue": 300, "maxValue": 1500},
             "exponent": -1, "unit": "1002"},
}


def model(name):
    read_index = copy.deepcopy(watch.read_index)
    read_index["user1"] = read_user
    write_index = copy.deepcopy(watch.write_index)
    write_index["updateOptionalBlocks"] = [2]
    write_index["user1"] = write_user
    return {"name": name, "category": "0x0000", "sys": sys_text.format(name=name),
            "SettingReadIndex": read_index, "SettingWriteIndex": write_index,
            "VitalDataIndexes": copy.deepcopy(watch.vital),
            "OtherInfo": copy.deepcopy(watch.other_info)}


MODELS = [model(name) for name in ["KV-336", "KV-592", "KV-80"]]
