// The pairing view model on the test catalogue and a signed-in user's encrypted database: the
// device registration record (entries, order, user numbers), the stored device, the reading of
// the cloud's answer, and the numeric order the device lists sort by.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/pairing/PairingDeviceOrder.h"
#include "devices/pairing/PairingViewModel.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/PairDeviceModel.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "ui/NumericSort.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::PairingViewModel;

// Returns the entries' names in the dictionary's own iteration order. The record test compares
// this list with a fixed sequence, so moving an entry fails it just as dropping one does.
std::vector<std::string> keys(const Dictionary& dictionary) {
  std::vector<std::string> out;
  for (const auto& [key, value] : dictionary)
    out.push_back(key);
  return out;
}

TEST(NumericSortTest, DigitRunsCompareByLengthThenDigitsWithoutOverflow) {
  // The expected order is compared for equality, so the comparison has to return exactly -1, 0 or
  // 1; another negative or positive number would fail.
  struct Case {
    std::string a, b;
    int order;
  };
  // "007" equals "7" because leading zeros do not count. "b1" comes after "a2" although 1 is less
  // than 2, so the text before the digits decides first. The long runs do not fit a 64-bit
  // integer; converting them to numbers would overflow or make neighbours equal.
  const std::vector<Case> cases = {
      {"M-99", "M-100", -1},
      {"9", "10", -1},
      {"", "7", -1},
      {"007", "7", 0},
      {"80", "336", -1},
      {"123456789012345678901234567890", "123456789012345678901234567891", -1},
      {"99999999999999999999999", "100000000000000000000000", -1},
      {"a2", "a10b", -1},
      {"b1", "a2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(vantaline::compareNumeric(c.a, c.b), c.order);
    // Swapping the arguments must flip the sign; for the equal pair "007" and "7" the expected
    // value is 0 both ways.
    EXPECT_EQ(vantaline::compareNumeric(c.b, c.a), -c.order);
  }
  // "007" and "7" tie, so they must come out in the order they went in. The empty key sorts before
  // the numbers. This local list hides the helper function of the same name.
  std::vector<std::string> keys = {"100", "99", "007", "7", "", "10"};
  vantaline::stableSortByNumericKey<std::string>(keys, [](const std::string& k) { return k; });
  EXPECT_EQ(keys, (std::vector<std::string>{"", "007", "7", "10", "99", "100"}));
}

TEST(PairingDeviceOrderTest, ModelsSortByTheDigitsOfTheirNameOrIdentifierAndKeepTiesInOrder) {
  using Models = std::vector<std::shared_ptr<vantaline::PairDeviceModel>>;
  // Fills just the two fields the sort can take its digits from, the name and the identifier.
  const auto model = [](const std::string& name, const std::string& identifier) {
    auto made = std::make_shared<vantaline::PairDeviceModel>();
    made->name = name;
    made->identifier = identifier;
    return made;
  };
  // Reads back the names even where the identifiers decide the order, so the expected lists are
  // written in names throughout.
  const auto names = [](const Models& models) {
    std::vector<std::string> out;
    for (const auto& m : models)
      out.push_back(m->name);
    return out;
  };
  struct Case {
    const char* what;
    Models models;
    bool emea;
    std::vector<std::string> expected;
  };
  // The last two cases use the same models. By identifier the digits 1040, 7155 and 7600 give
  // BP7600, BP785, BP10; by name 10, 785 and 7600 give the exact reverse. A sort that ignored the
  // region flag would therefore fail one of them.
  const std::vector<Case> cases = {
      {"digits as numbers",
       {model("BP7600", "a"), model("BP785", "b"), model("BP10", "c")},
       false,
       {"BP10", "BP785", "BP7600"}},
      {"equal digits keep their order",
       {model("M7 Intelli", "a"), model("M7", "b"), model("M2", "c")},
       false,
       {"M2", "M7 Intelli", "M7"}},
      {"no digits first, in their order",
       {model("Scale", "a"), model("BP5", "b"), model("Band", "c")},
       false,
       {"Scale", "Band", "BP5"}},
      {"EMEA follows the identifiers",
       {model("BP10", "HEM-7600"), model("BP785", "HEM-7155"), model("BP7600", "HEM-1040")},
       true,
       {"BP7600", "BP785", "BP10"}},
      {"elsewhere the names",
       {model("BP10", "HEM-7600"), model("BP785", "HEM-7155"), model("BP7600", "HEM-1040")},
       false,
       {"BP10", "BP785", "BP7600"}},
  };
  // Taken by value because the sort reorders the list in place and the table of cases is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    vantaline::sortDeviceModels(c.models, c.emea);
    EXPECT_EQ(names(c.models), c.expected);
  }
}

class PairingViewModelTest : public RegistryTest {
 protected:
  // The local name is brought to the lowercased form that the model lookup in the last test uses
  // as well. The address set here comes back as the stored device's uuid.
  static vantaline::ScanData scan(const std::string& localName) {
    vantaline::ScanData data;
    data.localName = vantaline::ConnectedDevice::lowercasedLocalName(localName);
    data.bdAdress = "PERIPHERAL-1";
    data.resume = "R1";
    return data;
  }
};

