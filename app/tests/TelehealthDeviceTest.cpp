// The telehealth device record and catalogue entry: how the records a telehealth device delivers
// become blood-pressure and weight readings (whole numbers, masked status flags, pounds, the BMI
// from the device or from the signed-in user's height), the dictionaries handed to the pairing
// screen and the saver, and how a catalogue dictionary becomes an entry (defaults, product name,
// Bluetooth symbols, the shipped catalogue's texts and pictures).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/TransferredModels.h"
#include "data/UserProfile.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthConnectedDevice.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/ui/ImageAsset.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest::telehealthdevicetest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::BloodPressureVitalDataModel;
using vantaline::TeleHealthConnectedDevice;
using vantaline::TeleHealthPairDeviceModel;
using vantaline::WeightVitalDataModel;

constexpr const char* kEmail = "tele.device@example.org";

// Builds on the registry fixture, which supplies the database and the replaceable services, and
// adds a signed-in user whose height a test may store.
class TelehealthDeviceTest : public RegistryTest {
 protected:
  // The base set-up runs first; the user set after it has no profile until storeHeight writes one
  // under the same address.
  void SetUp() override {
    RegistryTest::SetUp();
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
  }
  // The height is kept as text, as in the profile. A failed write ends only this helper, although
  // the test is marked as failed.
  void storeHeight(const std::string& height) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setHeight(height);
    ASSERT_TRUE(
        database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  }
  // Falls back to a static empty list when the device holds no pressures, so a test can check the
  // size without a null check and the returned reference never points at a local.
  static const std::vector<BloodPressureVitalDataModel>& pressures(
      const TeleHealthConnectedDevice& device) {
    static const std::vector<BloodPressureVitalDataModel> none;
    auto* list = vantaline::transferredModels<BloodPressureVitalDataModel>(
        device.vitalData.get("VELMOVitalDataBloodPressureKey"));
    return list ? *list : none;
  }
  static const std::vector<WeightVitalDataModel>& weights(const TeleHealthConnectedDevice& device) {
    static const std::vector<WeightVitalDataModel> none;
    auto* list = vantaline::transferredModels<WeightVitalDataModel>(
        device.vitalData.get("VELMOVitalDataWeightKey"));
    return list ? *list : none;
  }
};

