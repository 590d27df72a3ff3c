/*
 * Locates the kit's resource bundle in the app, keeps it open in one process-wide slot and reads
 * localised texts through it. Each text lookup asks for the bundle again, so a moved bundle is
 * noticed at the next call.
 */
#include "interface/BundleUtils.h"

#include <filesystem>
#include <mutex>

#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/Reset.h"

namespace ritmova {

namespace {
// The kit bundle opened last and where it was found: opened again only when the main bundle's
// resources have moved, so its string tables are read once.
struct KitBundleSlot {
  std::mutex mutex;
  std::filesystem::path path;
  std::shared_ptr<platform::Bundle> bundle;
};

KitBundleSlot& kitBundleSlot() {
  // Created once and never freed, so the pointer captured by the reset callback stays valid until
  // the process ends.
  static KitBundleSlot* slot = [] {
    auto* created = new KitBundleSlot;
    platform::testing::registerReset("ritmova.BundleUtils", [created] {
      std::lock_guard lock(created->mutex);
      created->path.clear();
      created->bundle.reset();
    });
    return created;
  }();
  return *slot;
}
}  // namespace

std::shared_ptr<platform::Bundle> BundleUtils::kvq_ritmovakit_bundle() {
  const auto path = platform::Bundle::main().pathForResource("RitmovaKitAssets", "bundle");
  if (!path)
    return nullptr;
  KitBundleSlot& slot = kitBundleSlot();
  std::lock_guard lock(slot.mutex);
  // When opening yields no bundle the slot stays empty, and the next call tries again.
  if (!slot.bundle || slot.path != *path) {
    slot.bundle = platform::Bundle::open(*path);
    slot.path = *path;
  }
  // The caller shares ownership, so its bundle outlives a later replacement in the slot.
  return slot.bundle;
}

std::optional<std::string> BundleUtils::kvq_localizedStringForkey(const std::string& key,
                                                                  const std::string& cmmt) {
  (void)cmmt;
  auto bundle = kvq_ritmovakit_bundle();
  if (!bundle)
    return std::nullopt;
  return bundle->localizedString(key, std::string());
}

std::string BundleUtils::kvq_appVersion() {
  const platform::Value version =
      platform::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
  // Null when the version entry is not a text, hence the fallback below.
  const std::string* text = version.asString();
  return kvqFormat("%@ %@", {KVQManager::sharedInstance().appNameText(), text ? *text : "(null)"});
}

}  // namespace ritmova
