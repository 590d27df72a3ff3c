// showCroatiaCurrencyChangeNotice: while 31 December 2023 lies ahead, shows the notice about the
// euro changeover in Croatia (the statutory conversion rate) as a full-screen overlay with one
// close button; from then on it shows nothing.
#pragma once

namespace vantaline {

void showCroatiaCurrencyChangeNotice();

}  // namespace vantaline
