// StartUp: what every start of the application does before its screens: the command line, and a
// summary of the platform it set up (sandbox folders, resources) after the main run loop served
// its first item.
#pragma once

#include <cstdio>

#include "platform/foundation/Log.h"

namespace vantaline {

// The exit status the arguments ask for before anything starts, or -1 to run. The program takes
// --help (-h), which prints the usage and exits 0, and --verbose (-v), which puts every line of
// the log on the console as well; without it the console shows only the log lines from
// `consoleLevel` up (the log files get every line). Any other argument is an error: a message and
// the usage on stderr, and exit status 2.
int startUpArguments(const char* program,
                     int argc,
                     char** argv,
                     platform::LogLevel consoleLevel = platform::LogLevel::Warning);

// Prints the version, the sandbox folders and the resource folder, then starts the main run loop,
// lets it serve one item and stops it.
void printStartUpSummary(std::FILE* out);

}  // namespace vantaline
