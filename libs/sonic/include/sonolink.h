// sonolink: the library that receives thermometer readings sent as sound. This header is what an
// application includes; it names the library's version.
#pragma once

// The library's version, as a number and as text.
inline constexpr double sonolinkVersionNumber = 1.0;
inline constexpr const char* sonolinkVersionString = "1.0.0";
