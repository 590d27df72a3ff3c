/*
 * Hands out one process-wide manager, made on first use and never destroyed, with a parser built
 * on demand.
 */
#include "devices/ConnectivityManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

ConnectivityManager& ConnectivityManager::shared() {
  static ConnectivityManager* instance = [] {
    auto* made = new ConnectivityManager();
    platform::testing::registerReset("vantaline.ConnectivityManager", [made] {
      made->vitalDataDict = platform::Dictionary();
      // References obtained from vitalDataParser() end here; the next call builds a new one.
      made->parser_.reset();
    });
    return made;
  }();
  return *instance;
}

VitalDataParser& ConnectivityManager::vitalDataParser() {
  if (!parser_)
    parser_ = std::make_unique<VitalDataParser>();
  return *parser_;
}

}  // namespace vantaline
