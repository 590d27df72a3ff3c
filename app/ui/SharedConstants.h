// Shared constants and screen helpers: the two password rules that the sign-up screen checks
// passwords against (a whole-text match), the codes of the apps an account or device can come from,
// three numbers the notification, history and maintenance code share, and the two ways of finding
// screens: the screen on top and the screen below the top of a navigation stack.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/PlatformUiForward.h"

namespace vantaline {

// 8 to 20 characters of ASCII letters, digits and the 32 punctuation characters, with at least
// one lower-case letter, upper-case letter, digit and punctuation character.
const std::string& passwordRulePattern();
// Any 12 to 128 characters but line breaks.
const std::string& passphraseRulePattern();
// The password rule's punctuation characters as written inside a regular-expression class.
const std::string& passwordPunctuationClass();

inline constexpr int64_t localNotificationBadgeNumber = 1;
inline constexpr double defaultGraphHeight = 300;
inline constexpr double maintenanceViewZPosition = 1001;

// Where an account or a paired device came from: "TDM" this app, "TD" the older app generation,
// "ZQ" the partner ECG app, "XQ" the maker's heart-advice app, "QP" a further edition.
enum class AppRootCode { QP, XQ, TDM, ZQ, TD };
std::string rawValue(AppRootCode code);
std::optional<AppRootCode> appRootCode(const std::string& rawValue);

// The screen on top, from `viewController`: what it presents first, then inside navigation and
// tab-bar controllers, else itself.
std::shared_ptr<platform::ui::ViewController> topMostViewController(
    const std::shared_ptr<platform::ui::ViewController>& viewController);
// The second screen from the top of the navigation stack `viewController` is in (wherever it
// stands there); nullptr with fewer than two screens or no navigation controller.
std::shared_ptr<platform::ui::ViewController> previousViewController(
    const platform::ui::ViewController& viewController);

}  // namespace vantaline
