// Which blood-pressure guideline the user's region classifies readings by: the European one when
// the selected region's blood-pressure configuration names "ESH", the Japanese one for "JSH", the
// US one otherwise (also without region settings, as the configuration's default). The badge under
// a reading and the tutorial step that explains it both ask here, so they never name different
// guidelines.
#pragma once

#include <string>

namespace vantaline {

bool usesEuropeanBPGuideline();

// The badge that names the guideline a reading was classified by: its string-table key, the
// guideline's abbreviation and the abbreviation spelled letter by letter for speech.
struct BPGuidelineBadge {
  std::string key;
  std::string abbreviation;
  std::string spelled;
};
BPGuidelineBadge bpGuidelineBadge();

}  // namespace vantaline
