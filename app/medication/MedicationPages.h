// registerMedicationPages: registers the classes the medication screen's storyboard scenes and
// nibs name (the pages, their cells and the screens they open).
#pragma once

namespace vantaline {

void registerMedicationPages();

}  // namespace vantaline
