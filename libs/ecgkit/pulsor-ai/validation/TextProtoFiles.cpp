/*
 * Moves protobuf text through file descriptors wrapped in protobuf streams; each function closes
 * the descriptor it opened.
 */
#include "pulsor-ai/validation/TextProtoFiles.h"

#include <fcntl.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>
#include <google/protobuf/text_format.h>
#include <unistd.h>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

bool writeTextProto(const std::string& path,
                    const google::protobuf::Message& message,
                    TextProtoWrite mode) {
  // Replace empties the file at opening, so a write that fails later does not bring the old
  // contents back.
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (mode == TextProtoWrite::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (global_log_level <= ERROR)
      Log(ERROR).stream() << "Could not open " << path << " for writing.";
    return false;
  }
  bool written = false;
  {
    // The inner scope destroys the stream, which may still flush, before the descriptor is closed.
    google::protobuf::io::FileOutputStream stream(fd);
    written = google::protobuf::TextFormat::Print(message, &stream);
    // Flush() stands first so that it runs even when printing failed.
    written = stream.Flush() && written;
  }
  // close() can report a delayed write error, and standing first it also runs after a failure.
  written = ::close(fd) == 0 && written;
  if (!written && global_log_level <= ERROR)
    Log(ERROR).stream() << "Could not write " << path << ".";
  return written;
}

std::optional<std::string> readTextProto(const std::string& path,
                                         google::protobuf::Message* message) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "Could not open " + path + ".";
  bool parsed = false;
  {
    google::protobuf::io::FileInputStream stream(fd);
    parsed = google::protobuf::TextFormat::Parse(&stream, message);
  }
  ::close(fd);
  if (!parsed)
    return "Could not parse " + path + ".";
  return std::nullopt;
}

}  // namespace ritmova::zq
