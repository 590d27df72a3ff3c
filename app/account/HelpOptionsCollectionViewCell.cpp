/*
 * Passes the option to the shared tile code with the help picture folder and a localizing lookup.
 */
#include "account/HelpOptionsCollectionViewCell.h"

#include "ui/Localization.h"

namespace vantaline {

void HelpOptionsCollectionViewCell::configure(const platform::Value& option) {
  fill(option, RegionImageFolder::help, [](const std::string& name) { return localized(name); });
}

}  // namespace vantaline
