/*
 * Hands the base screen the name of the bundled table that supplies its rows.
 */
#include "vitals/bloodpressure/education/UnderstandAHABPReadingsViewController.h"

namespace vantaline {

UnderstandAHABPReadingsViewController::UnderstandAHABPReadingsViewController()
    : UnderstandGuidelineReadingsViewController("UnderstandAHABPReadings") {}

}  // namespace vantaline
