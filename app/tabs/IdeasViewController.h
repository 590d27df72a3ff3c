// IdeasViewController: the side menu's ideas screen, where the user sends the maker a feature
// idea: a functional area picked from the bundle's idea options and a text of at most 10000
// characters (counted as the platform counts a text's length: UTF-16 units). A change that would
// make the text longer is refused whole. Submit is enabled only with an area chosen and a text
// that is not only spaces and tabs. Submitting offline shows the no-connection text and sends
// nothing; online it posts the idea, then shows the success pop-up, or the answer's error text
// with the form kept as it was. The pop-up's OK and Cancel both recompute the available tabs and
// put a new dashboard at the window's root. The picker's value report chooses an area only while
// none is chosen; its index report always does. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "insights/IdeasViewModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class IdeasViewController : public BaseViewController,
                            public CustomDropDownPickerViewDelegate,
                            public CustomAlertViewActionDelegate,
                            public platform::ui::TextViewDelegate {
 public:
  static constexpr const char* screenName = "FEATURE_IDEA_SCREEN";
  static constexpr int ideaCharactersLimit = 10000;
  static constexpr int successPopUpTag = 1003;

  std::shared_ptr<platform::ui::Label> screenTitle;
  std::shared_ptr<platform::ui::Label> screenDescription;
  std::shared_ptr<platform::ui::Button> submitButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::TextView> ideaTextView;
  std::shared_ptr<platform::ui::Button> ideaAreasDropDownButton;
  // The drop-down's arrow at the trailing end of its box.
  std::shared_ptr<platform::ui::ImageView> ideaAreasArrow;
  std::shared_ptr<platform::ui::Label> ideaTextViewPlaceholderLabel;
  std::shared_ptr<platform::ui::Label> textLimitLabel;
  std::shared_ptr<platform::ui::Label> ideaDisclaimerLabel;
  // The position of the chosen area in the view model's lists; none until one is chosen.
  std::optional<int> ideaIndex;
  IdeasViewModel ideasViewModel;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void setUpView();
  void showPlaceholder();
  void showIdeaAreaPicker();
  // An index outside the lists is ignored.
  void selectIdeaArea(int index);
  void updateSubmitButton();
  void endTextEditing();
  void submitIdea();
  void handleSubmitResponse(const platform::Dictionary& response);
  void showSuccessPopUp();
  void returnToDashboard();

  // "0/10,000": the text's length and the limit, with the locale's grouping.
  static std::string counterText(size_t length);
  // The length of a UTF-8 text in UTF-16 units.
  static size_t textLength(const std::string& text);

  // The area picker.
  void changedPickerIndexWithIndex(int index) override;
  void pickerView(CustomDropDownPickerView& picker,
                  const std::string& didChangeValue,
                  int pickerType) override;
  // The success pop-up's OK.
  void positiveButtonActionInView(CustomAlertView& view) override;
  // The idea's text.
  bool shouldChangeTextIn(platform::ui::TextView& textView,
                          platform::ui::TextRange range,
                          const std::string& replacement) override;
  void textViewDidBeginEditing(platform::ui::TextView& textView) override;
  void textViewDidChange(platform::ui::TextView& textView) override;

 private:
  void buildViews();
};

}  // namespace vantaline
