// The states of a device session (ZKMDevice), one class each, as the session arranges them in its
// tree: the roots InactiveState and ActiveState; the discovery states and AttributesDiscoveredState
// below ActiveState; feature verification, value reading and notification states below
// AttributesDiscoveredState; the user, database and record access states below
// NotificationEnabledState. A state that has no behaviour of its own here handles no event, so a
// session's start is dropped in InactiveState.
#pragma once

#include "devices/sdk/ZKMState.h"

namespace vantaline::sdk {

class InactiveState : public ZKMState {};
class ActiveState : public ZKMState {};
class ServicesDiscoveringState : public ZKMState {};
class IncludedServicesDiscoveringState : public ZKMState {};
class CharacteristicsDiscoveringState : public ZKMState {};
class DescriptorsDiscoveringState : public ZKMState {};
class AttributesDiscoveredState : public ZKMState {};
class DeviceFeatureVerifyingState : public ZKMState {};
class DescriptorValuesReadingState : public ZKMState {};
class CharacteristicValuesReadingState : public ZKMState {};
class NotificationEnablingState : public ZKMState {};
class NotificationEnabledState : public ZKMState {};
class UserRegisteringState : public ZKMState {};
class UserAuthenticatingState : public ZKMState {};
class UserDataDeletingState : public ZKMState {};
class DatabaseChangeIncrementNotificationWaitingState : public ZKMState {};
class UserDataReadingState : public ZKMState {};
class UserDataWritingState : public ZKMState {};
class MeasurementRecordAccessControllingState : public ZKMState {};
class PlxMeasurementRecordAccessControllingState : public ZKMState {};

}  // namespace vantaline::sdk
