#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "access/MsdOrFilterBuilder.h"
#include "access/ZKMBleManager.h"
#include "access/ZKMCommunicationLibrary.h"
#include "ble/MakerIdentifiers.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/foundation/Data.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

constexpr uint8_t MAKER_LO = MakerIdentifiers::COMPANY_IDENTIFIER & 0xFF;
constexpr uint8_t MAKER_HI = MakerIdentifiers::COMPANY_IDENTIFIER >> 8;

Value summary(std::optional<Data> msd) {
  Dictionary datas;
  if (msd)
    datas.set(platform::bluetooth::AdvertisementData::ManufacturerDataKey, *msd);
  Dictionary s;
  s.set("localName", "dev");
  s.set("datas", datas);
  return s;
}

Data maker(std::vector<uint8_t> rest) {
  std::vector<uint8_t> bytes{MAKER_LO, MAKER_HI};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return Data(bytes);
}

struct FilterCase {
  const char* name;
  std::optional<Data> msd;
  Dictionary filter;
  bool passes;
};

class AccessMsdFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AccessMsdFilterCases, OneFilter) {
  const auto& c = GetParam();
  EXPECT_EQ(ZKMBleManager::checkMSDWithFilter(c.filter, summary(c.msd)), c.passes) << c.name;
}

const Dictionary pairingYes{{"PAIRING_MODE", true}};

