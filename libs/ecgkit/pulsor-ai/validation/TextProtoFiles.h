// Validation files: one protobuf message in text form per file. Writing reports an output that
// cannot be opened or written with an ERROR line and false; reading answers what went wrong,
// naming the file.
#pragma once

#include <optional>
#include <string>

namespace google::protobuf {
class Message;
}

namespace ritmova::zq {

enum class TextProtoWrite { Replace, Append };

bool writeTextProto(const std::string& path,
                    const google::protobuf::Message& message,
                    TextProtoWrite mode);
// nullopt when the file was read and parsed into message; else the reason.
std::optional<std::string> readTextProto(const std::string& path,
                                         google::protobuf::Message* message);

}  // namespace ritmova::zq
