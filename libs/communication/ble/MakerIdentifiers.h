// MakerIdentifiers: the maker's Bluetooth identifiers that are not fixed by the GATT tables: its
// company identifier (the first two bytes of its manufacturer-specific advertisement data) and the
// 16-bit service UUID under which its link service is also advertised. Both are placeholders kept
// in this one place; every other part of the library reads them from here.
#pragma once

#include <cstdint>

namespace velmo {

struct MakerIdentifiers {
  // Placeholder company identifier (0xFFFF is the value reserved for tests, assigned to nobody).
  static constexpr uint16_t COMPANY_IDENTIFIER = 0xFFFF;
  // Placeholder 16-bit UUID of the link service, four lower-case hex digits.
  static constexpr const char* JORVEL_LINK_SHORT_SERVICE_UUID = "fff0";
};

}  // namespace velmo
