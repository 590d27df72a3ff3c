// The three titles the pairing flow's screens give their main button, in the app language: read
// on first use and read again by refreshPairingButtonTitles() when the user changes the language.
// Main thread only.
#pragma once

#include <string>

#include "ui/Localization.h"

namespace vantaline {

struct PairingFlowLabels {
  std::string nextPairingButtonTitle;      // "def_next_pairing"
  std::string yourDetailsButtonTitle;      // "device_selection_next_your_details"
  std::string continuePairingButtonTitle;  // "halvern_continue_pairing"

  static PairingFlowLabels read() {
    return {localized("def_next_pairing"), localized("device_selection_next_your_details"),
            localized("halvern_continue_pairing")};
  }
  static PairingFlowLabels& shared() {
    static PairingFlowLabels* titles = new PairingFlowLabels(read());
    return *titles;
  }
};

inline const PairingFlowLabels& pairingFlowLabels() {
  return PairingFlowLabels::shared();
}

inline void refreshPairingButtonTitles() {
  PairingFlowLabels::shared() = PairingFlowLabels::read();
}

}  // namespace vantaline
