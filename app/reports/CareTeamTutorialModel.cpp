/*
 * Loads the tutorial's pages from a bundled property list once, at construction, and takes them
 * all or none: a single entry that is not a dictionary leaves the list empty.
 */
#include "reports/CareTeamTutorialModel.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Localization.h"

namespace vantaline {

CareTeamTutorialModel::CareTeamTutorialModel(const platform::Dictionary& dictionary) {
  const platform::Value key = dictionary.get("title");
  title = localized(key.isString() ? key.stringValue() : std::string());
  const platform::Value picture = dictionary.get("image");
  if (picture.isString())
    image = picture.stringValue();
}

CareTeamTutorialViewModel::CareTeamTutorialViewModel() {
  auto path = platform::Bundle::main().pathForResource("CareTeamTutorialScreen", "plist");
  if (!path)
    return;
  auto parsed = platform::PropertyList::parseFile(*path);
  const platform::Array* pages = parsed ? parsed->asArray() : nullptr;
  // An empty array passes this test too and simply yields no pages.
  if (!pages || !std::all_of(pages->begin(), pages->end(),
                             [](const platform::Value& page) { return page.isDictionary(); }))
    return;
  // The check above has made sure that every entry is a dictionary, which the dereference of
  // asDictionary() depends on.
  for (const auto& page : *pages)
    screenListData.emplace_back(*page.asDictionary());
}

}  // namespace vantaline
