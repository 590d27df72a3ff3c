// Screen and DeviceProfile: the display the windows are on. A device profile fixes the screen's
// size in points, its scale, the safe-area insets of a window that fills it and the interface
// idiom; tests and the render command pick one by name. Screen::main() follows the profile
// applied last (the phone profile at start).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace platform::ui {

struct DeviceProfile {
  std::string name;
  Size size;  // portrait, in points
  double scale = 2;
  EdgeInsets safeAreaInsets;  // portrait
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  std::string model;  // "iPhone", "iPad"

  // The profiles known by name: "phone-small" (320 x 568 @2), "phone" (375 x 667 @2),
  // "phone-notch" (375 x 812 @3), "phone-large" (414 x 896 @3), "tablet" (768 x 1024 @2).
  static const std::vector<DeviceProfile>& all();
  // The named profile; nullptr for an unknown name.
  static const DeviceProfile* named(const std::string& name);
};

class Screen {
 public:
  static Screen& main();

  // Makes `profile` the device's: bounds, scale, idiom and orientation (portrait).
  void apply(const DeviceProfile& profile);
  const DeviceProfile& profile() const { return profile_; }

  // In points, following the orientation.
  Rect bounds() const;
  double scale() const { return profile_.scale; }
  // In pixels, always portrait.
  Rect nativeBounds() const;
  double nativeScale() const { return profile_.scale; }
  EdgeInsets safeAreaInsets() const;

  InterfaceOrientation orientation() const { return orientation_; }
  // Turns the device to `o` (as an app that sets the device's orientation does). The windows
  // turn with it, as a geometry request turns them (WindowScene::turn): every window takes the
  // screen's new bounds and lays out again, so no screen stays drawn the old way round.
  void setOrientation(InterfaceOrientation o);
  bool isLandscape() const {
    return orientation_ == InterfaceOrientation::landscapeLeft ||
           orientation_ == InterfaceOrientation::landscapeRight;
  }
  UserInterfaceIdiom userInterfaceIdiom() const { return profile_.idiom; }
  // The device's traits in its current orientation: a tablet is regular both ways; a phone is
  // compact in width (regular in landscape when the long side reaches 736 points) and regular in
  // height in portrait, compact in landscape.
  TraitCollection traitCollection() const;

 private:
  friend class WindowScene;
  Screen();
  DeviceProfile profile_;
  InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
};

}  // namespace platform::ui
