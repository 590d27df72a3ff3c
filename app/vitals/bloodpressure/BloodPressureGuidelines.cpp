// The category of a reading under the region's classification guideline: its colour
// (BloodPressure::classificationColor) and its text (BloodPressureDataManager::categoryText). The
// guideline is the region's "bpGuidelines", read anew at every call: exactly "ESH" or "JSH", any
// other text the default bands (those of "AHA"). Colour and text follow the same bands, so they
// always agree.
#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

namespace bpguidelines {

enum class Guideline { esh, jsh, standard };

Guideline currentGuideline() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const std::string text = settings && settings->bpConfiguration
                               ? settings->bpConfiguration->bpGuidelines
                               : RegionBPConfiguration(platform::Dictionary()).bpGuidelines;
  if (text == "ESH")
    return Guideline::esh;
  if (text == "JSH")
    return Guideline::jsh;
  return Guideline::standard;
}

bool within(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

// The first row whose condition holds gives the colour. Under ESH isolated systolic hypertension
// is tested before every grade.
const char* categoryColorHex(Guideline guideline, int64_t s, int64_t d) {
  switch (guideline) {
    case Guideline::esh:
      if (s >= 140 && d < 90)
        return "#590B0B";
      if (s >= 180 || d >= 110)
        return "#8C1212";
      if (s >= 160 || d >= 100)
        return "#BF1919";
      if (s >= 140 || within(d, 90, 99))
        return "#BD5B00";
      if (within(s, 130, 139) || within(d, 85, 89))
        return "#877612";
      if (within(s, 120, 129) || within(d, 80, 84))
        return "#006B48";
      return "#008558";
    case Guideline::jsh:
      if (s >= 145 || d >= 90)
        return "#BF1919";
      if (s < 135 && d < 85)
        return "#008558";
      return "#BD5B00";
    case Guideline::standard:
      break;
  }
  // Crisis starts above 180/120: 180 and 120 themselves are stage 2.
  if (s > 180 || d > 120)
    return "#8C1212";
  if (s >= 140 || d >= 90)
    return "#BF1919";
  if (s >= 130 || d >= 80)
    return "#BD5B00";
  if (s < 120)
    return "#008558";
  return "#877612";
}

// Which value of which entry of a guideline table names a reading's category.
enum class EntryText { status, stage, statusAndStage };
struct TableChoice {
  size_t entry = 0;  // counted from 1; 0 for the last entry
  EntryText text = EntryText::status;
};

std::optional<TableChoice> eshChoice(int64_t s, int64_t d) {
  if (s <= 119 && d <= 79)
    return TableChoice{1, EntryText::status};
  if (s >= 140 && d <= 89)  // isolated systolic hypertension, before every grade
    return TableChoice{0, EntryText::status};
  if (s >= 180 || d >= 110)
    return TableChoice{6, EntryText::statusAndStage};
  if (within(s, 160, 179) || within(d, 100, 109))
    return TableChoice{5, EntryText::statusAndStage};
  if (within(s, 140, 159) || within(d, 90, 99))
    return TableChoice{4, EntryText::statusAndStage};
  if (within(s, 130, 139) || within(d, 85, 89))
    return TableChoice{3, EntryText::status};
  if (within(s, 120, 129) || within(d, 80, 84))
    return TableChoice{2, EntryText::status};
  return std::nullopt;
}

std::optional<TableChoice> ahaChoice(int64_t s, int64_t d) {
  if (s > 180 || d > 120)
    return TableChoice{0, EntryText::status};
  if (within(s, 140, 180) || within(d, 90, 120))
    return TableChoice{4, EntryText::stage};
  if (within(s, 130, 139) || within(d, 80, 89))
    return TableChoice{3, EntryText::stage};
  if (within(s, 120, 129) && d <= 79)
    return TableChoice{2, EntryText::status};
  if (s <= 119 && d <= 79)
    return TableChoice{1, EntryText::status};
  return std::nullopt;
}

// The bundle table of that name: an array of dictionaries, read at every call; none when it is
// missing or anything else.
std::optional<platform::Array> guidelineTable(const char* name) {
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return std::nullopt;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return std::nullopt;
  const auto* entries = table->asArray();
  if (!std::all_of(entries->begin(), entries->end(),
                   [](const platform::Value& entry) { return entry.isDictionary(); }))
    return std::nullopt;
  return *entries;
}

// The localised text of an entry's key; a missing key or one that is no text counts as "".
std::string entryText(const platform::Value& entry, const char* key) {
  return localized(entry[key].stringOr(""));
}

// The chosen text of a table; empty when the table is missing or too short for the entry.
std::string tableText(const char* tableName, const std::optional<TableChoice>& choice) {
  if (!choice)
    return "";
  auto table = guidelineTable(tableName);
  if (!table || table->empty())
    return "";
  if (choice->entry > table->size())
    return "";
  const platform::Value& entry = choice->entry == 0 ? table->back() : (*table)[choice->entry - 1];
  std::string text;
  switch (choice->text) {
    case EntryText::status:
      text = entryText(entry, "status");
      break;
    case EntryText::stage:
      text = entryText(entry, "stage");
      break;
    case EntryText::statusAndStage:
      text = entryText(entry, "status") + " " + entryText(entry, "stage");
      break;
  }
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace bpguidelines

platform::graphics::Color BloodPressure::classificationColor(
    std::optional<int64_t> systolic,
    std::optional<int64_t> diastolic) const {
  // A single given value is never mixed with the record's other value.
  const bool given = systolic.has_value() && diastolic.has_value();
  const int64_t s = given ? *systolic : this->systolic();
  const int64_t d = given ? *diastolic : this->diastolic();
  return colorFromHexString(bpguidelines::categoryColorHex(bpguidelines::currentGuideline(), s, d),
                            1.0);
}

std::string BloodPressureDataManager::categoryText(const std::optional<BloodPressure>& reading) {
  if (!reading)
    return "";
  const int64_t s = reading->systolic();
  const int64_t d = reading->diastolic();
  switch (bpguidelines::currentGuideline()) {
    case bpguidelines::Guideline::esh:
      return bpguidelines::tableText("UnderstandESHBPReadings", bpguidelines::eshChoice(s, d));
    case bpguidelines::Guideline::jsh:
      // Shown as they stand: no line feeds are replaced.
      return localized(s >= 135 || d >= 85 ? "understand_aha_bp_readings_status_high"
                                           : "def_normal");
    case bpguidelines::Guideline::standard:
      break;
  }
  return bpguidelines::tableText("UnderstandAHABPReadings", bpguidelines::ahaChoice(s, d));
}

}  // namespace vantaline
