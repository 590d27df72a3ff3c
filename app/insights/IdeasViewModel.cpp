/*
 * Reads a bundled JSON list into two parallel arrays of feature codes and titles.
 */
#include "insights/IdeasViewModel.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "ui/Localization.h"

namespace vantaline {

void IdeasViewModel::loadIdeaOptions() {
  auto path = platform::Bundle::main().pathForResource("IdeasOptions", "json");
  if (!path)
    return;
  auto bytes = platform::files::readFile(*path);
  if (!bytes)
    return;
  auto json = platform::Json::parse(bytes->toString());
  const platform::Array* entries = json ? json->asArray() : nullptr;
  if (!entries)
    return;
  // All entries are checked before the first is added, so a bad last entry cannot leave half a
  // list behind, and the dereference below never meets null.
  for (const platform::Value& entry : *entries)
    if (!entry.asDictionary())
      return;
  for (const platform::Value& entry : *entries) {
    const platform::Dictionary& option = *entry.asDictionary();
    const std::string* code = option.get("featureCode").asString();
    const std::string* title = option.get("title").asString();
    if (!code || !title)
      continue;
    // Both arrays grow together, which keeps their indexes matched.
    itemOptions.push_back({{*code, localized(*title)}});
    itemCodes.push_back(*code);
  }
}

}  // namespace vantaline
