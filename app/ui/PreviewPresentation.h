// What the screens that preview a report file do around the preview: before it is presented, the
// navigation bars made for it title the report in the app's look; once it is dismissed, the app's
// rotation is given back (all orientations on a tablet, portrait on a phone).
#pragma once

namespace platform::ui {
class ViewController;
}

namespace vantaline {

// Sets the app delegate's orientation lock: all orientations on a tablet, portrait elsewhere;
// nothing without an app delegate.
void resetOrientationLock();

// The title attributes of the navigation bars made from now on (the platform's appearance of all
// bars): "#0A1F44" in "Lato-Regular" 15. Answers `presenter`, the screen that presents the
// preview.
platform::ui::ViewController& applyPreviewNavigationBarAppearance(
    platform::ui::ViewController& presenter);

}  // namespace vantaline
