/*
 * Holds a notification setting whose two texts are cut to a fixed length on the way in. The
 * constructor goes through the setters, so its arguments get the same cut, and a missing text
 * becomes an empty one. The text setters and getters share lock_, and the getters return copies,
 * so a caller never reads a text while another thread changes it.
 */
#include "api/MBRTNotificationSetting.h"

#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {
constexpr const char* kMBRTNotificationSettingTag = "MBRTNotificationSetting";
}

MBRTNotificationSetting::MBRTNotificationSetting(std::optional<std::string_view> identifier,
                                                 uint8_t category,
                                                 bool notifyEnable,
                                                 std::optional<std::string_view> priorityText) {
  setIdentifier(identifier);
  setCategory(category);
  setNotifyEnable(notifyEnable);
  setPriorityText(priorityText);
}

// Counts UTF-16 units while walking UTF-8 bytes, and takes a character whole or not at all. With
// count 3, "ab" and an emoji give "ab": the emoji needs two units and one is left.
std::string MBRTNotificationSetting::prefixOfCharacters(std::string_view text, size_t count) {
  size_t units = 0;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<uint8_t>(text[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    size_t width = length == 4 ? 2 : 1;  // characters beyond the basic plane take two units
    // The second test drops a last character whose bytes run past the end of text.
    if (units + width > count || i + length > text.size())
      break;
    units += width;
    i += length;
  }
  return std::string(text.substr(0, i));
}

void MBRTNotificationSetting::setIdentifier(std::optional<std::string_view> identifier) {
  std::lock_guard lock(lock_);
  mIdentifier_ = prefixOfCharacters(identifier.value_or(""), kIdentifierLength);
  MBRTDebugLog::d(kMBRTNotificationSettingTag, "setIdentifier", DebugLog::KIND_MESSAGE,
                  {"identifier:", mIdentifier_});
}

void MBRTNotificationSetting::setPriorityText(std::optional<std::string_view> priorityText) {
  std::lock_guard lock(lock_);
  mPriorityText_ = prefixOfCharacters(priorityText.value_or(""), kPriorityTextLength);
  MBRTDebugLog::d(kMBRTNotificationSettingTag, "setPriorityText", DebugLog::KIND_MESSAGE,
                  {"priorityText:", mPriorityText_});
}

std::string MBRTNotificationSetting::getIdentifier() const {
  std::lock_guard lock(lock_);
  return mIdentifier_;
}

std::string MBRTNotificationSetting::getPriorityText() const {
  std::lock_guard lock(lock_);
  return mPriorityText_;
}

}  // namespace velmo
