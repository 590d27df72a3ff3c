// The device SDK's description tables: names for numbers in log and scan output, read once per
// process from property lists of the application bundle, each a plain array of names indexed by
// code. "FormatDescriptions" names the formats of a characteristic presentation format
// descriptor; "CompanyNames" names the Bluetooth company identifiers.
#pragma once

#include <cstdint>
#include <string>

namespace vantaline::sdk {

// The name at the company identifier's index in "CompanyNames"; "Unknown" beyond the table (or
// without it).
std::string ZKMCompanyName(uint16_t companyIdentifier);
// The name at the format code's index in "FormatDescriptions"; "Unknown" beyond the table (or
// without it).
std::string ZKMFormatName(uint8_t format);

}  // namespace vantaline::sdk
