// CrashReporter: the app's crash-reporting client. Nothing leaves the phone: it keeps the
// breadcrumbs and the non-fatal errors it was given, so that what the app reports can be checked.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace vantaline {

class CrashReporter {
 public:
  static CrashReporter& shared();

  // A line of the crash report's log.
  void log(std::string_view message);
  // An error recorded as non-fatal.
  void recordError(const platform::Error& error);

  std::vector<std::string> breadcrumbs() const;
  std::vector<platform::Error> recordedErrors() const;
  void reset();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> breadcrumbs_;
  std::vector<platform::Error> errors_;
};

}  // namespace vantaline
