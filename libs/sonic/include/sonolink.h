// sonolink: the library that receives thermometer readings sent as sound. This header is what an
// application includes: the receiver, its listeners and constants, the reading records and the
// library's version pair.
#pragma once

#include "sonolink/SCThermometerData.h"
#include "sonolink/SCThermometerListener.h"
#include "sonolink/SCThermometerReceiver.h"
#include "sonolink/SCVitalData.h"

// The library's version, as a number and as the framework's version text.
inline constexpr double sonolinkVersionNumber = 1.0;
inline constexpr const char* sonolinkVersionString = "@(#)PROGRAM:sonolink  PROJECT:sonolink-1\n";
