// EKGDeviceSelectionServices: what the ECG recorder screens ask of the device catalogue above
// them: the pairing introduction of a catalogue model, set up to add an ECG recorder. The
// composition root installs the app's answer; without it no pairing screen is found.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

struct EKGDeviceSelectionServices {
  // The pairing introduction (storyboard "Pairing") for the first catalogue model whose
  // identifier is the given one, in the ECG-add flow; null when the catalogue has none.
  std::function<std::shared_ptr<platform::ui::ViewController>(const std::string& identifier)>
      pairingIntroduction;

  static void install(EKGDeviceSelectionServices services);
  static const EKGDeviceSelectionServices& shared();
};

}  // namespace vantaline
