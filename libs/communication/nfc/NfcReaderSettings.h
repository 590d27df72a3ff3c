// NfcReaderSettings: the identification values and reader access codes of the NFC reader path.
// They are settings read at run time, never built in: first from the environment, else from the
// settings file "velmo_nfc.settings" in the sandbox's Library folder, one "key=value" a line
// (lines starting with "#" are comments). Values are hexadecimal text.
//   validateCode  VELMO_NFC_VALIDATE_CODE  2 bytes: the value at bytes 8-9 of the device block
//   idm           VELMO_NFC_IDM            4 bytes: the first bytes of a device card's IDm
//   ltPass1..3    VELMO_NFC_LT_PASS_1..3   16 bytes each: the reader's register access codes
// A setting that is missing or of the wrong length is absent, and nothing matches it.
// The values are never logged.
#pragma once

#include <optional>

#include "platform/foundation/Data.h"

namespace velmo {

class NfcReaderSettings {
 public:
  static std::optional<platform::Data> validateCode();
  static std::optional<platform::Data> idm();
  // index 0, 1 or 2: the entry of the reader table.
  static std::optional<platform::Data> ltPass(int index);
};

}  // namespace velmo
