#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "session/MBRTJlpDefinition.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using testsupport::hex;
using testsupport::json;
using testsupport::LogRecorder;
using Definition = MBRTJlpDefinition;

Value definitionWith(std::string_view memoryMap, std::string_view model = "{}") {
  Dictionary d;
  d.set("memory_map", json(memoryMap));
  d.set("model", json(model));
  return Value(d);
}

TEST(JlpDefinitionTest, FillingInWritesDefaultsOnlyWhereKeysAreAbsent) {
  Dictionary parameters;
  parameters.set("mbrtConnectionCancelDelayTime", "1500");
  Dictionary d = *definitionWith(R"({
      "data_1_address": "100", "data_2_address": "200",
      "index_1_data_num_of_memories": "20",
      "index_2_data_num_of_memories": "5", "index_2_data_pointer_max": "3",
      "index_1_num_of_unsend_byte_offset": "4", "index_1_num_of_unsend_byte_offset_in_write": "9",
      "index_2_num_of_unsend_byte_offset": "-1",
      "index_setting_info_block_1_size": "10", "index_setting_info_block_2_size": "0",
      "index_setting_info_block_3_size": "6",
      "word_size_in_bytes": "2"})")
                      .asDictionary();
  d.set("mbrt_parameter", parameters);
  auto full = Definition::getFullDeviceDefinition(Value(d));
  ASSERT_TRUE(full);
  Value map = (*full)["memory_map"];
  EXPECT_EQ(map["index_num_of_datatypes"], Value("2"));
  EXPECT_EQ(map["index_1_data_pointer_min"], Value("0"));
  EXPECT_EQ(map["index_1_data_pointer_max"], Value("19"));
  EXPECT_EQ(map["index_2_data_pointer_max"], Value("3"));  // given, kept
  EXPECT_EQ(map["index_1_num_of_unsend_byte_offset_in_read"], Value("4"));
  EXPECT_EQ(map["index_1_num_of_unsend_byte_offset_in_write"], Value("9"));
  EXPECT_FALSE(map.contains("index_2_num_of_unsend_byte_offset_in_read"));
  EXPECT_EQ(map["index_setting_info_block_1_address_offset"], Value("0"));
  EXPECT_FALSE(map.contains("index_setting_info_block_2_address_offset"));
  EXPECT_EQ(map["index_setting_info_block_3_address_offset"], Value("10"));
  EXPECT_EQ(map["index_setting_info_num_of_blocks"], Value("3"));
  EXPECT_EQ(map["data_response_header_size"], Value("6"));
  EXPECT_EQ(map["data_response_check_size"], Value("2"));
  EXPECT_EQ(map["word_size_in_bytes"], Value("2"));
  EXPECT_EQ((*full)["model"]["mbrtConnectionCancelDelayTime"], Value("1500"));

  LogRecorder log;
  Dictionary noModel;
  noModel.set("memory_map", Dictionary());
  EXPECT_FALSE(Definition::getFullDeviceDefinition(Value(noModel)));
  EXPECT_TRUE(log.contains("model section is null."));
}

TEST(JlpDefinitionTest, ModelSelectionConvertsFlagsNumbersAndConnectType) {
  auto model = Definition::selectModelSection(definitionWith("{}", R"({
      "ibeacon_support": "true", "jl_id_support": "1", "keep_connection_support": "false",
      "single_access_read_frame_length": "64", "mbrtJlCommandSendRetryCount": "3",
      "connect_type": "JLD3.0", "unknown_key": "x"})"));
  ASSERT_TRUE(model);
  EXPECT_EQ((*model)["ibeacon_support"], Value(true));
  EXPECT_EQ((*model)["jl_id_support"], Value(false));  // only the text true counts
  EXPECT_EQ((*model)["keep_connection_support"], Value(false));
  EXPECT_EQ((*model)["single_access_read_frame_length"].longLongValue(), 64);
  EXPECT_EQ((*model)["connect_type"].longLongValue(), 3);
  EXPECT_EQ((*model)["connect_type_zkm_lib_131"], Value("JLD3.0"));
  EXPECT_FALSE(model->contains("unknown_key"));

  auto plain = Definition::selectModelSection(definitionWith("{}", R"({"connect_type": "2"})"));
  EXPECT_EQ((*plain)["connect_type"].longLongValue(), 1);
  EXPECT_FALSE(plain->contains("connect_type_zkm_lib_131"));

  LogRecorder log;
  EXPECT_FALSE(Definition::selectModelSection(
      definitionWith("{}", R"({"mbrtJlCommandSendRetryCount": "abc"})")));
  EXPECT_TRUE(log.contains("value convert error."));
  Dictionary noModel;
  noModel.set("memory_map", Dictionary());
  EXPECT_EQ(Definition::selectModelSection(Value(noModel)), Dictionary());
}

