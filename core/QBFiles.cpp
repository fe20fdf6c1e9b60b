#include "core/QBFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Statics.h"

namespace QBUtils {

namespace fs = std::filesystem;

GL_STATIC_RESET([] { QBFiles::Instance.reset(); });

namespace {

[[noreturn]] void Throw(const std::string& what, const fs::path& path, std::error_code ec) {
  throw fs::filesystem_error("QBFiles: " + what, path, ec);
}

// Writes all bytes to fd; false with errno set on failure.
bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void QBFiles::Awake() {
  if (Instance) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void QBFiles::Create(const std::string& filePath, const std::string& fileName, const std::string& fileContent) {
  const fs::path full = filePath + "/" + fileName;
  // The name is one file in the folder: anything that could name another place is refused.
  if (fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos || fileName.find("..") != std::string::npos)
    Throw("the file name \"" + fileName + "\" may not hold \"/\", \"\\\", \"..\" or NUL", full,
          std::make_error_code(std::errc::invalid_argument));

  fs::create_directories(filePath);  // throws filesystem_error itself
  // A name of this process and call, made with the usual file mode (mkstemp's is owner-only).
  static unsigned counter = 0;
  const std::string temp =
      filePath + "/." + fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Throw("cannot write", full, std::error_code(errno, std::generic_category()));
  bool ok = WriteAll(fd, fileContent) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), full.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Throw("cannot write", full, std::error_code(error, std::generic_category()));
  }
  qbLogger.Log("Created file: " + full.string());
}

void QBFiles::Delete(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status) || fs::is_directory(status)) {
    qbLogger.LogWarning(path + " not found!");
    return;
  }
  fs::remove(path);  // throws filesystem_error itself
  qbLogger.Log(path + " deleted successfully!");
}

}  // namespace QBUtils
