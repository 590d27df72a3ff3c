// HeadlessAppStart: what `vantaline-sim` shows after the transfer: the application started
// headless, as its entry starts it (the composition root, the app delegate's launch, the main
// queue), on the simulated radio, with the web-service stand-in on loopback as the region's base
// address, on a virtual clock and in a temporary sandbox, each start afresh. It
// writes a picture of each start into a folder:
//  - splash.png: a fresh install's first laid-out frame;
//  - welcome.png: a fresh install once the start has settled (5 s of virtual time);
//  - forced-update.png: a signed-in user's start, the stand-in's "/force-update" asking for
//    "minimumStoreVersion" "7.10.0", once the start has settled.
//  - tab-bar.png: a signed-in user with a paired monitor, once the start has settled;
//  - dashboard.png: a signed-in user pairs the simulated monitor (automatic transfer on), which
//    then holds three new readings (the newest 128/82, pulse 70); the app starts again and its own
//    automatic transfer brings them in: the dashboard once the transfer's end was handled (the
//    tiles reloaded, the readings uploaded to the stand-in).
#pragma once

#include <cstdio>
#include <filesystem>

namespace sim {

// Prints the folder, then each picture with the screen it shows (and what that screen presents).
// Returns 0 when every picture was written, 1 otherwise.
int runHeadlessAppStart(std::FILE* out, const std::filesystem::path& folder);

}  // namespace sim