TEST_F(PairingViewModelTest, TheRecordFollowsTheUserNumbersAndTheResult) {
  // The text rule that drops "major" does not hold for the whole answer: "dci" passes as a number
  // and "sequenceNumber" as an array, and both appear in the key list checked below.
  const Dictionary result{{"deviceSerialID", Value("SER-9")},
                          {"proximityUuid", Value("PX")},
                          {"major", Value(int64_t{5})},  // not a text: left out
                          {"minor", Value("7")},
                          {"dci", Value(int64_t{3})},
                          {"sequenceNumber", Value(platform::Array{Value(int64_t{4})})}};
  // The fields list and inDevice describe the record before saving, the stored ones what the
  // device reports afterwards. An empty Value() stands for an entry the record does not have.
  struct Case {
    std::string name;
    std::optional<std::vector<int32_t>> users;
    Value list;
    Value inDevice;
    std::vector<int64_t> storedList;
    int64_t storedInDevice;
    bool multi;
  };
  // Without user numbers the record has no list, yet the stored device reports {1}. An empty list
  // is different: it is kept as empty, the record gets no in-device number, the device still
  // reports 1, and it counts as paired with multiple users.
  const std::vector<Case> cases = {
      {"none", std::nullopt, Value(), Value(int64_t{1}), {1}, 1, false},
      {"one and two",
       std::vector<int32_t>{1, 2},
       Value(platform::Array{Value(int64_t{1}), Value(int64_t{2})}),
       Value(int64_t{2}),
       {1, 2},
       2,
       true},
      {"empty", std::vector<int32_t>{}, Value(platform::Array{}), Value(), {}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary record =
        PairingViewModel::deviceRegistrationRecord(scan(kSampleMonitor), result, c.users);
    EXPECT_EQ(record.get("userNumberList"), c.list);
    EXPECT_EQ(record.get("userNumberInDevice"), c.inDevice);
    // The user numbers are handed over again beside the record, as the choice between none and an
    // empty list also decides the multi-user flag.
    auto stored = PairingViewModel::saveConnectedDevice(record, c.users);
    // Stops here on failure, since the lines below read through the stored result.
    ASSERT_TRUE(stored) << stored.error().description();
    EXPECT_EQ(stored->userNumbers(), c.storedList);
    EXPECT_EQ(stored->userNumberInDevice(), c.storedInDevice);
    EXPECT_EQ(stored->devicePairedWithMultiUsers(), c.multi);
    EXPECT_EQ(stored->app(), "TDM");
    EXPECT_EQ(stored->uuid(), "PERIPHERAL-1");
  }
  const Dictionary record =
      PairingViewModel::deviceRegistrationRecord(scan(kSampleMonitor), result, std::nullopt);
  // The whole sequence is compared, so an extra entry fails too. "major" is missing as it was not
  // a text, and "userNumberList" because no user numbers were given.
  EXPECT_EQ(keys(record),
            (std::vector<std::string>{"deviceLocalName", "uuid", "resume", "macAddress", "isActive",
                                      "userNumberInDevice", "name", "modelName", "deviceModel",
                                      "deviceSeries", "app", "deviceSerialID", "minor",
                                      "proximityUuid", "dci", "sequenceNumber", "deviceType"}));
  EXPECT_EQ(record.get("modelName"), Value("VBP-200"));
  EXPECT_EQ(record.get("deviceModel"), Value("VBP-200")) << "the name outside EMEA";
  EXPECT_EQ(record.get("deviceType"), Value("ios"));

  // A local name that matches no catalogue model leaves the four model entries out altogether
  // instead of storing them empty.
  const Dictionary unknown = PairingViewModel::deviceRegistrationRecord(scan("Nodarvix_0000ffffZ1"),
                                                                        Dictionary(), std::nullopt);
  for (const char* key : {"name", "modelName", "deviceModel", "deviceSeries"})
    EXPECT_FALSE(unknown.contains(key)) << key;
}

TEST_F(PairingViewModelTest, OnlyABooleanTrueIsACloudSuccess) {
  struct Case {
    std::string name;
    std::optional<Dictionary> answer;
  };
  // The text "true" and the number 1 are here because a loose conversion to a Boolean would accept
  // them.
  const std::vector<Case> failures = {
      {"none", std::nullopt},
      {"empty", Dictionary()},
      {"false", Dictionary{{"success", Value(false)}}},
      {"text", Dictionary{{"success", Value("true")}}},
      {"number", Dictionary{{"success", Value(int64_t{1})}}},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    // Counted from zero for each answer and checked without running the run loop, so the callback
    // must come before the call returns, and exactly once.
    int calls = 0;
    std::optional<Dictionary> handedBack;
    PairingViewModel::handleDeviceSaveResponse(c.answer,
                                               [&](bool success, std::optional<Dictionary> answer) {
                                                 ++calls;
                                                 EXPECT_FALSE(success);
                                                 handedBack = answer;
                                               });
    EXPECT_EQ(calls, 1) << "at once";
    // The answer comes back as it was given; no answer and an empty dictionary stay
    // distinguishable for the caller.
    EXPECT_EQ(handedBack, c.answer);
  }
}

TEST_F(PairingViewModelTest, SameDeviceFollowsTheStoredRecordsOfTheModel) {
  auto model =
      registry().pairDeviceModel(vantaline::ConnectedDevice::lowercasedLocalName(kSampleMonitor));
  ASSERT_TRUE(model);
  PairingViewModel viewModel;
  // The same view model is asked before and after the device is stored, so its answer has to
  // follow the database and not a result kept from the first call.
  EXPECT_FALSE(viewModel.isSameDeviceAvailable(*model));
  store(kSampleMonitor, {{"isActive", Value(int64_t{0})}});
  EXPECT_TRUE(viewModel.isSameDeviceAvailable(*model)) << "inactive devices count too";
}

}  // namespace
}  // namespace apptest
