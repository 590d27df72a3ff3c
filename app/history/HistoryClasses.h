// The history parts that storyboards and nibs name, registered by class name.
#pragma once

namespace vantaline {

void registerHistoryClasses();

}  // namespace vantaline
