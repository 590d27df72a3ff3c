// DeviceOrientation: which way the phone is physically held, as its motion sensors report it,
// including lying flat face up or face down (which the interface orientation never follows).
// This machine has no motion sensors: the orientation is whatever was last set (by whoever sets
// up the run, or a test), unknown at start. Each change posts
// DeviceOrientationDidChangeNotification on the setting thread while at least one client has
// asked for the notifications (begin/end are counted, as on the phone). Reset between tests.
#pragma once

namespace platform {

enum class DeviceOrientation {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 3,
  landscapeRight = 4,
  faceUp = 5,
  faceDown = 6,
};

inline constexpr const char* DeviceOrientationDidChangeNotification =
    "UIDeviceOrientationDidChangeNotification";

class DeviceOrientationSensor {
 public:
  static DeviceOrientation orientation();
  // Stores the orientation; a change is posted when notifications are being generated.
  static void setOrientation(DeviceOrientation orientation);
  static void beginGeneratingDeviceOrientationNotifications();
  static void endGeneratingDeviceOrientationNotifications();
  static bool isGeneratingDeviceOrientationNotifications();
};

inline bool isLandscape(DeviceOrientation o) {
  return o == DeviceOrientation::landscapeLeft || o == DeviceOrientation::landscapeRight;
}
inline bool isFlat(DeviceOrientation o) {
  return o == DeviceOrientation::faceUp || o == DeviceOrientation::faceDown;
}

}  // namespace platform
