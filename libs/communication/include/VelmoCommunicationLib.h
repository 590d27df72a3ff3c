// VelmoCommunicationLib: everything an application uses of the library, in one header. The
// library's entry is MBRTManager; each device found or retrieved is a session object behind
// MBRTDevice; results are ErrorInfo codes; the rest are the keys, values and callback protocols
// those calls take and give. Nothing else of the library is part of its interface.
#pragma once

#include "api/ErrorInfo.h"
#include "api/From7.h"
#include "api/MBRTBluetoothState.h"
#include "api/MBRTCommunicationLibrary.h"
#include "api/MBRTConnectionMode.h"
#include "api/MBRTConnectionState.h"
#include "api/MBRTDevice.h"
#include "api/MBRTDeviceCategory.h"
#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTManagerCallback.h"
#include "api/MBRTMigration.h"
#include "api/MBRTNotificationSetting.h"
#include "api/MBRTResume.h"
#include "api/MBRTScanCallback.h"
#include "api/MBRTScanMode.h"
#include "api/MBRTSettingKeys.h"
#include "manager/MBRTManager.h"
#include "manager/MBRTScanCallbackWrapper.h"
