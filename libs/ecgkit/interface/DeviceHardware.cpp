/*
 * Builds the phone-model text in steps: the hardware identifier is read from the platform,
 * translated to a model name and joined with the system's name and version. Simulators leave this
 * path early and take their name from the screen profile instead. The only state is a constant
 * name table, so the translation can also be used alone with any identifier.
 */
#include "interface/DeviceHardware.h"

#include <string_view>
#include <unordered_map>

#include "platform/app/Device.h"
#include "platform/ui/Screen.h"

namespace ritmova {

std::string DeviceHardware::modelNameForIdentifier(const std::string& identifier) {
  // Built at the first call and kept for the whole run. Keys and names are views that own no
  // characters, so entries must be string literals or other text that lives as long as the table.
  // A key must appear once, since the map keeps a single entry for it. Names may repeat:
  // "iPhone9,1" and "iPhone9,3" both give "iPhone 7", so a name does not lead back to one
  // identifier.
  static const std::unordered_map<std::string_view, std::string_view> kModelNames = {
      {"iPhone1,1", "iPhone 1G"},
      {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},
      {"iPhone3,1", "iPhone 4 (GSM)"},
      {"iPhone3,3", "iPhone 4 (CDMA)"},
      {"iPhone4,1", "iPhone 4S"},
      {"iPhone5,1", "iPhone 5 (GSM)"},
      {"iPhone5,2", "iPhone 5 (CDMA)"},
      {"iPhone5,3", "iPhone 5c"},
      {"iPhone5,4", "iPhone 5c"},
      {"iPhone6,1", "iPhone 5s"},
      {"iPhone6,2", "iPhone 5s"},
      {"iPhone7,1", "iPhone 6 Plus"},
      {"iPhone7,2", "iPhone 6"},
      {"iPhone8,1", "iPhone 6s"},
      {"iPhone8,2", "iPhone 6s Plus"},
      {"iPhone8,4", "iPhone SE"},
      {"iPhone9,1", "iPhone 7"},
      {"iPhone9,3", "iPhone 7"},
      {"iPhone9,2", "iPhone 7 Plus"},
      {"iPhone9,4", "iPhone 7 Plus"},
      {"iPhone10,1", "iPhone 8"},
      {"iPhone10,4", "iPhone 8"},
      {"iPhone10,2", "iPhone 8 Plus"},
      {"iPhone10,5", "iPhone 8 Plus"},
      {"iPhone10,3", "iPhone X"},
      {"iPhone10,6", "iPhone X"},
      {"iPhone11,2", "iPhone XS"},
      {"iPhone11,4", "iPhone XS Max China"},
      {"iPhone11,6", "iPhone XS Max"},
      {"iPhone11,8", "iPhone XR"},
      {"iPod1,1", "iPod Touch 1G"},
      {"iPod2,1", "iPod Touch 2G"},
      {"iPod3,1", "iPod Touch 3G"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPod5,1", "iPod Touch 5G"},
      {"iPod7,1", "iPod Touch 6G"},
      {"iPad1,1", "iPad"},
      {"iPad2,1", "iPad 2 (WiFi)"},
      {"iPad2,4", "iPad 2 (WiFi)"},
      {"iPad2,2", "iPad 2 (GSM)"},
      {"iPad2,3", "iPad 2 (CDMA)"},
      {"iPad2,5", "iPad Mini (WiFi)"},
      {"iPad2,6", "iPad Mini (GSM)"},
      {"iPad2,7", "iPad Mini (CDMA)"},
      {"iPad3,1", "iPad 3 (WiFi)"},
      {"iPad3,2", "iPad 3 (CDMA)"},
      {"iPad3,3", "iPad 3 (GSM)"},
      {"iPad3,4", "iPad 4 (WiFi)"},
      {"iPad3,5", "iPad 4 (GSM)"},
      {"iPad3,6", "iPad 4 (CDMA)"},
      {"iPad4,1", "iPad Air (WiFi)"},
      {"iPad4,2", "iPad Air (GSM)"},
      {"iPad4,3", "iPad Air (CDMA)"},
      {"iPad4,4", "iPad Mini Retina (WiFi)"},
      {"iPad4,5", "iPad Mini Retina (Cellular)"},
      {"iPad4,6", "iPad Mini Retina (Cellular)"},
      {"iPad4,7", "iPad Mini 3 (WiFi)"},
      {"iPad4,8", "iPad Mini 3 (Cellular)"},
      {"iPad4,9", "iPad Mini 3 (Cellular)"},
      {"iPad5,1", "iPad Mini 4 (WiFi)"},
      {"iPad5,2", "iPad Mini 4 (Cellular)"},
      {"iPad5,3", "iPad Air 2 (WiFi)"},
      {"iPad5,4", "iPad Air 2 (Cellular)"},
      {"iPad6,3", "iPad Pro 9.7-inch (WiFi)"},
      {"iPad6,4", "iPad Pro 9.7-inch (Cellular)"},
      {"iPad6,7", "iPad Pro 12.9-inch (WiFi)"},
      {"iPad6,8", "iPad Pro 12.9-inch (Cellular)"},
      {"iPad6,11", "iPad 5 (WiFi)"},
      {"iPad6,12", "iPad 5 (Cellular)"},
      {"iPad7,1", "iPad Pro 2 12.9-inch (WiFi)"},
      {"iPad7,2", "iPad Pro 2 12.9-inch (Cellular)"},
      {"iPad7,3", "iPad Pro 2 10.5-inch (WiFi)"},
      {"iPad7,4", "iPad Pro 2 10.5-inch (Cellular)"},
      {"iPad7,5", "iPad 6 (WiFi)"},
      {"iPad7,6", "iPad 6 (Cellular)"},
      {"iPad8,1", "iPad Pro 11-inch (WiFi) 4GB RAM"},
      {"iPad8,2", "iPad Pro 11-inch (WiFi) 6GB RAM"},
      {"iPad8,3", "iPad Pro 11-inch (Cellular) 4GB RAM"},
      {"iPad8,4", "iPad Pro 11-inch (Cellular) 6GB RAM"},
      {"iPad8,5", "iPad Pro 3 12.9-inch (WiFi) 4GB RAM"},
      {"iPad8,6", "iPad Pro 3 12.9-inch (WiFi) 6GB RAM"},
      {"iPad8,7", "iPad Pro 3 12.9-inch (Cellular) 4GB RAM"},
      {"iPad8,8", "iPad Pro 3 12.9-inch (Cellular) 6GB RAM"},
  };
  // The match is exact, comma included: "iPhone11,8" finds "iPhone XR", while "iPhone12,1" has no
  // entry and comes back as it is, which keeps a newer model recognisable in the text.
  const auto found = kModelNames.find(identifier);
  // The explicit std::string gives both branches one type and copies the name out of the table.
  return found == kModelNames.end() ? identifier : std::string(found->second);
}

std::string DeviceHardware::platformIdentifier() {
  return platform::Device::machineIdentifier();
}

std::string DeviceHardware::platformString() {
  const std::string identifier = platformIdentifier();
  // These two identifiers name a processor, not a model, and the table has no entry for them;
  // without this branch the text would read "x86_64".
  if (identifier == "i386" || identifier == "x86_64")
    return platform::ui::Screen::main().profile().model;
  return modelNameForIdentifier(identifier);
}

std::string DeviceHardware::phoneModel() {
  // Only the model is set off by a separator; system name and version are joined without a blank.
  // "iPhone10,6" on a system named "iOS" with version "16.0" gives "iPhone X : iOS16.0".
  return platformString() + " : " + platform::Device::systemName() +
         platform::Device::systemVersion();
}

}  // namespace ritmova