constexpr const char* kMinimalMap = R"({
    "index_num_of_datatypes": "1", "index_setting_info_num_of_blocks": "1",
    "index_setting_pointer_unsend_size": "4", "index_setting_info_block_1_size": "6",
    "index_setting_info_block_1_address_offset": "0",
    "data_response_header_size": "6", "data_response_check_size": "2",
    "index_setting_read_address": "FFFFF", "index_setting_write_address": "0x1A",
    "data_1_address": "400", "data_1_size": "16", "data_1_check_pattern": "-3",
    "data_1_address_step": "16", "index_1_data_pointer_max": "9",
    "index_1_data_pointer_min": "0", "index_1_num_of_unsend_update_each_time": "true",
    "index_1_data_pointer_bit_layout": "OF11"})";

TEST(JlpDefinitionTest, MemoryMapSelectionChecksAndConvertsKeys) {
  auto map = Definition::selectMemoryMapSection(definitionWith(kMinimalMap));
  ASSERT_TRUE(map);
  EXPECT_EQ((*map)["index_setting_read_address"].unsignedLongLongValue(), 0xFFFFFu);
  EXPECT_EQ((*map)["index_setting_write_address"].unsignedLongLongValue(), 0x1Au);
  EXPECT_EQ((*map)["data_1_address"].unsignedLongLongValue(), 0x400u);
  EXPECT_EQ((*map)["word_size_in_bytes"].longLongValue(), 2);  // absent: 2
  EXPECT_EQ((*map)["index_setting_info_block_0_size"].longLongValue(), 4);
  EXPECT_EQ((*map)["data_1_extended_command_size"].longLongValue(), -1);
  EXPECT_EQ((*map)["data_1_check_pattern"].longLongValue(), 0);
  EXPECT_EQ((*map)["index_1_num_of_unsend_update_each_time"], Value(true));
  EXPECT_EQ((*map)["index_1_data_pointer_bit_layout"], Value("OF11"));  // passes as text

  struct {
    const char* key;
    const char* value;
    const char* error;
  } failures[] = {
      {"index_setting_read_address", "100000", "address of readIndex error."},
      {"index_setting_write_address", "xyz", "address of writeIndex error."},
      {"index_setting_info_block_1_size", "ten", "block size error."},
      {"index_1_data_pointer_max", "-1", "block[1] data pointer max of vitalBlock error."},
      {"data_1_address", "zz", "block[1] address of vitalBlock error."},
  };
  for (const auto& f : failures) {
    Dictionary changed = *json(kMinimalMap).asDictionary();
    changed.set(f.key, f.value);
    Dictionary d;
    d.set("memory_map", changed);
    LogRecorder log;
    EXPECT_FALSE(Definition::selectMemoryMapSection(Value(d))) << f.key;
    EXPECT_TRUE(log.contains(f.error)) << f.key;
  }
}

TEST(JlpDefinitionTest, SampleDefinitionsSelectCompletely) {
  for (auto [category, model] : {std::pair{"0x0000", "VBP-200"}, std::pair{"0x0001", "VSC-400"},
                                 std::pair{"0x0003", "VWT-10"}}) {
    testsupport::FakeJlpSession s;
    s.loadSample(category, model);
    EXPECT_FALSE(s.modelSection.empty()) << model;
    EXPECT_FALSE(s.memoryMap.empty()) << model;
    EXPECT_TRUE(s.analyzer->isReady()) << model;
  }
  testsupport::FakeJlpSession s;
  s.loadSample("0x0000", "VBP-200");
  EXPECT_EQ(s.memoryMap["index_setting_read_address"].unsignedLongLongValue(), 0x256u);
  EXPECT_EQ(Definition::getBlockLenOfReadIndex(s.memoryMap, 0), 12);
  EXPECT_EQ(Definition::getBlockLenOfReadIndex(s.memoryMap, 3), 10);
  EXPECT_EQ(Definition::getBlockLenOfReadIndex(s.memoryMap, 4), 0);
  EXPECT_EQ(s.modelSection["mbrtJlCommandSendRetryCount"].longLongValue(), 3);
}

TEST(JlpDefinitionTest, WaitTimeComesFromTheFirstElementWithOneWaitMatch) {
  struct {
    const char* attr;
    double seconds;
  } cases[] = {{"x,wait:3000", 3.0}, {"wait:3000,wait:5000", 3.0}, {"wait: 3000", 7.0},
               {"wait:3a", 7.0},     {"retry:2,wait:250", 0.25},   {"wait:1wait:2,wait:9", 0.009}};
  for (const auto& c : cases) {
    Dictionary section;
    section.set("attr", c.attr);
    Dictionary definition;
    definition.set("func_READMEMORYAREA_command", section);
    Dictionary parameter;
    parameter.set("mbrtEquipmentDefinitionInfo", definition);
    EXPECT_DOUBLE_EQ(
        Definition::getJlCommandSendTimeout(parameter, "func_READMEMORYAREA_command", 7.0),
        c.seconds)
        << c.attr;
  }
  EXPECT_DOUBLE_EQ(Definition::getJlCommandSendTimeout(Dictionary(), "func_ENDOK_command", 10.0),
                   10.0);
}

