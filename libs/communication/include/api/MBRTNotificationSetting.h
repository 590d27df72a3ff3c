// MBRTNotificationSetting: one entry of a watch-type device's notification table: an identifier
// (at most 32 characters), a category byte, an enable flag and a priority text (at most 16
// characters). Longer texts keep their first characters; a missing text is the empty text.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

namespace velmo {

class MBRTNotificationSetting : public platform::Object {
 public:
  static constexpr size_t kIdentifierLength = 32;
  static constexpr size_t kPriorityTextLength = 16;

  // Empty texts, category 0, notify off.
  MBRTNotificationSetting() = default;
  // The given values, through the setters.
  MBRTNotificationSetting(std::optional<std::string_view> identifier,
                          uint8_t category,
                          bool notifyEnable,
                          std::optional<std::string_view> priorityText);

  void setIdentifier(std::optional<std::string_view> identifier);
  void setPriorityText(std::optional<std::string_view> priorityText);
  void setCategory(uint8_t category) { mCategory_ = category; }
  void setNotifyEnable(bool enable) { mNotifyEnable_ = enable; }
  std::string getIdentifier() const;
  std::string getPriorityText() const;
  uint8_t getCategory() const { return mCategory_; }
  bool getNotifyEnable() const { return mNotifyEnable_; }

  // The first `count` characters (UTF-16 units) of a UTF-8 text.
  static std::string prefixOfCharacters(std::string_view text, size_t count);

 private:
  mutable std::mutex lock_;
  std::string mIdentifier_;
  uint8_t mCategory_ = 0;
  bool mNotifyEnable_ = false;
  std::string mPriorityText_;
};

}  // namespace velmo
