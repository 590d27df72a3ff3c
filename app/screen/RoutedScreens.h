// Values the base screen's routing hands to the screens it opens: the report's vital and where
// the partner health-record sharing screen was opened from.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class PairDeviceModel;

// The vital a report screen is opened for; its raw value (the case name) is the vital's name in
// the report choices and in the offline report. All is a choice of the opener only.
enum class ShareType { BP, Activity, Weight, Sleep, All, Temperature, Oxygen };
// "BP", "Activity", "Weight", "Sleep", "All", "Temperature", "Oxygen".
std::string_view rawValue(ShareType type);
// The case of exactly that raw value (case-sensitive); none for any other text.
std::optional<ShareType> shareType(std::string_view rawValue);
// The analytics screen name of the share report screen opened for the type:
// "HISTORY_BP_SHARE_REPORT" and the like; "SHARE_REPORT" for All and for none.
std::string_view screenName(std::optional<ShareType> type);
// Where the partner health-record sharing screen was opened from.
enum class ZLTShareViewType { settings, notification, manager, introductionScreen };

}  // namespace vantaline
