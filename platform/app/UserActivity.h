// UserActivity: an activity the system hands the application to continue, such as a web page
// opened from a universal link: its type and, for web browsing, the page's address.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct UserActivity {
  static constexpr const char* browsingWebActivityType = "NSUserActivityTypeBrowsingWeb";

  std::string activityType;
  std::optional<std::string> webpageURL;
};

}  // namespace platform
