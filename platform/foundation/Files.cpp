#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/testing/Reset.h"

namespace platform {

namespace {

std::mutex rootMutex;
fs::path& rootPath() {
  static auto* p = new fs::path();
  return *p;
}

Error errnoError(int err, const fs::path& path) {
  return Error::withDescription(FileErrorDomain, err,
                                std::string(std::strerror(err)) + ": " + path.string());
}

Error fsError(const std::error_code& ec, const fs::path& path) {
  return Error::withDescription(FileErrorDomain, ec.value(), ec.message() + ": " + path.string());
}

fs::path defaultRoot() {
  if (const char* env = std::getenv("VANTALINE_HOME"); env && *env)
    return env;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local/share/vantaline";
}

void createStandardFolders(const fs::path& root) {
  std::error_code ec;
  for (const char* sub : {"Documents", "Library", "Library/Caches", "tmp"})
    fs::create_directories(root / sub, ec);
}

}  // namespace

fs::path Sandbox::root() {
  std::lock_guard lock(rootMutex);
  if (rootPath().empty()) {
    rootPath() = defaultRoot();
    createStandardFolders(rootPath());
  }
  return rootPath();
}

void Sandbox::setRoot(const fs::path& root) {
  std::lock_guard lock(rootMutex);
  rootPath() = root;
  createStandardFolders(root);
}

fs::path Sandbox::documents() {
  return root() / "Documents";
}
fs::path Sandbox::library() {
  return root() / "Library";
}
fs::path Sandbox::caches() {
  return root() / "Library" / "Caches";
}
fs::path Sandbox::tmp() {
  return root() / "tmp";
}

namespace files {

std::optional<FileStamp> stamp(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
                   int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + int64_t(st.st_mtim.tv_nsec)};
}

bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool isDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

Result<Data> readFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(errnoError(errno, path));
  Data out;
  std::vector<uint8_t>& bytes = out.vector();
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      return fail(errnoError(err, path));
    }
    if (n == 0)
      break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

Result<std::string> readText(const fs::path& path) {
  auto data = readFile(path);
  if (!data)
    return fail(data.error());
  return data->toString();
}

Result<void> writeFileAtomically(const fs::path& path, const Data& data) {
  std::error_code ec;
  if (path.has_parent_path())
    fs::create_directories(path.parent_path(), ec);
  static std::atomic<uint64_t> counter{0};
  fs::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return fail(errnoError(errno, temporary));
  size_t written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.bytes() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      int err = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return fail(errnoError(err, temporary));
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    return fail(errnoError(err, temporary));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    return fail(errnoError(err, path));
  }
  return {};
}

Result<void> writeTextAtomically(const fs::path& path, std::string_view text) {
  return writeFileAtomically(path, Data::fromString(text));
}

Result<void> createDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec)
    return fail(fsError(ec, path));
  return {};
}

Result<void> remove(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec)
    return fail(fsError(ec, path));
  return {};
}

Result<std::vector<fs::path>> listRecursive(const fs::path& path) {
  std::error_code ec;
  std::vector<fs::path> out;
  fs::recursive_directory_iterator it(path, ec), end;
  if (ec)
    return fail(fsError(ec, path));
  for (; it != end; it.increment(ec)) {
    if (ec)
      return fail(fsError(ec, path));
    out.push_back(fs::relative(it->path(), path, ec));
  }
  std::sort(out.begin(), out.end());
  return out;
}

Result<std::vector<std::string>> list(const fs::path& path) {
  std::error_code ec;
  std::vector<std::string> out;
  fs::directory_iterator it(path, ec), end;
  if (ec)
    return fail(fsError(ec, path));
  for (; it != end; it.increment(ec)) {
    if (ec)
      return fail(fsError(ec, path));
    out.push_back(it->path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
std::mutex attributesOverrideLock;
std::optional<FileSystemAttributes>& attributesOverride() {
  static auto* stored = [] {
    auto* made = new std::optional<FileSystemAttributes>();
    testing::registerReset("platform.files.fileSystemAttributes", [] {
      std::lock_guard guard(attributesOverrideLock);
      attributesOverride().reset();
    });
    return made;
  }();
  return *stored;
}
}  // namespace

void setFileSystemAttributesOverride(std::optional<FileSystemAttributes> attributes) {
  auto& stored = attributesOverride();
  std::lock_guard guard(attributesOverrideLock);
  stored = attributes;
}

Result<FileSystemAttributes> fileSystemAttributes(const fs::path& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0)
    return fail(errnoError(errno, path));
  {
    auto& stored = attributesOverride();
    std::lock_guard guard(attributesOverrideLock);
    if (stored)
      return *stored;
  }
  FileSystemAttributes attributes;
  attributes.systemSize = uint64_t(info.f_blocks) * uint64_t(info.f_frsize);
  attributes.systemFreeSize = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
  return attributes;
}

fs::path makeTemporaryDirectory(const std::string& prefix) {
  fs::path pattern = fs::temp_directory_path() / (prefix + "-XXXXXX");
  std::string buf = pattern.string();
  if (::mkdtemp(buf.data()) == nullptr)
    return {};
  return buf;
}

}  // namespace files
}  // namespace platform
