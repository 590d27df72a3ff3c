// The pairing-unmatched banner request of BaseViewController. The notification banners are not
// part of this build yet, so the request shows nothing.
#include "shell/BaseViewController.h"

namespace vantaline {

void BaseViewController::showPairingUnmatchedBannerIfNeeded() {}

}  // namespace vantaline
