// CrashReporter: the app's crash-reporting client. Nothing leaves the phone: it keeps the
// breadcrumbs (the most recent maximumBreadcrumbs of them, as a crash report carries only the
// latest), the custom values and the non-fatal errors it was given, so that what the app reports
// can be checked.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace vantaline {

class CrashReporter {
 public:
  static CrashReporter& shared();

  static constexpr size_t maximumBreadcrumbs = 1000;

  // A line of the crash report's log.
  void log(std::string_view message);
  // A custom value sent with the next report; nullopt removes it.
  void setCustomValue(const std::string& key, const std::optional<std::string>& value);
  std::optional<std::string> customValue(const std::string& key) const;
  // An error recorded as non-fatal.
  void recordError(const platform::Error& error);

  std::vector<std::string> breadcrumbs() const;
  std::vector<platform::Error> recordedErrors() const;
  void reset();

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> breadcrumbs_;
  std::map<std::string, std::string> customValues_;
  std::vector<platform::Error> errors_;
};

}  // namespace vantaline
