#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace understandweight {

std::optional<platform::Value> resource(const std::string& name) {
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return std::nullopt;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed)
    return std::nullopt;
  return *parsed;
}

platform::graphics::TextAttributes attributes(FontStyle style, double size) {
  return platform::graphics::TextAttributes(appFont(style, size), colorFromHexString("#0A1F44", 1));
}

}  // namespace understandweight

std::vector<platform::Dictionary> UnderstandWeightReadingsViewModel::loadReadingEntries() const {
  const std::vector<platform::Dictionary> oneEmptyBlock{platform::Dictionary()};
  auto root = understandweight::resource("UnderstandWeightMeasurementsReadings");
  if (!root || !root->asArray())
    return oneEmptyBlock;
  std::vector<platform::Dictionary> blocks;
  for (const auto& entry : *root->asArray()) {
    if (!entry.asDictionary())
      return oneEmptyBlock;
    blocks.push_back(*entry.asDictionary());
  }
  return blocks;
}

platform::Dictionary UnderstandWeightReadingsViewModel::loadMeasuringWeightTips() const {
  auto root = understandweight::resource("UnderstandYourReadingsMeasuringWeightTips");
  if (!root || !root->asDictionary())
    return {};
  return *root->asDictionary();
}

platform::graphics::AttributedString UnderstandWeightReadingsViewModel::calculationAttributedText(
    const std::string& text) const {
  const size_t first = text.find(':');
  const size_t last = text.rfind(':');
  const std::string heading = first == std::string::npos ? text : text.substr(0, first);
  const std::string formula = last == std::string::npos ? text : text.substr(last + 1);
  platform::graphics::AttributedString result;
  result.append(heading + ":", understandweight::attributes(FontStyle::bold, 16));
  result.append(formula, understandweight::attributes(FontStyle::regular, 16));
  return result;
}

platform::graphics::AttributedString UnderstandWeightReadingsViewModel::headerAttributedText(
    const std::string& titleKey,
    const std::string& descriptionKey) const {
  platform::graphics::AttributedString result;
  result.append(localized(titleKey) + "\n", understandweight::attributes(FontStyle::bold, 15));
  result.append(localized(descriptionKey), understandweight::attributes(FontStyle::bold, 13));
  return result;
}

std::string UnderstandWeightReadingsViewModel::text(const platform::Dictionary& entry,
                                                    const std::string& key) {
  const platform::Value* value = entry.find(key);
  return value && value->isString() ? value->stringValue() : std::string();
}

std::string UnderstandWeightReadingsViewModel::bandTitle(const std::string& titleKey) {
  std::string title = localized(titleKey);
  if (HistroyWeightCellViewModel::usesDecimalComma())
    for (char& c : title)
      if (c == '.')
        c = ',';
  return title;
}

}  // namespace vantaline
