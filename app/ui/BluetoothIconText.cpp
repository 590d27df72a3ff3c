/*
 * Copies the text piece by piece, putting an image attachment in place of each match of the
 * placeholder, which is read as a regular expression.
 */
#include "ui/BluetoothIconText.h"

#include "analytics/LogManager.h"
#include "platform/foundation/Regex.h"

namespace vantaline {

platform::graphics::AttributedString attributedTextWithBluetoothIcon(
    const std::string& placeholder,
    const std::string& text,
    const std::string& accessibilityLabel) {
  platform::graphics::AttributedString result;
  auto pattern = platform::Regex::create(placeholder);
  if (!pattern) {
    LogManager::addLog("", pattern.error().description());
    return platform::graphics::AttributedString(text);
  }
  // The end of the last match. For "Tap BT now" and "BT" the match is at 4, so "Tap " and the
  // image are appended, and " now" follows from 6.
  size_t from = 0;
  for (const auto& match : pattern->allMatches(text)) {
    const auto& range = match.range();
    result.append(text.substr(from, range.location - from));
    result.appendAttachment(
        {"BluetoothLogo", platform::graphics::Rect(0, -10, 30, 30), accessibilityLabel});
    from = range.location + range.length;
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace vantaline
