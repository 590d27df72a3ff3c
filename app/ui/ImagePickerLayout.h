// The app's look of the system image picker's navigation bar: after the picker's own layout, its
// right bar button turns black and enabled, and its title view black. installImagePickerLayout()
// applies it to every picker of the process; the app calls it once at start.
#pragma once

#include "ui/PlatformUiForward.h"

namespace vantaline {

void installImagePickerLayout();
void imagePickerWillLayoutSubviews(platform::ui::ImagePickerController& picker);

}  // namespace vantaline
