// resyncDevice: a transfer retried by hand after a failed one, as the connected devices and the
// dashboard offer it. With Bluetooth access refused only the permission pop-up (tag 51) shows;
// with Bluetooth off "no_bluetooth_connection_message" shows and the steps go on; while a transfer
// runs "def_readings_transfer_wait" shows and nothing starts. Otherwise the device of that local
// name registered by this app (compared lower-cased) stops its automatic transfer and starts a
// manual one with notifications on; without such a device, or when the database cannot be opened
// (logged), nothing starts. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace vantaline {

class BaseViewController;
class CustomAlertViewActionDelegate;

// readAllData: the manual transfer reads every stored record instead of the new ones.
void resyncDevice(const std::string& localName,
                  BaseViewController& presenter,
                  const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                  bool readAllData = false);

}  // namespace vantaline
