/*
 * Keeps the one installed CardiogramScreenServices object and hands it out. install() has to run
 * before the first shared(), since both work on the same slot.
 */
#include "ecg/cardiogram/CardiogramScreenServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace cardiogramservices {

// Returns the slot by reference so that install() can assign to it. A function-local static is
// built on first use, so the order in which source files initialise their globals does not matter.
std::shared_ptr<CardiogramScreenServices>& installed() {
  static std::shared_ptr<CardiogramScreenServices> services;
  return services;
}

}  // namespace cardiogramservices

void CardiogramScreenServices::install(std::shared_ptr<CardiogramScreenServices> services) {
  cardiogramservices::installed() = std::move(services);
}

std::shared_ptr<CardiogramScreenServices> CardiogramScreenServices::shared() {
  return requireService(cardiogramservices::installed(), "CardiogramScreenServices");
}

}  // namespace vantaline
