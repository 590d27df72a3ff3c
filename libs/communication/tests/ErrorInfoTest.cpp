#include <gtest/gtest.h>

#include "api/ErrorInfo.h"
#include "api/MBRTCommunicationLibrary.h"
#include "api/MBRTDevice.h"
#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTManagerCallback.h"
#include "api/MBRTScanCallback.h"
#include "api/MBRTSettingKeys.h"

namespace velmo {
namespace {

TEST(ErrorInfoTest, TextFormIsSixteenUpperCaseHexDigits) {
  struct Case {
    int64_t code;
    const char* text;
  } cases[] = {
      {0, "0x0000000000000000"},           {34, "0x0000000000000022"},
      {0x200000016, "0x0000000200000016"}, {0x10FFFFFFFF, "0x00000010FFFFFFFF"},
      {-1, "0xFFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorInfo(c.code).toString(), c.text) << c.code;
}

TEST(ErrorInfoTest, SuccessMeansOnlyTheLowHalfIsZero) {
  struct Case {
    int64_t code;
    bool success;
  } cases[] = {
      {0, true},
      {0x100000000, true},
      {0x200000000, true},
      {0x200000011, false},
      {1, false},
      {0x1100000000, true},
      {static_cast<int64_t>(0xFFFFFFFF00000000), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorInfo(c.code).isSuccess(), c.success) << ErrorInfo::toString(c.code);
}

TEST(ErrorInfoTest, PlatformErrorsGiveTheirCodeAndAreKept) {
  ErrorInfo none{std::optional<platform::Error>()};
  EXPECT_EQ(none.errorCode(), 0);
  EXPECT_FALSE(none.error());

  ErrorInfo withError(platform::Error("SomeDomain", 7));
  EXPECT_EQ(withError.errorCode(), 7);
  ASSERT_TRUE(withError.error());
  EXPECT_EQ(withError.error()->domain(), "SomeDomain");

  // The code of the error wins over the given one.
  ErrorInfo both(99, platform::Error("SomeDomain", 5));
  EXPECT_EQ(both.errorCode(), 5);
  EXPECT_EQ(ErrorInfo(99, std::nullopt).errorCode(), 99);
}

TEST(ErrorInfoTest, PlatformErrorWithZeroCodeIsNeverASuccess) {
  for (int64_t code : {int64_t{0}, int64_t{0x100000000}}) {
    ErrorInfo info(platform::Error("SomeDomain", code));
    EXPECT_FALSE(info.isSuccess()) << code;
    EXPECT_EQ(info.errorCode(), ErrorInfo::PLATFORM_ERROR_CODE);
    EXPECT_FALSE(ErrorInfo(0, platform::Error("SomeDomain", code)).isSuccess());
  }
}

TEST(ErrorInfoTest, VersionText) {
  EXPECT_EQ(MBRTCommunicationLibrary::VERSION(), "08.03.001_000_003");
  EXPECT_EQ(MBRTCommunicationLibrary::deviceAccessVersion(), "08.03.001_000");
}

TEST(ErrorInfoTest, VitalDataFlagsSeparateByMask) {
  int64_t flags = 0x0301;
  EXPECT_EQ(flags & MBRT_VITALDATA_ORDER_FROM_MASK, MBRT_VITALDATA_ORDER_FROM_NEW);
  EXPECT_EQ(flags & MBRT_VITALDATA_TARGET_MASK, MBRT_VITALDATA_TARGET_ALL);
  EXPECT_EQ(flags & MBRT_VITALDATA_PRIORITY_MASK, MBRT_VITALDATA_PRIORITY_NONE);
  EXPECT_EQ(flags & MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_MASK,
            MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_NONE);
}

TEST(ErrorInfoTest, SettingKeysKeepTheirExactTexts) {
  EXPECT_STREQ(MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY, "mbrtJlCommandSendRetryCount");
  EXPECT_STREQ(MBRTSettingKeys::MBRT_TIME_SETTING_DIFF_INDEX_NO, "time_setting_diff_Index_No");
  EXPECT_STREQ(MBRTSettingKeys::MBRT_DATA_CHECK_PATTERN, "data_%d_check_pattern");
  EXPECT_STREQ(MBRTSettingKeys::MBRT_WORD_SIZE_IN_BYTES, "word_size_in_bytes");
}

}  // namespace
}  // namespace velmo
