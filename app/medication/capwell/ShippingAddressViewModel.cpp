#include "medication/capwell/ShippingAddressViewModel.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline {

ShippingAddressViewModel::ShippingAddressViewModel() {
  loadStates();
}

void ShippingAddressViewModel::loadStates() {
  availabeStates.clear();
  auto path = platform::Bundle::main().pathForResource("USState", "plist");
  if (!path)
    return;
  auto read = platform::PropertyList::parseFile(*path);
  if (!read || !read->asArray())
    return;
  std::vector<platform::Dictionary> states;
  for (const platform::Value& entry : *read->asArray()) {
    const platform::Dictionary* state = entry.asDictionary();
    if (!state)
      return;
    states.push_back(*state);
  }
  availabeStates = std::move(states);
}

}  // namespace vantaline
