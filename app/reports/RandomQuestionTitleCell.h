// RandomQuestionTitleCell: the title row of a question on the follow-up questionnaire, laid out in
// the nib of its name. The screen that shows it sets the question's text and the backgrounds; the
// cell has no behaviour of its own.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class RandomQuestionTitleCell : public platform::ui::TableViewCell {
 public:
  RandomQuestionTitleCell();
  std::shared_ptr<platform::ui::Label> questionLabel;
  std::shared_ptr<platform::ui::Label> questionTitlelabel;
};

}  // namespace vantaline
