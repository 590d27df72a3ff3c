// WeightGraphViewModel: the readings one weight or body-composition graph plots, and the graph's
// questions about them: the newest stored reading, how many entries fit on the screen, the
// largest and smallest plotted value (the goal included in the largest), the chart entries and
// highlights of each data set with their marker texts, and the weight goal as text.
//
// Points are numbered by their place in `readings` (x 0 for the first). Kilogram users plot
// kilograms; pound and stone users plot pounds (stones are only a way of writing a weight, so a
// stone user's axis stays straight). Each operation rounds the plotted value its own way:
// entries and highlights to 2 decimals (kg) or 1 (lb), the largest value as stored (kg) or to 2
// decimals (lb), the smallest as stored (kg) or to 1 decimal (lb). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Weight.h"
#include "platform/charts/ChartEntry.h"
#include "platform/charts/Highlight.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"

namespace vantaline {

// The data sets of a weight graph, in their chart order.
enum class WeightDataSetType { weight = 0, bodyFat = 1, skeletalMuscle = 2 };
// What the history graph shows: weight, or body fat with skeletal muscle.
enum class WeightGraphViewType { weight = 0, otherBodyCompositions = 1 };

class WeightGraphViewModel {
 public:
  WeightGraphViewModel() = default;
  virtual ~WeightGraphViewModel() = default;
  // The texts, the latest reading, the readings and the start date, then loadLatestReading() on
  // the copy; weightData stays empty.
  WeightGraphViewModel(const WeightGraphViewModel& other);
  WeightGraphViewModel& operator=(const WeightGraphViewModel&) = delete;

  std::string lastReadingValueText = "-";
  std::string weightValueText = "-";
  std::string bmiValueText = "-";
  std::optional<Weight> latestReading;
  std::vector<Weight> readings;
  // The readings of the history's whole range; when set, the value range is taken from them.
  std::vector<Weight> weightData;
  std::optional<platform::Date> readingStartDate;

  // The newest reading that is neither deleted nor discarded (none when the database is closed).
  virtual void loadLatestReading();
  // Screen width / 100 rounded (less 375 points on a tablet in landscape), at most the readings.
  virtual int visibleEntryCount() const;
  virtual double visibleXRangeMaximum() const;
  // The data set holding the highest value and that value; the weight maximum includes the goal.
  virtual std::pair<WeightDataSetType, double> maximumValue(bool bodyComposition) const;
  // 0 without readings. Weight: the smallest plotted value. Body composition: the smallest
  // positive percentage, 300 when there is none.
  virtual double minimumValue(bool bodyComposition) const;
  virtual std::vector<platform::charts::Highlight> highlights(bool bodyComposition) const;
  virtual std::vector<platform::charts::EntryPtr> chartDataEntries(WeightDataSetType set,
                                                                   FeatureType feature) const;
  // Empty for STANDARD; otherwise the reading's date and weight and the set's percentage (the
  // date and weight only on the body-composition line that holds the highest value).
  virtual platform::graphics::AttributedString markerText(const Weight& reading,
                                                          WeightDataSetType set,
                                                          FeatureType feature) const;

  // The signed-in user's weight goal in the plotted unit (kg, or lb rounded to 2 decimals); none
  // without a positive goal or without a profile.
  static std::optional<double> goalWeightInUserUnit();
  // "70.5 def_kg", "155.4 def_lb" (lower-cased label), "11 def_stone 6 def_lb"; "--" without a
  // goal.
  static std::string goalWeightText();
  // "70.50 kg", "155.4 lbs", "11 def_stone 6 def_lb"; empty without a goal or a profile.
  static std::string goalWeightFormattedText();
  // The reading's date at its own offset in the app language's "MMM dd, yyyy" template.
  static std::string readingDateText(const Weight& reading);
  // The weight with its unit label, no space: "70.25def_kg", "154.9def_lbs",
  // "11 def_stone 6 def_lbs".
  static std::string formattedWeight(double kilograms);
  // "--" when not positive, else the display number and "%".
  static std::string formattedPercentage(double value);
  static platform::graphics::AttributedString markerAttributedString(
      const std::string& text,
      const platform::graphics::Color& color,
      const platform::graphics::Font& font);

  // The user's plotted value of a reading's kilograms: as given for kilogram users, pounds
  // rounded to `poundDecimals` for pound and stone users; none without a profile.
  // The signed-in user's unit ("kg", "lbs", "st"); none without a profile.
  static std::optional<std::string> userUnit();
  // Kilograms in pounds (steps of 0.02 lb).
  static double pounds(double kilograms);
  static std::optional<double> plottedValue(double kilograms,
                                            int kilogramDecimals,
                                            int poundDecimals);

 private:
  const std::vector<Weight>& rangeReadings() const;
};

}  // namespace vantaline
