/*
 * Holds the one display's profile and orientation and derives bounds, insets and traits from them
 * on each call, so nothing derived can go stale. Profiles describe the portrait device; the
 * getters adjust for landscape.
 */
#include "platform/ui/Screen.h"

#include "platform/testing/Reset.h"
#include "platform/ui/WindowScene.h"

namespace platform::ui {

const std::vector<DeviceProfile>& DeviceProfile::all() {
  // Static, so the pointers named() hands out stay valid. Insets are listed top, left, bottom,
  // right.
  static const std::vector<DeviceProfile> profiles{
      {"phone-small", {320, 568}, 2, {20, 0, 0, 0}, UserInterfaceIdiom::phone, "iPhone"},
      {"phone", {375, 667}, 2, {20, 0, 0, 0}, UserInterfaceIdiom::phone, "iPhone"},
      {"phone-notch", {375, 812}, 3, {44, 0, 34, 0}, UserInterfaceIdiom::phone, "iPhone"},
      {"phone-large", {414, 896}, 3, {44, 0, 34, 0}, UserInterfaceIdiom::phone, "iPhone"},
      {"tablet", {768, 1024}, 2, {20, 0, 0, 0}, UserInterfaceIdiom::pad, "iPad"},
  };
  return profiles;
}

const DeviceProfile* DeviceProfile::named(const std::string& name) {
  for (auto& p : all())
    if (p.name == name)
      return &p;
  return nullptr;
}

// Dereferenced unchecked: the table must keep an entry called "phone", which the reset below
// relies on too.
Screen::Screen() : profile_(*DeviceProfile::named("phone")) {}

Screen& Screen::main() {
  static Screen* screen = [] {
    auto* s = new Screen();
    platform::testing::registerReset("ui.Screen", [s] {
      s->profile_ = *DeviceProfile::named("phone");
      s->orientation_ = InterfaceOrientation::portrait;
    });
    return s;
  }();
  return *screen;
}

void Screen::apply(const DeviceProfile& profile) {
  profile_ = profile;
  // Set directly, not through WindowScene::turn(), so applying a profile does not itself turn the
  // windows.
  orientation_ = InterfaceOrientation::portrait;
}

void Screen::setOrientation(InterfaceOrientation o) {
  WindowScene::turn(o);
}

Rect Screen::bounds() const {
  Size s = profile_.size;
  return isLandscape() ? Rect(0, 0, s.height, s.width) : Rect(0, 0, s.width, s.height);
}

Rect Screen::nativeBounds() const {
  return Rect(0, 0, profile_.size.width * profile_.scale, profile_.size.height * profile_.scale);
}

EdgeInsets Screen::safeAreaInsets() const {
  EdgeInsets in = profile_.safeAreaInsets;
  // A tablet keeps its status bar along the top edge whichever way it is held.
  if (!isLandscape() || profile_.idiom == UserInterfaceIdiom::pad)
    return in;
  // Turned: the top inset moves to the side the sensor housing is on; no status bar on phones.
  double side = in.top > 20 ? in.top : 0;
  // "phone-notch" gives {0, 44, 21, 44}, the same for both landscape directions; "phone", with a
  // top inset of just 20, gives all zeros.
  return {0, side, in.bottom > 0 ? 21.0 : 0.0, side};
}

TraitCollection Screen::traitCollection() const {
  using SizeClass = UserInterfaceSizeClass;
  if (profile_.idiom == UserInterfaceIdiom::pad)
    return {profile_.idiom, SizeClass::regular, SizeClass::regular};
  if (!isLandscape())
    return {profile_.idiom, SizeClass::compact, SizeClass::regular};
  // The portrait height is the long side: 812 counts as wide, 667 does not.
  const bool wide = profile_.size.height >= 736;
  return {profile_.idiom, wide ? SizeClass::regular : SizeClass::compact, SizeClass::compact};
}

}  // namespace platform::ui
