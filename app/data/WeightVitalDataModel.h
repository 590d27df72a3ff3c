// WeightVitalDataModel: one weight or body-composition reading of a scale as a device transfer
// delivers it: thirty measured quantities, each the DataMeasurement item in which it arrived under
// its data-type code ("0101" to "0123", not in code order), beside the record keys. A telehealth
// scale's reading fills startDate (whole seconds since 1970 as decimal text), weightValueForTH and
// bmiValueForTH instead. The seven derived values are decimal readings, -1 for absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

// Every member is optional, so a default-constructed reading is empty and a scale fills only what
// it measures. Weight's transfer constructor turns this form into a stored record and uses only
// part of it; the arm, trunk and leg values, for example, stay here.
struct WeightVitalDataModel {
  // The slot number on the scale; Weight stores 1 when it is absent.
  std::optional<int64_t> userId;
  std::optional<DataMeasurement> weight;
  // Weight reads this item's bare measurement as a code, not its decimal value, and keeps it as
  // bodyFatLevel.
  std::optional<DataMeasurement> bodyFatPercentageClassification;
  std::optional<DataMeasurement> bodyFatPercentage;
  std::optional<DataMeasurement> restingMetabolism;
  std::optional<DataMeasurement> bmi;
  std::optional<DataMeasurement> bodyAge;
  std::optional<DataMeasurement> visceralFatLevel;
  std::optional<DataMeasurement> visceralFatLevelClassification;
  std::optional<DataMeasurement> impedance;
  std::optional<DataMeasurement> weightFFM;
  std::optional<DataMeasurement> averageWeight;
  std::optional<DataMeasurement> averageWeightFFM;
  std::optional<DataMeasurement> weightLbs;
  // Used for pounds only when weightLbs gives -1.
  std::optional<DataMeasurement> weightLbsNXQ;
  // The one skeletal muscle item Weight takes over, as skeletalMusclePercentage.
  std::optional<DataMeasurement> skeletalMuscleFullBodyPercentage;
  std::optional<DataMeasurement> skeletalMuscleFullBodyLevelClassification;
  std::optional<DataMeasurement> skeletalMuscleBothArmsPercentage;
  std::optional<DataMeasurement> skeletalMuscleBothArmsLevelClassification;
  std::optional<DataMeasurement> skeletalMuscleTrunkPercentage;
  std::optional<DataMeasurement> skeletalMuscleTrunkLevelClassification;
  std::optional<DataMeasurement> skeletalMuscleBothLegsPercentage;
  std::optional<DataMeasurement> skeletalMuscleBothLegsLevelClassification;
  std::optional<DataMeasurement> subcutaneousFatFullBodyPercentage;
  std::optional<DataMeasurement> subcutaneousFatFullBodyLevelClassification;
  std::optional<DataMeasurement> subcutaneousFatBothArmsPercentage;
  std::optional<DataMeasurement> subcutaneousFatBothArmsLevelClassification;
  std::optional<DataMeasurement> subcutaneousFatTrunkPercentage;
  std::optional<DataMeasurement> subcutaneousFatTrunkLevelClassification;
  std::optional<DataMeasurement> subcutaneousFatBothLegsPercentage;
  std::optional<DataMeasurement> subcutaneousFatBothLegsLevelClassification;
  std::optional<std::string> endDate;
  std::optional<int64_t> ordinalNo;
  std::optional<int64_t> sequenceNo;
  // The format depends on the scale: telehealth readings carry a count of seconds, which Weight
  // parses as a whole number, while other readings go through Utilities::timeInterval.
  std::optional<std::string> startDate;
  std::optional<int64_t> totalNo;
  // Weight reads this and the two members below only when the device information marks the
  // transfer as telehealth; otherwise it uses weight, bmi and sequenceNo.
  std::optional<double> weightValueForTH;
  std::optional<double> bmiValueForTH;
  std::optional<int64_t> sequenceNoForTH;

