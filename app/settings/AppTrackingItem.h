// AppTrackingItem: one row of a settings list: a tracked vital of the app settings or an option of
// the watch settings. Its tag picks the row's layout (see AppSettingsTableCell).
#pragma once

#include <cstdint>
#include <string>

namespace vantaline {

class AppTrackingItem {
 public:
  static constexpr int64_t defaultTag = 501;

  int64_t id = 0;
  std::string key;
  std::string title;
  std::string description;
  std::string image;
  bool isStandard = false;
  bool status = true;
  int64_t tag = defaultTag;
  std::string notificationKey;
};

}  // namespace vantaline
