// The classes the option editor's scene and nibs name: the chip cell and the chip list (a
// vertical flow of chips 10 points apart, rows touching: the chips carry their own margins).
#pragma once

namespace vantaline {

void registerEKGSymptomsClasses();

}  // namespace vantaline
