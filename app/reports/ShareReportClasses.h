// The report sharing screens and cells that storyboards and nibs name, registered by class name.
#pragma once

namespace vantaline {

void registerShareReportClasses();

}  // namespace vantaline
