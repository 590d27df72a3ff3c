// KVQWebLinks and the kit's help pages. The kit opens help pages on its maker's web site; the
// host is the run-time setting VANTALINE_RITMOVA_HELP_HOST (or "help_host" in ritmova.settings),
// by default "https://help.vantaline.invalid". An app may replace eleven of the pages with its own
// addresses through the links of the shared KVQManager (KVQManager::helpLink picks the one in use).
#pragma once

#include <optional>
#include <string>

namespace ritmova {

// Addresses that replace the built-in help pages; an unset one leaves the built-in page.
struct KVQWebLinks {
  std::optional<std::string> bluetoothNotAuthorized;  // else VXQURLHelpBluetoothNotAuthorized
  std::optional<std::string> bluetoothError;          // else VXQURLHelpBluetoothError
  std::optional<std::string> microphoneAccess;        // else VXQURLHelpMicAccess
  std::optional<std::string> pulsorMobileSingleLead;  // else VXQURLHelpPulsorMobileSingleLead
  std::optional<std::string> electricalInterference;  // else VXQURLHelpElectricalInterference
  std::optional<std::string> tooShort;                // else VXQURLHelpTooShort
  std::optional<std::string> quillonNotFound;         // else VXQURLHelpQuillonNotFound
  std::optional<std::string> replaceBattery;          // else VXQURLHelpReplaceBattery
  std::optional<std::string> quillonSixLead;          // else VXQURLHelpQuillonSixLead
  std::optional<std::string> quillonSingleLead;       // else VXQURLHelpQuillonSingleLead
  std::optional<std::string> unreadable;              // else VXQURLHelpUnreadable
};

// The built-in help pages: the host followed by the page's path.
std::string VXQURLHelp();
std::string VXQURLHelpBluetoothError();
std::string VXQURLHelpBluetoothNotAuthorized();
std::string VXQURLHelpElectricalInterference();
std::string VXQURLHelpPulsorMobileSingleLead();
std::string VXQURLHelpMicAccess();
std::string VXQURLHelpReplaceBattery();
std::string VXQURLHelpTooShort();
std::string VXQURLHelpQuillonNotFound();
std::string VXQURLHelpQuillonSingleLead();
std::string VXQURLHelpQuillonSixLead();
std::string VXQURLHelpUnreadable();
std::string VXQURLLearnMoreNormal();
std::string VXQURLLearnMoreBradycardia();
std::string VXQURLLearnMoreTachycardia();
std::string VXQURLLearnMorePossibleAtrialFibrillation();
std::string VXQURLLearnMoreUnclassified();
std::string VXQURLLearnMoreUnreadable();
std::string VXQURLRecordACleanEkg();
std::string VXQURLShop();

}  // namespace ritmova
