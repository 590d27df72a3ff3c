// Definition selection, command building and reading of the device settings as the session needs
// them until the dedicated units of the session folder take over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/ErrorInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTJlpDevice;
class ZKMJLCommand;

namespace jlpshim {

// The definition as given, or none when it is not a dictionary.
std::optional<platform::Dictionary> getFullDeviceDefinition(const platform::Value& definition);
// The model section with "true"/"false" as booleans and decimal texts as numbers.
std::optional<platform::Dictionary> selectModelSection(const platform::Value& definition);
std::optional<platform::Dictionary> selectMemoryMapSection(const platform::Value& definition);
std::optional<platform::Dictionary> convertZkmParameterSection(const platform::Value& definition);
// The last path component; "ABC-1234-01" gives "ABC-1234".
std::string getDeviceNameWithFilePath(std::string_view folderPath);

std::shared_ptr<ZKMJLCommand> createAccessStartCommand(const MBRTJlpDevice& session);
std::shared_ptr<ZKMJLCommand> createAccessEndCommand(const MBRTJlpDevice& session, bool success);
std::shared_ptr<ZKMJLCommand> createSingleAccessReadCommand(const MBRTJlpDevice& session,
                                                            uint32_t address,
                                                            int64_t size);

}  // namespace jlpshim
}  // namespace velmo
