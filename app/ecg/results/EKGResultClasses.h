// The classes the result scenes and nibs name: the result screens' views, the findings screen
// and its cell, and the option editor.
#pragma once

namespace vantaline {

void registerEKGResultClasses();

}  // namespace vantaline
