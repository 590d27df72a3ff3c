#include "account/ProfileScreens.h"

#include "account/DeleteAccountSuccessViewController.h"
#include "account/EventsViewController.h"
#include "account/MedicalConditionsViewController.h"
#include "account/ProfileViewController.h"
#include "devices/mydevices/MyDevicesScenes.h"
#include "ecg/settings/EKGSettingViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "settings/AppSettingsTableCell.h"

namespace vantaline {

void registerProfileScreens() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<ProfileViewController>("ProfileViewController");
  registry.add(
      "ProfileOptionsGridView", typeid(platform::ui::CollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(
                platform::ui::Rect(), std::make_shared<platform::ui::CollectionViewFlowLayout>()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
  registry.registerClass<DeleteAccountSuccessViewController>("DeleteAccountSuccessViewController");
  registry.registerClass<GoalsViewController>("GoalsViewController");
  registry.registerClass<MedicalConditionsViewController>("MedicalConditionsViewController");
  registerEKGSettingsClasses();
  registry.registerClass<TDGlobalMigrateDataViewController>("TDGlobalMigrateDataViewController");
  registry.registerClass<AppAndWatchSettingsViewController>("AppAndWatchSettingsViewController");
  registerAppTrackingCells();
  registerAppSettingsTableCell();
  registry.registerClass<EventsViewController>("EventsViewController");
  // The my-devices screen and the screens it opens.
  registerMyDevicesScreens();
  // The questionnaire's answer cells, which the report screens reached from the profile load.
  registerQuestionnaireAnswerCells();
}

}  // namespace vantaline