INSTANTIATE_TEST_SUITE_P(
    Table,
    AccessMsdFilterCases,
    ::testing::Values(
        FilterCase{"type1_pairing_set", maker({1, 0x08, 0, 0, 0}), pairingYes, true},
        FilterCase{"type1_pairing_clear", maker({1, 0x00, 0, 0, 0}), pairingYes, false},
        FilterCase{"no_msd", std::nullopt, pairingYes, true},
        FilterCase{"empty_filter", maker({1, 0x00}), Dictionary{}, true},
        FilterCase{"apple", Data{0x4C, 0x00, 1, 0x08}, pairingYes, false},
        FilterCase{"apple_short", Data{0x4C, 0x00}, pairingYes, false},
        FilterCase{"other_company", Data{0x34, 0x12, 1, 0x00}, pairingYes, true},
        FilterCase{"one_byte", Data{MAKER_LO}, pairingYes, false},
        FilterCase{"no_type", maker({}), pairingYes, false},
        FilterCase{"three_bytes_no_flags", maker({1}), pairingYes, false},
        FilterCase{"type4", maker({4, 0x00}), pairingYes, true},
        FilterCase{"type9_no_flags", maker({9}), pairingYes, true},
        // Two users reporting 5 and 9.
        FilterCase{"seq_equal", maker({1, 0x01, 5, 0, 0, 9, 0, 0}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_1", 5}, {"NOT_EQUAL_SEQUENCE_NO_2", 9}},
                   false},
        FilterCase{"seq_differs", maker({1, 0x01, 5, 0, 0, 9, 0, 0}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_1", 4}, {"NOT_EQUAL_SEQUENCE_NO_2", 9}},
                   true},
        FilterCase{"seq_zero_never", maker({1, 0x00, 0, 0, 0}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_1", 4}}, false},
        FilterCase{"seq_user_beyond_count", maker({1, 0x00, 5, 0, 0, 9, 0, 0}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_2", 4}}, false},
        // The second user's record is cut off after one byte: the condition cannot be read.
        FilterCase{"seq_record_cut", maker({1, 0x01, 5, 0, 0, 9}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_2", 4}, {"PAIRING_MODE", false}}, false},
        FilterCase{"seq_not_a_number", maker({1, 0x00, 5, 0, 0}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_1", "4"}}, false},
        FilterCase{"type1_forced", maker({1, 0x40}), Dictionary{{"FORCED_TRANSFER", true}}, true},
        FilterCase{"type1_service_uuid", maker({1, 0x20}), Dictionary{{"SERVICE_UUID_MODE", true}},
                   true},
        FilterCase{"only_parsed_keys", maker({1, 0x00}), Dictionary{{"GUIDANCE_MODE", 1}}, false},
        FilterCase{"type3_any_seq_key", maker({3, 0x00}),
                   Dictionary{{"NOT_EQUAL_SEQUENCE_NO_3", "x"}}, true},
        FilterCase{"type3_invalid_time", maker({3, 0x04}), Dictionary{{"INVALID_TIME", true}},
                   true},
        FilterCase{"type3_streaming_no", maker({3, 0xFF}), Dictionary{{"STREAMING_MODE", false}},
                   true},
        FilterCase{"type3_forced_yes", maker({3, 0xFF}), Dictionary{{"FORCED_TRANSFER", true}},
                   false},
        FilterCase{"type5_invalid_time_no", maker({5, 0x04}), Dictionary{{"INVALID_TIME", false}},
                   true},
        FilterCase{"type5_invalid_time_yes", maker({5, 0x04}), Dictionary{{"INVALID_TIME", true}},
                   false},
        FilterCase{"type5_pairing_bit0", maker({5, 0x01}), pairingYes, true},
        FilterCase{"type5_pairing_bit3_ignored", maker({5, 0x08}), pairingYes, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessMsdFilterList, AllFiltersMustPass) {
  const Array filters{Dictionary{{"INVALID_TIME", true}, {"FORCED_TRANSFER", true}},
                      Dictionary{{"STREAMING_MODE", false}}};
  EXPECT_TRUE(ZKMBleManager::checkMSDWithFilters(filters, summary(maker({1, 0x04}))));
  EXPECT_FALSE(ZKMBleManager::checkMSDWithFilters(filters, summary(maker({1, 0x14}))));
  EXPECT_FALSE(ZKMBleManager::checkMSDWithFilters(filters, summary(maker({3, 0x2B, 1, 0, 0, 0}))));
  EXPECT_FALSE(ZKMBleManager::checkMSDWithFilters(filters, summary(Data{0x4C, 0x00, 1, 0x04})));
  EXPECT_FALSE(ZKMBleManager::checkMSDWithFilters(filters, summary(maker({1}))));
  EXPECT_TRUE(ZKMBleManager::checkMSDWithFilters(filters, summary(std::nullopt)));
  EXPECT_TRUE(ZKMBleManager::checkMSDWithFilters(Array{}, summary(maker({1, 0x14}))));
  EXPECT_TRUE(ZKMBleManager::checkMSDWithFilters(std::nullopt, summary(maker({1, 0x14}))));
}

TEST(AccessMsdParse, TypeThreeIsParsedAnythingElseIsEmpty) {
  const Dictionary parsed =
      ZKMBleManager::parseManufacturerSpecificData(summary(maker({3, 0x2B, 1, 0, 0, 0})));
  EXPECT_EQ(parsed.size(), 5u);
  EXPECT_EQ(parsed.get("USER_REGISTER_COUNT"), Value(3));
  EXPECT_TRUE(parsed.get("INVALID_TIME").isBool());
  EXPECT_FALSE(parsed.get("INVALID_TIME").boolValue());
  EXPECT_TRUE(parsed.get("PAIRING_MODE").boolValue());
  EXPECT_EQ(parsed.get("GUIDANCE_MODE"), Value(2));
  EXPECT_EQ(parsed.get("RESULT_IDENTIFIER_NUM").unsignedLongLongValue(), 1u);

  const Dictionary big =
      ZKMBleManager::parseManufacturerSpecificData(summary(maker({3, 0, 0xFF, 0xFF, 0xFF, 0xFF})));
  EXPECT_EQ(big.get("RESULT_IDENTIFIER_NUM").unsignedLongLongValue(), 0xFFFFFFFFu);

  for (const auto& msd : {maker({1, 0x2B, 1, 0, 0, 0}), maker({3, 0x2B, 1, 0, 0}), maker({3}),
                          Data{0x4C, 0x00, 3, 0x2B, 1, 0, 0, 0}, Data{}})
    EXPECT_TRUE(ZKMBleManager::parseManufacturerSpecificData(summary(msd)).empty()) << msd.hex();
  EXPECT_TRUE(ZKMBleManager::parseManufacturerSpecificData(summary(std::nullopt)).empty());
  EXPECT_TRUE(ZKMBleManager::parseManufacturerSpecificData(Value()).empty());
}

TEST(AccessMsdBuilder, SettersChainAndOutOfRangeChangesNothing) {
  auto builder = MsdOrFilterBuilder::create();
  builder->notEqualSequenceNoFilter(2, 0xFFFF)->invalidTime(true)->streamingMode(false);
  builder->notEqualSequenceNoFilter(5, 1)->notEqualSequenceNoFilter(1, 65536);
  builder->notEqualSequenceNoFilter(0, 1)->notEqualSequenceNoFilter(1, -1);
  const Dictionary expected{
      {"NOT_EQUAL_SEQUENCE_NO_2", 0xFFFF}, {"INVALID_TIME", true}, {"STREAMING_MODE", false}};
  EXPECT_EQ(builder->build(), expected);
  builder->pairingMode(true)->serviceUuidMode(false)->forcedTransfer(true);
  EXPECT_EQ(builder->build().size(), 6u);
}

TEST(AccessMsdBuilder, VersionJoinsTheCoreVersion) {
  EXPECT_EQ(ZKMCommunicationLibrary::VERSION(), "08.03.001_000");
}

}  // namespace
}  // namespace velmo
