/*
 * Fills a version label once its nib has loaded, with text taken from the main bundle's
 * information dictionary.
 */
#include "account/VersionCollectionViewCell.h"

#include "platform/foundation/Bundle.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

VersionCollectionViewCell::VersionCollectionViewCell() {
  declareOutlet("versionLabel", versionLabel);
}

void VersionCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  if (!versionLabel)
    return;
  // Clearing first means no text from the nib stays when a value is absent; with 2.1 and 345 the
  // text ends in "2.1 (345)".
  versionLabel->setText("");
  if (auto info = platform::Bundle::main().infoDictionary()) {
    const platform::Value version = (*info)["CFBundleShortVersionString"];
    const platform::Value build = (*info)["CFBundleVersion"];
    if (version.isString() && build.isString())
      versionLabel->setText(localized("version_label_text") + " " + version.stringValue() + " (" +
                            build.stringValue() + ")");
  }
  versionLabel->applyTheme(false);
}

}  // namespace vantaline
