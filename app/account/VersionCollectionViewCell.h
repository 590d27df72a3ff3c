// VersionCollectionViewCell: shows the app's version and build number ("version_label_text", a
// blank, the short version and the build in brackets); an empty label when the information
// dictionary lacks either text.
#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace vantaline {

class DayBlueNightGreyLabel;

class VersionCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  VersionCollectionViewCell();

  std::shared_ptr<DayBlueNightGreyLabel> versionLabel;

  void awakeFromNib() override;
};

}  // namespace vantaline