// The cases vary one full record, so each shows that a single odd field changes its own reading
// and leaves the others alone.
TEST_F(TelehealthDeviceTest, BloodPressureRecordsKeepWholeNumbersAndTheMaskedStatus) {
  struct Case {
    const char* what;
    Dictionary record;
    int64_t systolic;
    // An empty optional means that no status was delivered, which differs from 0, a delivered
    // status with that bit clear.
    std::optional<int64_t> movement, cuff, irregular, position;
    std::string startDate;
  };
  // The numbers come as signed, unsigned and floating values on purpose: all must end as the same
  // whole-number fields. 0x25 is 0x20 + 0x04 + 0x01, so position reads 32, irregular pulse 4,
  // movement 1 and cuff 0. The flags keep the value of their bit and are not reduced to 1. The
  // time stamp loses its fraction: 1796922000.9 becomes "1796922000", not the next second.
  const Dictionary full{{"systolic", Value(int64_t{128})},
                        {"diastolic", Value(82.0)},
                        {"meanArterialPressure", Value(int64_t{97})},
                        {"pulseRate", Value(uint64_t{66})},
                        {"sequenceNumber", Value(int64_t{7})},
                        {"bloodPressureMeasurementStatus", Value(uint64_t{0x25})},
                        {"timeStamp", Value(platform::Date(1796922000.9))}};
  Dictionary kpa = full;
  // 82.0 is whole and is kept, but 17.1 is not and reads as 0 instead of being cut to 17.
  kpa.set("systolic", Value(17.1));
  Dictionary noStatus = full;
  noStatus.erase("bloodPressureMeasurementStatus");
  noStatus.erase("timeStamp");
  Dictionary reserved = full;
  // Only the 0x02 bit is one of the four flags; the high byte must not leak into them, so cuff is
  // 2 and the other three are 0.
  reserved.set("bloodPressureMeasurementStatus", Value(uint64_t{0xFF02}));
  const std::vector<Case> cases{
      {"0x25: movement, irregular pulse, position", full, 128, 1, 0, 4, 32, "1796922000"},
      {"a fractional (kPa) systolic", kpa, 0, 1, 0, 4, 32, "1796922000"},
      {"no status, no time stamp", noStatus, 128, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, "0"},
      {"reserved bits are not read", reserved, 128, 0, 2, 0, 0, "1796922000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BloodPressureVitalDataModel m = TeleHealthConnectedDevice::bloodPressureModel(c.record);
    EXPECT_EQ(m.systolicBloodPressureForTH, c.systolic);
    EXPECT_EQ(m.diastolicBloodPressureForTH, 82);
    EXPECT_EQ(m.meanArterialPressureForTH, 97);
    EXPECT_EQ(m.pulseForTH, 66);
    EXPECT_EQ(m.sequenceNoForTH, 7);
    EXPECT_EQ(m.movementErrorSymbolForTH, c.movement);
    EXPECT_EQ(m.cuffWrapDetectionFlagForTH, c.cuff);
    EXPECT_EQ(m.irregularPulseDetectionFlagForTH, c.irregular);
    EXPECT_EQ(m.measurementPositonDetectionFlagForTH, c.position);
    EXPECT_EQ(m.startDate, c.startDate);
    EXPECT_FALSE(m.systolicBloodPressure) << "the library fields stay empty";
    EXPECT_FALSE(m.endDate);
  }
  // A record with no fields still gives a model, with zeros and the start date "0", and does not
  // fail.
  const BloodPressureVitalDataModel empty = TeleHealthConnectedDevice::bloodPressureModel({});
  EXPECT_EQ(empty.systolicBloodPressureForTH, 0);
  EXPECT_EQ(empty.pulseForTH, 0);
  EXPECT_EQ(empty.startDate, "0");
}

// The height is passed in directly here, so these cases need no stored profile; the lookup in the
// profile is covered by the test of stored records.
TEST_F(TelehealthDeviceTest, WeightRecordsConvertPoundsAndTakeTheBmiFromTheDeviceOrTheHeight) {
  struct Case {
    const char* what;
    Dictionary record;
    // Empty stands for a user without a profile, unlike "0" or "175cm", which are stored but
    // unusable. All three end in a BMI of -1.
    std::optional<std::string> height;
    double weight;
    double bmi;
  };
  // 100 lb is 45.359 kg and is expected as 45.36. The value 70.125 is exact in binary, so it is a
  // true half, and rounding to even would give 70.12. A height of 175 is 1.75 m, so 70 kg gives 70
  // / 3.0625 = 22.857, expected as 22.86. A BMI that is present but not a number gives 0 even
  // though the height could supply one: the height is used only when the key is absent. A record
  // without a unit is taken as kilograms.
  const std::vector<Case> cases{
      {"100 lb",
       {{"weight", Value(100.0)}, {"weightUnit", Value("lb")}, {"BMI", Value(24.4)}},
       std::nullopt,
       45.36,
       24.4},
      {"kg is kept, halves round away from zero",
       {{"weight", Value(70.125)}, {"weightUnit", Value("kg")}, {"BMI", Value(22.9)}},
       std::nullopt,
       70.13,
       22.9},
      {"a BMI that is no number",
       {{"weight", Value(70.0)}, {"BMI", Value("high")}},
       "175",
       70.0,
       0.0},
      {"BMI from a height of 175", {{"weight", Value(70.0)}}, "175", 70.0, 22.86},
      {"BMI from pounds, unrounded",
       {{"weight", Value(154.3)}, {"weightUnit", Value("lb")}},
       "175",
       69.99,
       22.85},
      {"height 0", {{"weight", Value(70.0)}}, "0", 70.0, -1},
      {"height not a number", {{"weight", Value(70.0)}}, "175cm", 70.0, -1},
      {"no profile", {{"weight", Value(70.0)}}, std::nullopt, 70.0, -1},
      {"no weight", {}, "175", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WeightVitalDataModel m = TeleHealthConnectedDevice::weightModel(c.record, c.height);
    ASSERT_TRUE(m.weightValueForTH);
    // The tolerance is far below a hundredth, so an unrounded 45.359 would fail against 45.36.
    EXPECT_NEAR(*m.weightValueForTH, c.weight, 1e-9);
    ASSERT_TRUE(m.bmiValueForTH);
    EXPECT_NEAR(*m.bmiValueForTH, c.bmi, 1e-9);
    // None of these records carries a time stamp.
    EXPECT_EQ(m.startDate, "0");
    EXPECT_FALSE(m.weight);
    EXPECT_FALSE(m.sequenceNoForTH);
  }
}

// The second argument of store says what was delivered: 3 the category, 2 the model name, 10 the
// list of records. How a list is read depends on the category stored before it, so the order of
// the calls matters.
TEST_F(TelehealthDeviceTest, StoredRecordsFollowTheReportedCategoryAndTheProfileHeight) {
  const Array twoWeights{Value(Dictionary{{"weight", Value(70.0)}}),
                         Value(Dictionary{{"weight", Value(80.0)}, {"BMI", Value(26.0)}})};
  const Array pressure{Value(Dictionary{{"systolic", Value(int64_t{120})}})};

  // Without a reported category the records are still read as blood pressure, in contrast to the
  // device further down whose category became 0.
  TeleHealthConnectedDevice never;  // never reports its category
  never.store(Value(pressure), 10);
  ASSERT_EQ(pressures(never).size(), 1u);
  EXPECT_EQ(pressures(never)[0].systolicBloodPressureForTH, 120);

  // The height has to be stored before the records arrive, because the BMI is worked out while
  // they are being stored.
  storeHeight("175");
  TeleHealthConnectedDevice scale;
  // Category 2 makes the records that follow weights.
  scale.store(Value(uint64_t{2}), 3);
  scale.store(Value("TH-WS1"), 2);
  scale.store(Value(Array{}), 10);
  EXPECT_TRUE(scale.vitalData.empty()) << "an empty list saves nothing";
  scale.store(Value(twoWeights), 10);
  ASSERT_EQ(weights(scale).size(), 2u);
  // The first record has no BMI, so the stored height gives 70 / 3.0625, rounded to 22.86. The
  // second keeps the device's 26.0, although the height would give 26.12.
  EXPECT_NEAR(*weights(scale)[0].bmiValueForTH, 22.86, 1e-9);
  EXPECT_NEAR(*weights(scale)[1].bmiValueForTH, 26.0, 1e-9);
  scale.store(Value(Array{Value(Dictionary{{"weight", Value(71.0)}})}), 10);
  EXPECT_EQ(weights(scale).size(), 1u) << "a later list replaces the earlier one";
  EXPECT_EQ(scale.modelName, "TH-WS1");

  TeleHealthConnectedDevice other;
  other.store(Value("three"), 3);  // not a whole number: category 0
  EXPECT_EQ(other.category, 0);
  // With category 0 even a well-formed record is dropped, so the readings stay empty.
  other.store(Value(pressure), 10);
  other.store(Value(Array{Value("not a record")}), 10);
  // A model name that is not text leaves the name empty; the number is not turned into "42".
  other.store(Value(42), 2);
  EXPECT_TRUE(other.vitalData.empty());
  EXPECT_EQ(other.modelName, "");
}

// Both dictionaries are compared whole, so an extra or renamed key fails the test too.
TEST_F(TelehealthDeviceTest, PairingAndDeviceDictionariesNameTheDeviceByItsModel) {
  TeleHealthConnectedDevice device;
  device.deviceLocalName = "THBP1_00000300AB";
  device.uuid = "8C1F7F4A-5E31-4B7E-9F3D-2A6C1B0E9D11";
  // The model name comes from the device itself and fills the identifier and display name as well.
  // No serial number was delivered, and it appears as an empty text instead of being left out.
  device.store(Value("TH-BP1"), 2);
  EXPECT_EQ(device.pairingDeviceInfo(),
            (Dictionary{{"deviceLocalName", Value("THBP1_00000300AB")},
                        {"uuid", Value("8C1F7F4A-5E31-4B7E-9F3D-2A6C1B0E9D11")},
                        {"deviceSerialID", Value("")},
                        {"modelName", Value("TH-BP1")},
                        {"identifier", Value("TH-BP1")}}));
  EXPECT_EQ(
      device.deviceInformation(),
      (Dictionary{{"VELMODeviceInformationLocalNameKey", Value("THBP1_00000300AB")},
                  {"VELMODeviceInformationUUIDKey", Value("8C1F7F4A-5E31-4B7E-9F3D-2A6C1B0E9D11")},
                  {"VELMODeviceInformationSerialIdKey", Value("")},
                  {"VELMODeviceInformationIdentityNameKey", Value("TH-BP1")},
                  {"VELMODeviceInformationDisplayNameKey", Value("TH-BP1")},
                  {"VELMODeviceTypeIsTelehealth", Value(true)}}));
}

TEST_F(TelehealthDeviceTest, CatalogueEntriesFillTheProductNameAndTheBluetoothSymbol) {
  // Without a dictionary the entry must still be usable: one user, priority 100, category 0 and
  // empty texts.
  const TeleHealthPairDeviceModel none(std::nullopt, "Monitor");
  EXPECT_EQ(none.noOfUsers, 1);
  EXPECT_EQ(none.priorityOfTransfer, 100);
  EXPECT_EQ(none.category, 0);
  EXPECT_EQ(none.introductionMessage, "");
  EXPECT_EQ(none.descriptionMessage.string(), "");

  // The catalogue values are keys into this table, so the texts are in place before the entry is
  // built. The marks occur twice in each text to show that every occurrence is replaced, not just
  // the first.
  services_->strings["intro"] = "Pair it with VELMO {AppName}; {AppName} keeps it.";
  services_->strings["unpair"] = "Remove %@? The %@ stops.";
  services_->strings["bt"] = "Turn on PLACEHOLDER_BLUETOOTH, then PLACEHOLDER_BLUETOOTH.";
  services_->strings["Monitor Name"] = "Care Monitor";
  const TeleHealthPairDeviceModel model(Dictionary{{"displayName", Value("Monitor Name")},
                                                   {"introductionMessage", Value("intro")},
                                                   {"repairMessage", Value("intro")},
                                                   {"unPairMessage", Value("unpair")},
                                                   {"descriptionMessage", Value("bt")},
                                                   {"pairingTipMessage", Value(int64_t{3})},
                                                   {"noOfUsers", Value("two")},
                                                   {"category", Value(int64_t{1})}},
                                        "Monitor");
  // The brand word in front of the first mark goes together with it; otherwise it would stand
  // before the app's name.
  EXPECT_EQ(model.introductionMessage, "Pair it with Tandry; Tandry keeps it.");
  EXPECT_EQ(model.repairMessage, model.introductionMessage);
  // The product name is looked up too, so "Monitor Name" appears as "Care Monitor". U+2066 and
  // U+2069 isolate it, so that its writing direction cannot disturb the sentence around it.
  EXPECT_EQ(model.unPairMessage,
            "Remove \u2066"
            "Care Monitor\u2069? The \u2066"
            "Care Monitor\u2069 stops.");
  const std::string shown = model.descriptionMessage.string();
  EXPECT_EQ(shown.find("PLACEHOLDER_BLUETOOTH"), std::string::npos);
  // An attributed string holds a picture as this one character, so each mark becomes a symbol in
  // the text.
  const std::string symbol(platform::graphics::AttributedString::attachmentCharacter);
  EXPECT_EQ(shown, "Turn on " + symbol + ", then " + symbol + ".");
  EXPECT_EQ(model.pairingTipMessage.string(), "") << "a text that is no text counts as missing";
  // "two" is not a number, so the default of one user stands, while the valid category beside it
  // is taken.
  EXPECT_EQ(model.noOfUsers, 1);
  EXPECT_EQ(model.category, 1);
}

TEST_F(TelehealthDeviceTest, TheShippedCatalogueGivesEveryModelItsScreensTextsAndPictures) {
  platform::Bundle::setResourceRoot({});
  auto entries = vantaline::ConnectedDeviceManager::shared().loadTeleHealthDeviceConfigList();
  // An empty catalogue would let the loop below pass without checking anything.
  ASSERT_FALSE(entries.empty());
  for (const auto& model : entries) {
    SCOPED_TRACE(model->identifier);
    // Pointers avoid copying the texts. The list names each plain text a pairing screen can show,
    // so a new one has to be added here to be covered.
    for (const std::string* text :
         {&model->introductionMessage, &model->searchingMessage, &model->pairingMessage,
          &model->pairingSuccessMessage, &model->pairingSuccessMessageWithData,
          &model->pairingErrorMessage, &model->unPairMessage, &model->repairMessage,
          &model->instructionForStep1, &model->instructionForStep2, &model->instructionForStep3})
      EXPECT_FALSE(text->empty());
    // A mark left in the text would be shown to the user as it stands.
    EXPECT_EQ(model->introductionMessage.find("{AppName}"), std::string::npos);
    EXPECT_FALSE(model->descriptionMessage.string().empty());
    // A picture name counts only if it can be loaded; its text alone proves nothing.
    for (const std::string& image : {model->image, model->successImage, model->errorImage})
      EXPECT_TRUE(platform::ui::imageNamed(image)) << image;
  }
}

}  // namespace
}  // namespace apptest::telehealthdevicetest
