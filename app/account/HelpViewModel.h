// HelpViewModel: which options the help menu shows. The options come from the bundle table
// "HelpOptions" (an array of dictionaries, in display order; a missing or malformed table gives no
// options), read again at each call, and are filtered by nine conditions on the region and the
// user: the video list needs help videos and a watch in the region's devices, the manuals need the
// region's manuals and the ECG or a fully offline user, and the regulatory labelling needs a
// combined blood-pressure and ECG monitor paired in EU/ME/AF or a North-American profile. Options
// without an identifier always stay. Holds no state; main thread only.
#pragma once

#include "platform/foundation/Value.h"

namespace vantaline {

struct HelpOptionConditions {
  bool helpVideosEnabled = false;
  bool watchSupported = false;
  bool showInstructionManual = false;
  bool ekgFeatureAvailable = false;
  bool fullOfflineUser = false;
  bool emeaCountry = false;
  bool combinedMonitorPaired = false;
  bool profileCountryUS = false;
  bool otherNorthAmericaProfile = false;
};

class HelpViewModel {
 public:
  static constexpr const char* KEY_IDENTIFIER = "identifier";
  static constexpr const char* IDENTIFIER_VIDEOS = "VideoPlayListViewController";
  static constexpr const char* IDENTIFIER_MANUALS = "InstructionManualViewController";
  static constexpr const char* IDENTIFIER_REGULATORY = "RegulatoryViewController";

  // Computed afresh at each call from the region, the profile and the paired devices.
  HelpOptionConditions helpOptionConditions() const;
  // The bundle's options less those the conditions drop, in the table's order.
  platform::Array helpOptions(const HelpOptionConditions& conditions) const;
  // The same filter over a given list.
  static platform::Array filter(const platform::Array& options,
                                const HelpOptionConditions& conditions);
};

}  // namespace vantaline
