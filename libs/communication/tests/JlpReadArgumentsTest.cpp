/*
 * Checks how the arguments for a read of stored readings are put together from two kinds of
 * request. In the older form a callback gives the last transferred number, and forReadMeasurement
 * turns it into resumes that name the next one, while two booleans choose the order and target
 * flags. In the resume form the caller's list and flags are taken over, with the resumes copied.
 * The decoder supplies the last number from a user's device setting, or 65536 when the setting has
 * no entry for that user.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "session/MBRTJlpReadArguments.h"
#include "session/MBRTJlpVitalData.h"

namespace velmo {
namespace {

using platform::Value;

TEST(JlpReadArgumentsTest, OlderFormStartsEachIndexAfterItsLastTransferredNumber) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");
  MBRTJlpVitalData decoder(session.analyzer);
  struct Case {
    // The cases agree with last % 65535 + 1: 65535 gives 1 and 65536 gives 2, while -1 is passed
    // through unchanged.
    int64_t last;
    int64_t next;
  };
  // No device setting: the last number is M + 1, which starts at 2.
  const Case cases[] = {
      {decoder.getLastSequenceNumber(1, std::nullopt), 2}, {5, 6}, {0, 1}, {65535, 1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    auto args = MBRTJlpReadArguments::forReadMeasurement(
        *session.analyzer, {1, 2}, [&](int64_t) { return c.last; }, true, false);
    ASSERT_EQ(args.resumeInfos.size(), 2u);
    EXPECT_EQ(args.userIDs, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(args.resumeInfos[0]->getResumeInfo(1, kNextSequenceNo).longLongValue(), c.next);
    EXPECT_EQ(args.resumeInfos[1]->getResumeInfo(2, kNextSequenceNo).longLongValue(), c.next);
    EXPECT_EQ(args.transferParameter, MBRT_VITALDATA_ORDER_FROM_OLD);
  }
  auto newest = MBRTJlpReadArguments::forReadMeasurement(
      *session.analyzer, {1}, [](int64_t) { return 1; }, false, true);
  EXPECT_EQ(newest.transferParameter, MBRT_VITALDATA_ORDER_FROM_NEW | MBRT_VITALDATA_TARGET_ALL);
}

TEST(JlpReadArgumentsTest, LastSequenceNumberComesFromTheUsersSettingItem) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");
  MBRTJlpVitalData decoder(session.analyzer);
  // The setting nests user, then item 1011, then data; user 1 has no entry here and so gets the
  // default.
  platform::Dictionary item{{"data", Value(int64_t{41})}};
  platform::Dictionary user{{"1011", Value(item)}};
  platform::Dictionary setting{{"2", Value(user)}};
  EXPECT_EQ(decoder.getLastSequenceNumber(2, setting), 41);
  EXPECT_EQ(decoder.getLastSequenceNumber(1, setting), 65536);
}

TEST(JlpReadArgumentsTest, ResumeFormCopiesTheResumesAndSkipsNulls) {
  auto first = *MBRTResume::initWithUserId(2);
  first->setResumeInfo(2, kNextSequenceNo, Value(int64_t{7}));
  auto second = *MBRTResume::initWithUserId(1);
  // Of the four entries only the two resumes survive, in list order, so the user IDs come out as 2
  // and then 1.
  platform::Array list{Value(first), Value::null(), Value(platform::Dictionary()), Value(second)};
  auto args = MBRTJlpReadArguments::forReadMeasurementRsm(Value(int64_t{0x1010}), list);
  ASSERT_EQ(args.resumeInfos.size(), 2u);
  EXPECT_EQ(args.userIDs, (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(args.transferParameter, 0x1010);
  EXPECT_NE(args.resumeInfos[0], first);
  EXPECT_EQ(args.resumeInfos[0]->toString(), first->toString());
  // The session moves its copies; the caller's objects stay as they were.
  args.resumeInfos[0]->setResumeInfo(2, kNextSequenceNo, Value(int64_t{9}));
  EXPECT_EQ(first->getResumeInfo(2, kNextSequenceNo).longLongValue(), 7);
  EXPECT_EQ(MBRTJlpReadArguments::forReadMeasurementRsm(Value(), {}).transferParameter, 0);
}

}  // namespace
}  // namespace velmo
