// Scan filters, the local-name reading, the status record and the event watcher of the library's
// entry: the pieces that decide what a scan reports, checked without a radio.
#include <gtest/gtest.h>

#include "access/ZKMMsdFilterKeys.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "api/MBRTScanMode.h"
#include "ble/MakerIdentifiers.h"
#include "manager/MBRTEventWatcher.h"
#include "manager/MBRTManager.h"
#include "manager/MBRTScanFiliterBuilder.h"
#include "manager/MBRTScanFilter.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "sim/radio/MakerAdvertiser.h"

namespace velmo::testing {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
namespace Adv = platform::bluetooth::AdvertisementData;

// Builds a scan record in the shape the filter and the status reading take: the name at the top
// level, the manufacturer data nested under "datas". A missing argument leaves its key out, but
// "datas" itself is present even when empty.
Value record(std::optional<std::string> name, std::optional<Data> msd) {
  Dictionary datas;
  if (msd)
    datas.set(Adv::ManufacturerDataKey, Value(*msd));
  Dictionary r;
  if (name)
    r.set("localName", Value(*name));
  r.set("datas", Value(datas));
  return Value(r);
}

// The builder reads the registered devices' stored details: each test has a sandbox of its own.
class ManagerFilterBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("managerfilter"));
  }
  void TearDown() override { platform::testing::resetAll(); }
};

// Without a next number, no sequence information is put into the resume object, which differs from
// storing 0. The result of initWithUserId is dereferenced unchecked, so pass only user numbers it
// accepts.
std::shared_ptr<MBRTResume> resume(int64_t user, std::optional<int64_t> next) {
  auto r = *MBRTResume::initWithUserId(user);
  if (next)
    r->setResumeInfo(user, kNextSequenceNo, Value(*next));
  return r;
}

TEST_F(ManagerFilterBuilder, ModelIdsAreFilteredAndCutTo16Bits) {
  MBRTScanFiliterBuilder b(1, {-3, 5, 0x12345});
  // The negative id is dropped, and 0x12345 keeps its low 16 bits, 0x2345.
  EXPECT_EQ(b.mModelIDs(), (std::vector<int64_t>{5, 0x2345}));
  // -1 marks a builder that was given no category.
  EXPECT_EQ(MBRTScanFiliterBuilder().mCategoryKey(), -1);
}

TEST_F(ManagerFilterBuilder, NamePatternsCarryCategoryAndModelDigits) {
  auto two =
      MBRTScanFiliterBuilder(1, {2, 0x1A}).build(MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION);
  ASSERT_TRUE(two->mLocalNames());
  ASSERT_EQ(two->mLocalNames()->size(), 2u);
  // Each model id gives a pattern of its own: four hexadecimal digits of category, then four of
  // model in upper case, so 0x1A becomes 001A.
  EXPECT_NE((*two->mLocalNames())[0].find("_00010002"), std::string::npos);
  EXPECT_NE((*two->mLocalNames())[1].find("_0001001A"), std::string::npos);
  auto one = MBRTScanFiliterBuilder(1).build(MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION);
  ASSERT_EQ(one->mLocalNames()->size(), 1u);
  // With a category but no models there is a single pattern, and it ends after the category
  // digits.
  EXPECT_TRUE((*one->mLocalNames())[0].ends_with("_0001"));
  // No category: no name filter at all.
  EXPECT_FALSE(MBRTScanFiliterBuilder().build(0)->mLocalNames());
}

TEST_F(ManagerFilterBuilder, ResumeNextSequenceNumbersBecomeConditions) {
  MBRTScanFiliterBuilder base;
  auto b = MBRTScanFiliterBuilder::initWithDeviceUID(
      "dev", std::vector{resume(1, 10), resume(2, 1), resume(3, std::nullopt), resume(4, 0)});
  auto filter = b->build(MBRTScanMode::SCAN_MODE_DATA_TRANSFER);
  ASSERT_EQ(filter->mMsdFilters().size(), 2u);
  const Dictionary& seq = *filter->mMsdFilters()[0].asDictionary();
  // The condition names the number before the next expected one: 10 gives 9. For 1 the result
  // would be 0, and 65535 is used instead.
  EXPECT_EQ(seq.find(ZKMMsdFilterKeys::notEqualSequenceNo(1))->longLongValue(), 9);
  EXPECT_EQ(seq.find(ZKMMsdFilterKeys::notEqualSequenceNo(2))->longLongValue(), 65535);
  // A missing next number and a next number of 0 both leave the user without a condition.
  EXPECT_FALSE(seq.contains(ZKMMsdFilterKeys::notEqualSequenceNo(3)));
  EXPECT_FALSE(seq.contains(ZKMMsdFilterKeys::notEqualSequenceNo(4)));
  EXPECT_TRUE(seq.find(ZKMMsdFilterKeys::INVALID_TIME())->boolValue());
  EXPECT_TRUE(seq.find(ZKMMsdFilterKeys::FORCED_TRANSFER())->boolValue());
  // The streaming condition stands in a filter of its own, after the one that carries the sequence
  // numbers.
  const Dictionary& last = *filter->mMsdFilters()[1].asDictionary();
  EXPECT_FALSE(last.find(ZKMMsdFilterKeys::STREAMING_MODE())->boolValue());
}

