// The kit's ECG value-type package in one include: enumerations and their texts, sample units,
// signals and rounding.
#pragma once

#include "ECGEnums.h"
#include "ECGSignalDynamicBase.h"
#include "Rounding.h"
#include "Units.h"
