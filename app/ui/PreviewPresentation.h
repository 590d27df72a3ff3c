// What the screens that preview a report file do around the preview: once it is dismissed, the
// app's rotation is given back (all orientations on a tablet, portrait on a phone).
#pragma once

namespace vantaline {

// Sets the app delegate's orientation lock: all orientations on a tablet, portrait elsewhere;
// nothing without an app delegate.
void resetOrientationLock();

}  // namespace vantaline