TEST_F(ManagerFilterBuilder, FiltersByScanMode) {
  // Without resume information a data transfer scan has one filter instead of the two seen with
  // it.
  EXPECT_EQ(
      MBRTScanFiliterBuilder().build(MBRTScanMode::SCAN_MODE_DATA_TRANSFER)->mMsdFilters().size(),
      1u);
  auto reg = MBRTScanFiliterBuilder().build(MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION);
  ASSERT_EQ(reg->mMsdFilters().size(), 2u);
  EXPECT_TRUE(reg->mMsdFilters()[0][ZKMMsdFilterKeys::PAIRING_MODE()].boolValue());
  auto streaming = MBRTScanFiliterBuilder().build(MBRTScanMode::SCAN_MODE_STREAMING);
  ASSERT_EQ(streaming->mMsdFilters().size(), 1u);
  EXPECT_TRUE(streaming->mMsdFilters()[0][ZKMMsdFilterKeys::STREAMING_MODE()].boolValue());
  try {
    // An unknown mode throws instead of giving an empty filter, and both the name and the reason
    // of the exception are checked.
    MBRTScanFiliterBuilder().build(7);
    FAIL() << "mode 7 was accepted";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    EXPECT_EQ(e.reason(), "unknown scan mode.");
  }
}

// In mode 0 either manufacturer data or a name with the expected prefix is enough, and the prefix
// is case-sensitive. Mode 1 takes a record with neither. Mode 2 insists on manufacturer data, so a
// fitting name alone fails.
TEST(ManagerScanFilter, MatchByModeAndRecord) {
  const Data msd{0xFF, 0xFF, 1, 0};
  struct Case {
    int64_t mode;
    Value rec;
    bool expected;
  } cases[] = {
      {0, record("Other", msd), true},
      {0, record(std::nullopt, std::nullopt), false},
      {0, record("Nodarvix_00010002", std::nullopt), true},
      {0, record("nodarvix_00010002", std::nullopt), false},
      {0, record("Other", std::nullopt), false},
      {1, record("Other", std::nullopt), true},
      {2, record("Nodarvix_00010002", std::nullopt), false},
      {2, record(std::nullopt, msd), true},
  };
  for (const auto& c : cases) {
    // The filter gets no conditions and no name patterns, so the outcome depends on the mode and
    // the record alone.
    MBRTScanFilter filter({}, std::nullopt, {}, c.mode);
    EXPECT_EQ(filter.match(c.rec), c.expected) << "mode " << c.mode << " " << c.rec.description();
  }
}

// The prefix is compared without regard to case, unlike in the scan filter. Eight hexadecimal
// digits must follow the underscore: 000a001b reads as 10 and 27. Further characters are ignored,
// while seven digits give -1 for both numbers.
TEST(ManagerLocalName, CategoryAndModelFromName) {
  struct Case {
    std::string name;
    int64_t category;
    int64_t model;
  } cases[] = {
      {"Nodarvix_00010002", 1, 2},         {"NODARVIX_000a001b", 10, 27},
      {"nodarvix_FFFF0001ABC", 0xFFFF, 1}, {"Nodarvix_000", -1, -1},
      {"Nodarvix_0001000", -1, -1},        {"Other_00010002", -1, -1},
  };
  for (const auto& c : cases) {
    // Starting from 0 shows that the function writes both outputs even when the name does not fit,
    // since the failing cases expect -1.
    int64_t category = 0, model = 0;
    MBRTManager::getCategoryIdAndModelId(c.name, category, model);
    EXPECT_EQ(category, c.category) << c.name;
    EXPECT_EQ(model, c.model) << c.name;
  }
}

class ManagerStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("managerstatus"));
  }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(ManagerStatusTest, StatusRecordsOfNineAndFourteenBytes) {
  sim::MakerAdvertiser one(1, 2, MakerIdentifiers::COMPANY_IDENTIFIER);
  // The pair is the number of errors and then the error index, so {2, 5} comes back as count 2 and
  // index 5.
  one.setStatus(1, {2, 5});
  const Data nine = one.manufacturerData();
  ASSERT_EQ(nine.size(), 9u);
  Dictionary s1 = MBRTManager::parseMsdRecord(record("x", nine));
  EXPECT_EQ(s1.find("error_index_number_user1")->longLongValue(), 5);
  EXPECT_EQ(s1.find("numberOfErrorUser1")->longLongValue(), 2);
  // The keys of a user who is not in the record are absent, not zero.
  EXPECT_FALSE(s1.contains("numberOfErrorUser2"));

  sim::MakerAdvertiser two(1, 2, MakerIdentifiers::COMPANY_IDENTIFIER);
  two.setStatus(1, {1, 3});
  two.setStatus(2, {4, 7});
  const Data fourteen = two.manufacturerData();
  // The second user's status makes the record five bytes longer, 14 instead of 9.
  ASSERT_EQ(fourteen.size(), 14u);
  Dictionary s2 = MBRTManager::parseMsdRecord(record("x", fourteen));
  EXPECT_EQ(s2.find("error_index_number_user2")->longLongValue(), 7);
  EXPECT_EQ(s2.find("numberOfErrorUser2")->longLongValue(), 4);

  Data ten = nine;
  // A length of ten fits neither form, so nothing is parsed, although the first nine bytes are
  // unchanged.
  ten.vector().push_back(0);
  EXPECT_TRUE(MBRTManager::parseMsdRecord(record("x", ten)).empty());
  Data otherCompany = nine;
  // Manufacturer data begins with the company identifier, so changing byte 0 makes the record
  // another company's.
  otherCompany[0] = 0x12;
  EXPECT_TRUE(MBRTManager::parseMsdRecord(record("x", otherCompany)).empty());
  EXPECT_TRUE(MBRTManager::parseMsdRecord(record("x", std::nullopt)).empty());
}

// The returned dictionary holds only what should be reported, while the store is updated even when
// that dictionary is empty. A device's first status is therefore kept without a report.
TEST_F(ManagerStatusTest, FirstSightingIsStoredAndLaterChangesReported) {
  using Store = MBRTRegisteredDeviceManager;
  auto status = [](int64_t index, int64_t count) {
    return Dictionary{{"error_index_number_user1", Value(index)},
                      {"numberOfErrorUser1", Value(count)}};
  };
  EXPECT_TRUE(MBRTManager::makeAndStoreMonitoringDeviceStatus("dev", status(5, 2)).empty());
  EXPECT_EQ(Store::getLongLong("dev", "error_index_number_user1", 0), 5);
  // Index and count both change here, but the report carries only the count.
  Dictionary changed = MBRTManager::makeAndStoreMonitoringDeviceStatus("dev", status(6, 3));
  EXPECT_EQ(changed, (Dictionary{{"numberOfErrorUser1", Value(int64_t{3})}}));
  EXPECT_TRUE(MBRTManager::makeAndStoreMonitoringDeviceStatus("dev", status(6, 3)).empty());
  // Back to 0: stored, not reported.
  EXPECT_TRUE(MBRTManager::makeAndStoreMonitoringDeviceStatus("dev", status(0, 0)).empty());
  // The fallback of -5 proves that the 0 was really stored; a missing value would come back as -5.
  EXPECT_EQ(Store::getLongLong("dev", "error_index_number_user1", -5), 0);
  MBRTManager::clearStatusDic("dev");
  // Clearing leaves -1 in the store, as a removed value would give the fallback 0. The next status
  // then counts as a first sighting again and is not reported.
  EXPECT_EQ(Store::getLongLong("dev", "error_index_number_user1", 0), -1);
  EXPECT_TRUE(MBRTManager::makeAndStoreMonitoringDeviceStatus("dev", status(9, 1)).empty());
}

// The threshold is inclusive: 29 events stay silent and the 30th fires. Every later event fires
// too, with the running count, until a reset.
TEST(ManagerEventWatcher, FiresFromThresholdOnUntilReset) {
  auto watcher = std::make_shared<MBRTEventWatcher>(30);
  std::vector<int64_t> fired;
  watcher->setEventThresholdExceededBlock([&](int64_t count) { fired.push_back(count); });
  for (int i = 0; i < 29; ++i)
    watcher->incrementEventCount();
  EXPECT_TRUE(fired.empty());
  watcher->incrementEventCount();
  watcher->incrementEventCount();
  EXPECT_EQ(fired, (std::vector<int64_t>{30, 31}));
  watcher->resetEventCount();
  // After the reset this is event 1 again, far below 30, so the list stays at two entries.
  watcher->incrementEventCount();
  EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
}  // namespace velmo::testing
