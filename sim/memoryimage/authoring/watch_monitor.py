# Authoring source of the watch-type monitors KV-336, KV-592 and KV-80 (device group 0): the
# activity and sleep records of the watch VWT-10, a second setting block that holds the personal
# values of user 1 (birth date, gender, height, weight, stride), a third with the watch settings
# (date format, distance unit, notifications, automatic sleep and its hours) and a fourth with the
# five reminder slots (hour, minute, weekday mask, kind), format version 2.
import copy
import watch

def sys_text_with_blocks(count):
    blocks = [(10, 0), (14, 5), (8, 12), (22, 16)][:count]
    lines = "index_setting_info_num_of_blocks=%d\n" % count + "".join(
        "index_setting_info_block_%d_size=%d\nindex_setting_info_block_%d_address_offset=%d\n"
        % (n, size, n, offset) for n, (size, offset) in enumerate(blocks, 1))
    # The monitor answers frames of at most 64 bytes (four 16-byte blocks): the setting index of
    # four blocks (62 bytes) is read in two single accesses.
    return watch.sys_text.replace("; VWT-10 activity watch", "; {name} watch monitor").replace(
        "single_access_read_frame_length=96", "single_access_read_frame_length=64").replace(
        "index_setting_info_num_of_blocks=1\n"
        "index_setting_info_block_1_size=10\n"
        "index_setting_info_block_1_address_offset=0\n", lines)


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

# Block 3 (bytes 32-39 of the index, words 12-15): date format 32, distance unit 33, notifications
# 34, automatic sleep 35, its start 36 and stop 37 hours, then the block's check bytes.
# Block 4 (bytes 40-61, words 16-26): slot n (1-5) holds its hour, minute, weekday mask and kind in
# bytes 40 + 4 (n - 1) to 43 + 4 (n - 1), then the block's check bytes.
settings_items = [("2001", 1), ("2004", 1), ("1027", 1), ("10004010", 1), ("10004011", 23),
                  ("10004012", 23)]
slot_codes = [("10004001", "10004002", "10004003", "10004014"),
              ("10004004", "10004005", "10004006", "10004015"),
              ("10004007", "10004008", "10004009", "10004016"),
              ("1000400a", "1000400b", "1000400c", "10004017"),
              ("1000400d", "1000400e", "1000400f", "10004018")]
slot_limits = [23, 59, 127, 255]


def byte_items(first_byte, items):
    read, write = {}, {}
    for k, (code, limit) in enumerate(items):
        byte = first_byte + k
        read[code] = {"value": {"addressOffset": byte}}
        write[code] = {"value": {"addressOffset": (byte - 8) // 2 + 4, "size": 2,
                                 "startBit": 8 if byte % 2 == 0 else 0, "bitSize": 8,
                                 "maxValue": limit}}
    return read, write


read_settings, write_settings = byte_items(32, settings_items)
read_slots, write_slots = byte_items(
    40, [(code, slot_limits[i]) for codes in slot_codes for i, code in enumerate(codes)])


# The app's definitions hold four blocks; the library's test fixtures keep the first two.
def model(name, blocks=4):
    read_index = copy.deepcopy(watch.read_index)
    write_index = copy.deepcopy(watch.write_index)
    if blocks >= 3:
        read_index["user0"].update(read_settings)
        write_index["user0"].update(write_settings)
    if blocks >= 4:
        read_index["user0"].update(read_slots)
        write_index["user0"].update(write_slots)
    read_index["user1"] = read_user
    write_index["updateOptionalBlocks"] = list(range(2, blocks + 1))
    write_index["user1"] = write_user
    return {"name": name, "category": "0x0000", "sys": sys_text_with_blocks(blocks).format(name=name),
            "SettingReadIndex": read_index, "SettingWriteIndex": write_index,
            "VitalDataIndexes": copy.deepcopy(watch.vital),
            "OtherInfo": copy.deepcopy(watch.other_info)}


MODELS = [model(name) for name in ["KV-336", "KV-592", "KV-80"]]
LIBRARY_MODELS = [model(name, blocks=2) for name in ["KV-336", "KV-592", "KV-80"]]