TEST(JlpDefinitionTest, MaxDataSizeIsSignedAndFailsBelowOne) {
  Dictionary model;
  model.set("single_access_write_frame_length", int64_t{64});
  model.set("single_access_read_frame_length", int64_t{200});
  Dictionary map;
  map.set("data_response_header_size", int64_t{6});
  map.set("data_response_check_size", int64_t{2});
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(false, model, map, 80), 56);
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(true, model, map, 80), 72);
  // No link, a frame no larger than header and check, or no frame length at all: no size
  // rather than a wrapped-around huge one.
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(false, model, map, 0), std::nullopt);
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(false, model, map, -1), std::nullopt);
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(false, model, map, 8), std::nullopt);
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(true, Dictionary(), map, 80), std::nullopt);
  EXPECT_EQ(Definition::getMaxDataSizeOfSingleAccess(false, model, map, 9), 1);
}

TEST(JlpDefinitionTest, TextAndByteHelpers) {
  EXPECT_EQ(Definition::convertIndexData(hex("01020304"), 1), hex("02010403"));
  EXPECT_EQ(Definition::convertIndexData(hex("01020304"), 0), hex("01020304"));
  EXPECT_EQ(Definition::convertIndexData(hex("010203"), 1), std::nullopt);
  EXPECT_EQ(Definition::convertIndexData(Data(), 0), std::nullopt);
  EXPECT_EQ(Definition::convertIndexData(std::nullopt, 0), std::nullopt);

  Data index = hex("0102030405060708090a0b0c0d0e0f10");
  EXPECT_EQ(Definition::getProductIndexStringWithData(index), "0102030405060708090a0b0c0d0e");
  EXPECT_EQ(Definition::getProductIndexStringWithData(*index.slice(0, 15)), "");
  EXPECT_EQ(Definition::getProductIndexStringWithData(std::nullopt), "");

  EXPECT_TRUE(Definition::isDigitString("1-2"));
  EXPECT_TRUE(Definition::isDigitString("--"));
  EXPECT_FALSE(Definition::isDigitString(" 12"));
  EXPECT_FALSE(Definition::isDigitString(""));
  EXPECT_FALSE(Definition::isDigitStringCallFromID(Value(int64_t{12})));
  Value d = json(R"({"a": "1-2", "b": "-", "c": "12x", "d": "-40", "e": 7})");
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "a", 9), 1);
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "b", 9), 0);
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "c", 9), 9);
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "d", 9), -40);
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "e", 9), 9);
  EXPECT_EQ(Definition::getParseIntFromDictionary(d, "z", 9), 9);

  uint32_t out = 77;
  EXPECT_FALSE(Definition::getUIntWithEquipmentDefinitionValue(Value(int64_t{5}), out));
  EXPECT_EQ(out, 77u);
  EXPECT_TRUE(Definition::getUIntWithEquipmentDefinitionValue(Value("0x1Ag"), out));
  EXPECT_EQ(out, 0x1Au);
  EXPECT_FALSE(Definition::getUIntWithEquipmentDefinitionValue(Value("g1"), out));

  EXPECT_EQ(Definition::getDeviceNameWithFilePath("/defs/0x0000/ABC-1234-01"), "ABC-1234");
  EXPECT_EQ(Definition::getDeviceNameWithFilePath("/defs/0x0000/VBP-200"), "VBP-200");
  EXPECT_EQ(Definition::getDeviceNameWithFilePath("single"), "single");
  EXPECT_EQ(Definition::convertZKMConnectMode(1), 1);
  EXPECT_EQ(Definition::convertZKMConnectMode(0), 0);
  EXPECT_EQ(Definition::convertZKMConnectMode(5), 0);
}

TEST(JlpDefinitionTest, TaskCommandTransferModeAsksForThePersonalValues) {
  Dictionary setting =
      *json(R"({"0": {"10001012": {"data": "1", "unit": 0, "exponent": 0}}})").asDictionary();
  EXPECT_TRUE(Definition::isTaskCommandDataTransfer(setting));
  Dictionary request = Definition::makeTaskCommandAdditonalRequest(setting);
  Value user = request["0"];
  EXPECT_EQ(user["1005"]["data"], Value(""));
  EXPECT_EQ(user["1006"]["unit"].longLongValue(), 0);
  EXPECT_EQ(user["1007"]["unit"].longLongValue(), 0x1002);
  EXPECT_EQ(user["1007"]["exponent"].longLongValue(), 0);

  for (const char* other : {R"({"0": {"10001012": {"data": "0"}}})", R"({"0": {}})", "{}"}) {
    Dictionary s = *json(other).asDictionary();
    EXPECT_EQ(Definition::getDataTransferMode(s), 0) << other;
    EXPECT_TRUE(Definition::makeTaskCommandAdditonalRequest(s).empty()) << other;
  }
}

}  // namespace
}  // namespace velmo
