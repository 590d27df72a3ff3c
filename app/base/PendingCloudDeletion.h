// The deletion of a user's cloud data that could not be carried out when he chose not to keep
// his data in the cloud, left for a later try. The wait belongs to the users who asked for it: the
// flag "isDeleteCloudDataAPICallRequired" says that one waits, and
// "isDeleteCloudDataAPICallRequiredFor" lists the lower-cased addresses of those users, so that
// another user signed in on the same phone never has his own cloud data deleted. A flag stored
// without the list (by an earlier version) counts as the signed-in user's.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "base/CurrentUserEmail.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline::pendingclouddeletion {

inline constexpr const char* kPendingKey = "isDeleteCloudDataAPICallRequired";
inline constexpr const char* kOwnersKey = "isDeleteCloudDataAPICallRequiredFor";

inline std::string signedInOwner() {
  std::string address = storedUserEmail();
  std::transform(address.begin(), address.end(), address.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return address;
}

// Whether a deletion waits for the signed-in user.
inline bool isPendingForSignedInUser() {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->boolForKey(kPendingKey))
    return false;
  auto owners = defaults->arrayForKey(kOwnersKey);
  if (!owners)
    return true;
  const std::string owner = signedInOwner();
  return std::any_of(owners->begin(), owners->end(), [&](const platform::Value& entry) {
    const std::string* text = entry.asString();
    return text && *text == owner;
  });
}

// Records that the signed-in user's deletion still waits (or no longer does), keeping the waits
// of the other users; synchronises the defaults.
inline void record(bool pending) {
  auto defaults = platform::UserDefaults::standard();
  const std::string owner = signedInOwner();
  platform::Array kept;
  if (auto owners = defaults->arrayForKey(kOwnersKey))
    for (const platform::Value& entry : *owners)
      if (const std::string* text = entry.asString(); text && *text != owner)
        kept.push_back(entry);
  if (pending)
    kept.push_back(platform::Value(owner));
  defaults->setObject(platform::Value(kept), kOwnersKey);
  defaults->setBool(!kept.empty(), kPendingKey);
  defaults->synchronize();
}

}  // namespace vantaline::pendingclouddeletion
