// UnderstandWeightReadingsViewModel: the content of the weight explanation screens: the blocks of
// "UnderstandWeightMeasurementsReadings" (one per measure, shown in file order: blocks 0, 2 and 4
// with plain band tables, the others by age), the measuring tips of
// "UnderstandYourReadingsMeasuringWeightTips", and the attributed calculation and band-table
// header texts ("#0A1F44"). No state; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"

namespace vantaline {

class UnderstandWeightReadingsViewModel {
 public:
  // The content file's blocks; one empty block when the file is missing or not an array of
  // dictionaries.
  std::vector<platform::Dictionary> loadReadingEntries() const;
  // The tips file's dictionary; empty when missing or unreadable.
  platform::Dictionary loadMeasuringWeightTips() const;
  // The heading up to the first ":" with the colon in "Lato-Bold" 16, then the text after the
  // last ":" in "Lato-Regular" 16.
  platform::graphics::AttributedString calculationAttributedText(const std::string& text) const;
  // The localised title and a line break in "Lato-Bold" 15, then the localised description in
  // "Lato-Bold" 13.
  platform::graphics::AttributedString headerAttributedText(
      const std::string& titleKey,
      const std::string& descriptionKey) const;

  // A row's or block's value as text; empty when missing or not text.
  static std::string text(const platform::Dictionary& entry, const std::string& key);
  // A band title localised, with "," for "." where the locale writes a decimal comma.
  static std::string bandTitle(const std::string& titleKey);
};

}  // namespace vantaline
