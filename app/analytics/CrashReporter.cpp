/*
 * Collects log lines and errors in memory under one mutex, handing out copies so that readers need
 * no lock.
 */
#include "analytics/CrashReporter.h"

#include "platform/testing/Reset.h"

namespace vantaline {

CrashReporter& CrashReporter::shared() {
  // The instance is created on first use and never deleted. The test reset empties it in place, so
  // references to it stay valid.
  static CrashReporter* instance = [] {
    auto* made = new CrashReporter();
    platform::testing::registerReset("vantaline.CrashReporter", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void CrashReporter::log(std::string_view message) {
  std::lock_guard lock(mutex_);
  breadcrumbs_.emplace_back(message);
}

void CrashReporter::recordError(const platform::Error& error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(error);
}

std::vector<std::string> CrashReporter::breadcrumbs() const {
  std::lock_guard lock(mutex_);
  return breadcrumbs_;
}

std::vector<platform::Error> CrashReporter::recordedErrors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

void CrashReporter::reset() {
  std::lock_guard lock(mutex_);
  breadcrumbs_.clear();
  errors_.clear();
}

}  // namespace vantaline
