/*
 * Connects the title row's two labels to the nib by their outlet names.
 */
#include "reports/RandomQuestionTitleCell.h"

#include "platform/ui/Label.h"

namespace vantaline {

RandomQuestionTitleCell::RandomQuestionTitleCell() {
  declareOutlet("questionLabel", questionLabel);
  declareOutlet("questionTitlelabel", questionTitlelabel);
}

}  // namespace vantaline
