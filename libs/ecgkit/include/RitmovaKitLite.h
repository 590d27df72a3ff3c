// RitmovaKitLite: what an application uses of the ECG kit, in one header.
#pragma once

#include "../recording/ECGFrame.h"
