// KVQLocalizedString: every fixed text of the kit, one class method per text. Each looks its
// English key up in the kit bundle on every call (BundleUtils::kvq_localizedStringForkey), so a
// key missing from the tables reads as its English wording; without a kit bundle every text is
// empty. The formats of KVQ_LOCALIZED_FORMATS come back filled with the app's name or the
// six-lead device's name from the kit's UI configuration ("(null)" before set-up); every other
// text comes back as looked up, placeholders and all, for the caller to fill with kvqFormat.
#pragma once

#include <string>

#include "KVQLocalizedStringKeys.h"

namespace ritmova {

class KVQLocalizedString {
 public:
#define KVQ_DECLARE_LOCALIZED_TEXT(method, key) static std::string method();
  KVQ_LOCALIZED_TEXTS(KVQ_DECLARE_LOCALIZED_TEXT)
  KVQ_LOCALIZED_FORMATS(KVQ_DECLARE_LOCALIZED_TEXT)
#undef KVQ_DECLARE_LOCALIZED_TEXT
};

}  // namespace ritmova
