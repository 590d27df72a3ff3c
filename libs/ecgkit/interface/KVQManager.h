// KVQManager: the kit's entry object. The app sets it up once at start-up with its branding
// (KVQUIConfiguration); from then on the kit's screens read from the shared manager where
// recordings are written, which devices exist (KVQConfiguration), the branding, and the app's
// replacements of the help pages (KVQWebLinks). KVQStub is the recording screen's test hook.
// The manager and the configuration live for the whole process; their values are guarded, so they
// may be read from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KVQWebLinks.h"
#include "platform/foundation/Error.h"

namespace platform::graphics {
class Image;
}

namespace ritmova {

// The app's branding inside the kit. A picture left unset is the kit's own ("hud_top_view",
// "hud_top_view_active", "hud_bottom_view", "hud_bottom_view_active", "bat_icon").
struct KVQUIConfiguration {
  std::optional<std::string> appName;  // set-up puts in the app bundle's name when unset
  std::shared_ptr<const platform::graphics::Image> quillonInactiveImage;
  std::shared_ptr<const platform::graphics::Image> quillonActiveImage;
  std::shared_ptr<const platform::graphics::Image> quillonBottomInactiveImage;
  std::shared_ptr<const platform::graphics::Image> quillonBottomActiveImage;
  std::shared_ptr<const platform::graphics::Image> unchargedBatteryImage;
  std::optional<std::string> pulsorMobile6LAlias;  // set-up puts in "PulsorMobile 6L" when unset

  std::shared_ptr<KVQUIConfiguration> copy() const {
    return std::make_shared<KVQUIConfiguration>(*this);
  }
};

// The recording screen's test hook: test case 0 makes it read a battery level of 0.
struct KVQStub {
  explicit KVQStub(int64_t testCase) : testCase(testCase) {}
  int64_t testCase = 0;

  std::shared_ptr<KVQStub> copy() const { return std::make_shared<KVQStub>(*this); }
};

// The kit configuration: one shared instance.
class KVQConfiguration {
 public:
  // Created on first use with every device type (KVQDeviceTypeUnknown, KVQDeviceTypeQuillon,
  // KVQDeviceTypeMobile, KVQDeviceTypeTessaroOne, KVQDeviceTypeBand) and no recording
  // confirmation.
  static std::shared_ptr<KVQConfiguration> sharedInstance();
  // The shared instance.
  std::shared_ptr<KVQConfiguration> copy() const { return sharedInstance(); }

  // A recording configuration whose device type is not in this list is refused.
  std::vector<std::string> supportedDevices() const;
  void setSupportedDevices(std::vector<std::string> devices);
  bool isSupportedDevice(const std::string& deviceType) const;
  // With true the six-lead recording waits for the user to confirm the connected device.
  bool showRecordingConfirmation() const;
  void setShowRecordingConfirmation(bool show);

 private:
  KVQConfiguration();
  void restoreDefaults();

  mutable std::mutex mutex_;
  std::vector<std::string> supportedDevices_;
  bool showRecordingConfirmation_ = false;
};

class KVQManager {
 public:
  static KVQManager& sharedInstance();
  // Points the shared manager at the recordings folder (Documents/ecgfiles; nothing is created)
  // and the shared configuration, and makes `configuration` (a new one when null; the object
  // itself, not a copy) its UI configuration with an unset app name set to the app bundle's
  // name and an unset alias set to "PulsorMobile 6L". Never fails: `error` is left untouched.
  static KVQManager& setUpWithUIConfiguration(std::shared_ptr<KVQUIConfiguration> configuration,
                                              platform::Error* error);
  // The manager is never duplicated: its copy is itself.
  KVQManager& copy() { return *this; }

  // Forgets the remembered recording device.
  void forgetDevice();
  // The kit's own version: "CFBundleShortVersionString" of the kit bundle; nullopt without one.
  std::optional<std::string> version() const;

  // Each unset until set-up.
  std::shared_ptr<KVQUIConfiguration> uiConfiguration() const;
  void setUiConfiguration(std::shared_ptr<KVQUIConfiguration> configuration);
  std::optional<std::string> ecgFilesDirectory() const;
  void setEcgFilesDirectory(std::optional<std::string> directory);
  std::shared_ptr<KVQConfiguration> configuration() const;
  void setConfiguration(std::shared_ptr<KVQConfiguration> configuration);
  // The app's help pages; unset unless the app sets them.
  std::shared_ptr<KVQWebLinks> links() const;
  void setLinks(std::shared_ptr<KVQWebLinks> links);

  // The help page behind one property of KVQWebLinks: the links' address when set, else the
  // built-in page of that property.
  std::string helpLink(std::optional<std::string> KVQWebLinks::*page) const;
  // The app name and the six-lead device's alias of the UI configuration as kit texts insert
  // them: "(null)" while unknown.
  std::string appNameText() const;
  std::string pulsorMobile6LAliasText() const;

 private:
  KVQManager() = default;
  void reset();

  mutable std::mutex mutex_;
  std::shared_ptr<KVQUIConfiguration> uiConfiguration_;
  std::optional<std::string> ecgFilesDirectory_;
  std::shared_ptr<KVQConfiguration> configuration_;
  std::shared_ptr<KVQWebLinks> links_;
};

}  // namespace ritmova
