// isConsentPlatformActive: whether the consent-management platform owns the user's consents: the
// selected region has it enabled, the signed-in user's stored profile is one of its users and the
// server's "onetrustenabled" default is on. False without region settings or profile.
#pragma once

namespace vantaline {

bool isConsentPlatformActive();

}  // namespace vantaline
