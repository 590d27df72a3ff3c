/*
 * Turns the newest stored records into the values and styled texts the overview cards show. The
 * loaders copy what they find into the model's fields, and the const text methods format whatever
 * those fields hold at the time, so a loader has to run before its texts can show more than
 * dashes. BMI, metabolism and the body-composition texts pass through one formatter, which answers
 * "--" for missing and for non-positive values alike. Sleep is not kept in the model: a view model
 * is made on request and handed back in by the caller that wants its text.
 */
#include "dashboard/overview/OverviewModel.h"

#include "base/units/Util.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "platform/db/Database.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace overviewmodel {

// Shared by the number and its unit, so that they differ in size only.
platform::graphics::TextAttributes textAttributes(double size) {
  return {WQFonts::latoRegular(size), colorFromHexString("#0A1F44", 1)};
}

std::optional<UserProfile> currentProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

}  // namespace overviewmodel

std::optional<BloodPressure> OverviewModel::loadLatestBloodPressure() {
  auto database = openOverviewDatabase("read the latest blood-pressure reading");
  if (!database)
    return std::nullopt;
  auto latest = BloodPressure::fetchLatestValidReading(*database);
  if (latest) {
    // The reading and its database are replaced together; when nothing is found, both members keep
    // the earlier pair.
    bpLatestReading = latest;
    readingDatabase_ = database;
  }
  return latest;
}

void OverviewModel::loadLatestActivity() {
  auto latest = ActivityDataManager::shared().latestActivity(true);
  if (!latest)
    return;
  std::optional<double> kilometres;
  // A device's own record is tried first. The else branch relies on HealthStoreActivity being the
  // one other alternative, since std::get throws for a different one.
  if (const auto* device = std::get_if<Activity>(&*latest)) {
    activityLatestReading = *device;
    isFromAppleHealth = false;
    // A record without steps or calories shows dashes, not a count of 0.
    stepsCount = device->stepsCount();
    calories = device->calories() ? std::optional<double>(device->calories()->measurement())
                                  : std::nullopt;
    if (auto measured = device->distanceMeasured())
      kilometres = *measured;
  } else {
    const auto& health = std::get<HealthStoreActivity>(*latest);
    activityLatestReading = health;
    isFromAppleHealth = true;
    stepsCount = health.stepsCount();
    calories = health.caloriesBurned ? std::optional<double>(health.caloriesBurned->measurement())
                                     : std::nullopt;
    if (health.distance)
      kilometres = health.distance->measurement();
  }
  // A missing distance becomes 0, whereas missing steps and calories stay empty.
  if (!kilometres)
    kilometres = 0;
  auto settings = UserWatchSettings::find(UserProfileManager::currentUserEmail());
  if (!settings)
    return;
  // The record's distance is taken as kilometres and converted only for unit 1; other unit values
  // keep kilometres.
  distance = settings->distanceUnit() == 1
                 ? static_cast<double>(Util::conversionKmMile(Util::unitKilometre, Util::unitMile,
                                                              static_cast<float>(*kilometres)))
                 : *kilometres;
}

void OverviewModel::loadLatestWeight() {
  // Cleared before the database is opened, so that a failed open leaves no older weight on the
  // card.
  weightLatestReading.reset();
  auto database = openOverviewDatabase("read the latest weight");
  if (!database)
    return;
  weightLatestReading = WeightDataManager::shared().fetchLatestReading(false, *database);
}

platform::graphics::AttributedString OverviewModel::weightText() const {
  namespace om = overviewmodel;
  const auto profile = om::currentProfile();
  // Without a profile the weight is shown in kilograms.
  const bool pounds = profile && profile->weightUnit() == "lbs";
  std::string number = "--";
  if (weightLatestReading) {
    double value = weightLatestReading->measurement();
    if (pounds)
      value = HistroyWeightCellViewModel::roundedTo(
          Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                    static_cast<float>(value)),
          1);
    number = HistroyWeightCellViewModel::displayNumber(value);
  }
  platform::graphics::AttributedString text(number, om::textAttributes(22));
  // The unit follows the dashes too, so a missing weight reads "-- kg" or "-- lbs".
  text.append(std::string(" ") + (pounds ? "lbs" : "kg"), om::textAttributes(11));
  return text;
}

// Taking the getter as a member pointer lets the BMI, metabolism, fat, muscle and visceral texts
// share one check for a loaded weight.
std::optional<double> OverviewModel::weightValue(double (Weight::*getter)() const) const {
  if (!weightLatestReading)
    return std::nullopt;
  return ((*weightLatestReading).*getter)();
}

std::string OverviewModel::bmiText() const {
  return plainValueText(weightValue(&Weight::bmi));
}

std::string OverviewModel::restingMetabolismText() const {
  return plainValueText(weightValue(&Weight::restingMetabolism));
}

std::string OverviewModel::bodyFatPercentageText() const {
  return percentText(weightValue(&Weight::bodyFatPercentage));
}

std::string OverviewModel::skeletalMusclePercentageText() const {
  return percentText(weightValue(&Weight::skeletalMusclePercentage));
}

std::string OverviewModel::visceralFatLevelText() const {
  return plainValueText(weightValue(&Weight::visceralFatLevel));
}

std::string OverviewModel::percentText(std::optional<double> value) {
  const std::string plain = plainValueText(value);
  // The dashes are passed through bare, so that a missing value does not read "--%".
  return plain == "--" ? plain : plain + "%";
}

std::string OverviewModel::plainValueText(std::optional<double> value) {
  // Written as a negated "greater than" so that NaN, which fails every comparison, also gives
  // dashes.
  if (!value || !(*value > 0))
    return "--";
  return HistroyWeightCellViewModel::displayNumber(*value);
}

std::shared_ptr<SleepDetailsViewModel> OverviewModel::latestSleepDetailsViewModel() const {
  // The newest stored night, whenever it ended: the overview shows the latest of every vital.
  auto database = Sleep::openDefaultDatabase("overview sleep");
  auto latest = database ? Sleep::fetchLatest(*database) : std::nullopt;
  // An empty Sleep stands in when there is no database or no night, so the caller gets a view
  // model in either case.
  return std::make_shared<SleepDetailsViewModel>(latest ? *latest : Sleep());
}

platform::graphics::AttributedString OverviewModel::sleepText(
    const std::shared_ptr<SleepDetailsViewModel>& viewModel) const {
  namespace om = overviewmodel;
  if (!viewModel || !viewModel->sleepTimeHours || !viewModel->sleepTimeMinuites)
    return platform::graphics::AttributedString("--", om::textAttributes(22));
  platform::graphics::AttributedString text;
  // The hours are widened to 64 bits before the multiplication: 7 hours and 30 minutes go in as 7
  // * 60 + 30 = 450 minutes.
  for (const auto& part :
       durationParts(int64_t{*viewModel->sleepTimeHours} * 60 + *viewModel->sleepTimeMinuites)) {
    text.append(part.number, om::textAttributes(22));
    text.append(part.unit + " ", om::textAttributes(11));
  }
  return text;
}

}  // namespace vantaline
