#include "devices/sdk/ZKMDescriptionTables.h"

#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline::sdk {

namespace zkmtables {

// The names of an array property list of the main bundle; empty when it is missing or is no array.
std::vector<std::string> loadNameTable(const std::string& name) {
  std::vector<std::string> names;
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return names;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return names;
  for (const auto& entry : *list->asArray())
    names.push_back(entry.stringValue());
  return names;
}

}  // namespace zkmtables

std::string ZKMCompanyName(uint16_t companyIdentifier) {
  static const std::vector<std::string> names = zkmtables::loadNameTable("CompanyNames");
  return companyIdentifier < names.size() ? names[companyIdentifier] : "Unknown";
}

std::string ZKMFormatName(uint8_t format) {
  static const std::vector<std::string> names = zkmtables::loadNameTable("FormatDescriptions");
  return format < names.size() ? names[format] : "Unknown";
}

}  // namespace vantaline::sdk
