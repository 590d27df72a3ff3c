// The kit's ECG value-type package in one include: enumerations and their texts, sample units,
// signals, rounding, beat series, intervals, and the Fourier routines with the resampler.
#pragma once

#include "BeatSeries.h"
#include "ECGEnums.h"
#include "ECGSignalDynamicBase.h"
#include "FFT.h"
#include "Interval.h"
#include "Rounding.h"
#include "Units.h"
