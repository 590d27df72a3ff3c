/*
 * Forgets the history view choices by walking the bundled option table and deleting two user
 * defaults per usable entry.
 */
#include "region/ViewManager.h"

#include "dashboard/VitalsFeatureManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void ViewManager::clearHistoryViewChoices() {
  auto path =
      platform::Bundle::main().pathForResource(VitalsFeatureManager::historyOptionPlist, "plist");
  if (!path)
    return;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return;
  auto defaults = platform::UserDefaults::standard();
  for (const platform::Value& entry : *table->asArray()) {
    // The entry's text begins both default names, so "bp" removes "bpHistoryViewTypeList"; an
    // entry without a text is skipped and the others are still handled.
    const std::string* kind = entry[VitalsFeatureManager::KEY_HISTORY_KEY].asString();
    if (!kind)
      continue;
    defaults->removeObjectForKey(*kind + "HistoryViewTypeList");
    defaults->removeObjectForKey(*kind + "HistorySelectedGraphChoice");
  }
}

}  // namespace vantaline
