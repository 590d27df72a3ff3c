/*
 * Checks how the device manager turns the result of a device read into its list of types and a
 * completion report. Device lists and errors are fed straight into onGetDeviceDataCompleted, and
 * the tests then look at allDevices and at what the completion block received. A successful read
 * ends with "MBRT" appended, so the outcome of repeated calls depends on what the list held
 * before. The last test covers the separate lists per vital category, which come from the device
 * mapper.
 */
#include "migration/TDGlobalDeviceManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "migration/DataReadingErrorType.h"

namespace vantaline {
namespace {

using platform::Array;
using platform::Value;

// With no types this still gives a Value holding an empty array, which is a different input from
// the bare Value() used for "no list".
Value devicesOf(std::initializer_list<const char*> types) {
  Array list;
  for (const char* type : types) {
    list.push_back(Value(std::make_shared<DeviceData>(type)));
  }
  return Value(std::move(list));
}

class TDGlobalDeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reports are kept in call order, with an empty optional standing for success.
    manager.setGetDeviceCompletionBlock(
        [this](const std::optional<platform::Error>& error) { reports.push_back(error); });
  }
  TDGlobalDeviceManager manager;
  std::vector<std::optional<platform::Error>> reports;
};

TEST_F(TDGlobalDeviceManagerTest, DeviceListsAndSuccessReports) {
  using Strings = std::vector<std::string>;
  struct Case {
    const char* name;
    Value list;
    std::optional<platform::Error> error;
    Strings expected;
  };
  const Case cases[] = {
      {"two devices", devicesOf({"T1", "T2"}), std::nullopt, {"T1", "T2", "MBRT"}},
      {"empty list", devicesOf({}), std::nullopt, {"MBRT"}},
      {"no list", Value(), std::nullopt, {"MBRT"}},
      {"error with code 0",
       devicesOf({"T1"}),
       platform::Error("TandryErrorDomain", 0),
       {"T1", "MBRT"}},
  };
  for (const Case& c : cases) {
    // A new manager for each case, because a call without a list adds to what is already there and
    // would carry types over from the case before.
    TDGlobalDeviceManager fresh;
    int calls = 0;
    fresh.setGetDeviceCompletionBlock([&](const std::optional<platform::Error>& error) {
      ++calls;
      EXPECT_FALSE(error.has_value()) << c.name;
    });
    fresh.onGetDeviceDataCompleted(c.list, c.error);
    EXPECT_EQ(fresh.allDevices(), c.expected) << c.name;
    // The check inside the block passes unnoticed if the block never runs; the count catches that,
    // and a double report too.
    EXPECT_EQ(calls, 1) << c.name;
  }
}

TEST_F(TDGlobalDeviceManagerTest, LaterCallbacksReplaceOrKeepTheList) {
  // Nothing is replaced without a list, yet "MBRT" is appended each time and not deduplicated, so
  // two calls leave two.
  manager.onGetDeviceDataCompleted(Value(), std::nullopt);
  manager.onGetDeviceDataCompleted(Value(), std::nullopt);
  EXPECT_EQ(manager.allDevices(), (std::vector<std::string>{"MBRT", "MBRT"}));
  manager.onGetDeviceDataCompleted(devicesOf({"T3"}), std::nullopt);
  EXPECT_EQ(manager.allDevices(), (std::vector<std::string>{"T3", "MBRT"}));
  // A list holding something other than a device leaves the list as it was.
  Value mixed(Array{Value(std::make_shared<DeviceData>("T4")), Value("T5")});
  // T4 is not taken over either, but the call still counts as a success: "MBRT" is appended to
  // {"T3", "MBRT"}.
  manager.onGetDeviceDataCompleted(mixed, std::nullopt);
  EXPECT_EQ(manager.allDevices(), (std::vector<std::string>{"T3", "MBRT", "MBRT"}));
  EXPECT_EQ(reports.size(), 4u);
}

TEST_F(TDGlobalDeviceManagerTest, FailedReadIsReportedOnceAndChangesNothing) {
  manager.onGetDeviceDataCompleted(devicesOf({"T1"}), std::nullopt);
  // Drops the first call's success report, so the size below counts the failed read alone.
  reports.clear();
  // Code 5 makes this a failure even though a list comes with it: T2 is ignored, no second "MBRT"
  // appears, and the reported error carries the reading domain and code instead of those passed
  // in.
  manager.onGetDeviceDataCompleted(devicesOf({"T2"}), platform::Error("TandryErrorDomain", 5));
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0].has_value());
  EXPECT_EQ(reports[0]->domain(), DataReadingErrorDomain);
  EXPECT_EQ(reports[0]->code(),
            static_cast<int64_t>(DataReadingErrorType::readingDeviceDataFailed));
  EXPECT_EQ(manager.allDevices(), (std::vector<std::string>{"T1", "MBRT"}));
}

TEST(TDGlobalDeviceManagerWithoutCompletionTest, StillUpdatesTheList) {
  TDGlobalDeviceManager manager;
  manager.onGetDeviceDataCompleted(devicesOf({"T1"}), std::nullopt);
  EXPECT_EQ(manager.allDevices(), (std::vector<std::string>{"T1", "MBRT"}));
}

TEST(TDGlobalDeviceManagerMapperTest, ListsPerKindOfVital) {
  TDGlobalDeviceManager manager;
  manager.deviceMapper().availableBpDevices = {"a"};
  manager.deviceMapper().availableWeightDevices = {"b"};
  manager.deviceMapper().availablePulseOximeterDevices = {"c", "a"};
  // The lists are joined as blood pressure, weight, oximeter, and "a" stays twice because it is in
  // two of them.
  EXPECT_EQ(manager.allSupportedDevices(), (std::vector<std::string>{"a", "b", "c", "a"}));
  EXPECT_EQ(manager.devices(VitalDataCategory::bloodPressure), std::vector<std::string>{"a"});
  EXPECT_EQ(manager.devices(VitalDataCategory::weight), std::vector<std::string>{"b"});
  EXPECT_EQ(manager.devices(VitalDataCategory::bloodOxygen), (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(manager.devices(VitalDataCategory::temperature).empty());
  for (auto other : {VitalDataCategory::sleep, VitalDataCategory::activity,
                     VitalDataCategory::record, VitalDataCategory::ekg}) {
    EXPECT_TRUE(manager.devices(other).empty()) << rawValue(other);
  }
  // Read at the moment of the call.
  manager.deviceMapper().availableThermometerDevices = {"d"};
  EXPECT_EQ(manager.devices(VitalDataCategory::temperature), std::vector<std::string>{"d"});
}

}  // namespace
}  // namespace vantaline