  // The one table that ties key names to members, for decoding and encoding alike. Self is a
  // template parameter so that the same list serves a reading being filled and a const one being
  // written out. A new member needs a line here, or it takes part in comparison but not in the
  // keyed form.
  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    // The codes are hexadecimal text with lowercase letters, so "010b" has to be spelled exactly
    // like that. Between "0101" and "0123" the codes "010f", "0111", "0112", "0121" and "0122"
    // have no member.
    visit("0101", self.weight);
    visit("0102", self.bodyFatPercentageClassification);
    visit("0103", self.bodyFatPercentage);
    visit("0104", self.restingMetabolism);
    visit("0106", self.bmi);
    visit("0107", self.bodyAge);
    visit("0108", self.visceralFatLevel);
    visit("0109", self.visceralFatLevelClassification);
    visit("010b", self.impedance);
    visit("010c", self.weightFFM);
    visit("010d", self.averageWeight);
    visit("010e", self.averageWeightFFM);
    visit("0123", self.weightLbs);
    visit("0110", self.weightLbsNXQ);
    // Here the list leaves code order to follow the order of the members; each pair of code and
    // member counts, not its position.
    visit("0105", self.skeletalMuscleFullBodyPercentage);
    visit("010a", self.skeletalMuscleFullBodyLevelClassification);
    visit("0113", self.skeletalMuscleBothArmsPercentage);
    visit("0114", self.skeletalMuscleBothArmsLevelClassification);
    visit("0115", self.skeletalMuscleTrunkPercentage);
    visit("0116", self.skeletalMuscleTrunkLevelClassification);
    visit("0117", self.skeletalMuscleBothLegsPercentage);
    visit("0118", self.skeletalMuscleBothLegsLevelClassification);
    visit("0119", self.subcutaneousFatFullBodyPercentage);
    visit("011a", self.subcutaneousFatFullBodyLevelClassification);
    visit("011b", self.subcutaneousFatBothArmsPercentage);
    visit("011c", self.subcutaneousFatBothArmsLevelClassification);
    visit("011d", self.subcutaneousFatTrunkPercentage);
    visit("011e", self.subcutaneousFatTrunkLevelClassification);
    visit("011f", self.subcutaneousFatBothLegsPercentage);
    visit("0120", self.subcutaneousFatBothLegsLevelClassification);
    visit("endDate", self.endDate);
    visit("ordinalNo", self.ordinalNo);
    visit("sequenceNo", self.sequenceNo);
    visit("startDate", self.startDate);
    visit("totalNo", self.totalNo);
    visit("weightValueForTH", self.weightValueForTH);
    visit("bmiValueForTH", self.bmiValueForTH);
    visit("sequenceNoForTH", self.sequenceNoForTH);
  }

  // The outcome comes as a Result, so callers have to check for failure before using the reading.
  static platform::Result<WeightVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<WeightVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }

  // Gives -1 for an absent item, so a caller must test for that before calculating with it.
  double decimalWeight() const { return DataMeasurement::decimalValue(weight); }
  double decimalBmi() const { return DataMeasurement::decimalValue(bmi); }
  // Pounds from "0123", or from "0110" when "0123" gives -1.
  double decimalWeightInLbs() const;
  double decimalRestingMetabolism() const {
    return DataMeasurement::decimalValue(restingMetabolism);
  }
  double decimalVisceralFatLevel() const { return DataMeasurement::decimalValue(visceralFatLevel); }
  // Returned as the item gives it. Weight folds negative results of this, the BMI and the muscle
  // percentage into -1 itself.
  double decimalBodyFatPercentage() const {
    return DataMeasurement::decimalValue(bodyFatPercentage);
  }
  // Reads the full-body item only; the regional percentages are neither averaged nor used as a
  // substitute when it is absent.
  double decimalSkeletalMusclePercentage() const {
    return DataMeasurement::decimalValue(skeletalMuscleFullBodyPercentage);
  }

  // Compares all members, including those that never reach a Weight. Doubles compare exactly, so
  // two telehealth weights of 70.1 and 70.10001 make the readings unequal.
  friend bool operator==(const WeightVitalDataModel&, const WeightVitalDataModel&) = default;
};

// Stops the build if userId is renamed or changes type, since the transfer parser sets it through
// this concept.
static_assert(VitalSelectedUserId<WeightVitalDataModel>);

}  // namespace vantaline
