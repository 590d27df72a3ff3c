#include "reports/CareTeamTutorialModel.h"

#include "ui/Localization.h"

namespace vantaline {

CareTeamTutorialModel::CareTeamTutorialModel(const platform::Dictionary& dictionary) {
  const platform::Value key = dictionary.get("title");
  title = localized(key.isString() ? key.stringValue() : std::string());
  const platform::Value picture = dictionary.get("image");
  if (picture.isString())
    image = picture.stringValue();
}

}  // namespace vantaline
