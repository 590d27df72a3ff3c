/*
 * Holds the one shared set of region callbacks, built on first use.
 */
#include "network/RegionAddresses.h"

namespace vantaline {

RegionAddresses& regionAddresses() {
  static RegionAddresses addresses;
  return addresses;
}

}  // namespace vantaline
