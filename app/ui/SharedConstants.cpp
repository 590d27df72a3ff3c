#include "ui/SharedConstants.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

namespace vantaline {

namespace sharedconstants {
constexpr int kPasswordMinimum = 8;
constexpr int kPasswordMaximum = 20;
constexpr int kPassphraseMinimum = 12;
constexpr int kPassphraseMaximum = 128;
// The 32 printable ASCII punctuation characters as the body of a character class.
constexpr const char* kPunctuation = "'()+,-./:;<=>^\\[\\\\\\]_`{}|~@$!%*?&#\"";
}  // namespace sharedconstants

const std::string& passwordRulePattern() {
  using namespace sharedconstants;
  static const std::string pattern = std::string("^(?=.*[a-z])(?=.*[A-Z])(?=.*\\d)(?=.*[") +
                                     kPunctuation + "])[A-Za-z\\d" + kPunctuation + "]{" +
                                     std::to_string(kPasswordMinimum) + "," +
                                     std::to_string(kPasswordMaximum) + "}";
  return pattern;
}

const std::string& passwordPunctuationClass() {
  static const std::string punctuation = sharedconstants::kPunctuation;
  return punctuation;
}

const std::string& passphraseRulePattern() {
  using namespace sharedconstants;
  static const std::string pattern =
      "^.{" + std::to_string(kPassphraseMinimum) + "," + std::to_string(kPassphraseMaximum) + "}$";
  return pattern;
}

std::string rawValue(AppRootCode code) {
  switch (code) {
    case AppRootCode::QP:
      return "QP";
    case AppRootCode::XQ:
      return "XQ";
    case AppRootCode::TDM:
      return "TDM";
    case AppRootCode::ZQ:
      return "ZQ";
    case AppRootCode::TD:
      return "TD";
  }
  return "";
}

std::optional<AppRootCode> appRootCode(const std::string& rawValue) {
  for (AppRootCode code :
       {AppRootCode::QP, AppRootCode::XQ, AppRootCode::TDM, AppRootCode::ZQ, AppRootCode::TD})
    if (vantaline::rawValue(code) == rawValue)
      return code;
  return std::nullopt;
}

std::shared_ptr<platform::ui::ViewController> topMostViewController(
    const std::shared_ptr<platform::ui::ViewController>& viewController) {
  std::shared_ptr<platform::ui::ViewController> current = viewController;
  while (current) {
    if (auto presented = current->presentedViewController()) {
      current = presented;
      continue;
    }
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(current)) {
      auto visible = navigation->visibleViewController();
      if (!visible || visible == current)
        return current;
      current = visible;
      continue;
    }
    if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(current)) {
      auto selected = tabs->selectedViewController();
      if (!selected || selected == current)
        return current;
      current = selected;
      continue;
    }
    return current;
  }
  return current;
}

std::shared_ptr<platform::ui::ViewController> previousViewController(
    const platform::ui::ViewController& viewController) {
  auto* navigation = viewController.navigationController();
  if (!navigation)
    return nullptr;
  const auto& stack = navigation->viewControllers();
  if (stack.size() < 2)
    return nullptr;
  return stack[stack.size() - 2];
}

}  // namespace vantaline
