#include "logging/CrashReporter.h"

#include "platform/testing/Reset.h"

namespace vantaline {

CrashReporter& CrashReporter::shared() {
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
  if (breadcrumbs_.size() > maximumBreadcrumbs)
    breadcrumbs_.pop_front();
}

void CrashReporter::setCustomValue(const std::string& key,
                                   const std::optional<std::string>& value) {
  std::lock_guard lock(mutex_);
  if (value)
    customValues_[key] = *value;
  else
    customValues_.erase(key);
}

std::optional<std::string> CrashReporter::customValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = customValues_.find(key);
  if (found == customValues_.end())
    return std::nullopt;
  return found->second;
}

void CrashReporter::recordError(const platform::Error& error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(error);
}

std::vector<std::string> CrashReporter::breadcrumbs() const {
  std::lock_guard lock(mutex_);
  return {breadcrumbs_.begin(), breadcrumbs_.end()};
}

std::vector<platform::Error> CrashReporter::recordedErrors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

void CrashReporter::reset() {
  std::lock_guard lock(mutex_);
  breadcrumbs_.clear();
  customValues_.clear();
  errors_.clear();
}

}  // namespace vantaline
