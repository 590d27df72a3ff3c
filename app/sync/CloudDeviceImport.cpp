/*
 * Gives all callers the same CloudDeviceImport, created on first use.
 */
#include "sync/CloudDeviceImport.h"

namespace vantaline {

CloudDeviceImport& cloudDeviceImport() {
  static CloudDeviceImport import;
  return import;
}

}  // namespace vantaline
