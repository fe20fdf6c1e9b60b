#include "core/QBFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/base/FileUtil.h"
#include "engine/base/Statics.h"

namespace QBUtils {

namespace fs = std::filesystem;

GL_STATIC_RESET([] { QBFiles::Instance.reset(); });

namespace {

[[noreturn]] void Throw(const std::string& what, const fs::path& path, std::error_code ec) {
  throw fs::filesystem_error("QBFiles: " + what, path, ec);
}


}  // namespace

void QBFiles::OnCreated() {
  if (Instance) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::Object::KeepAcrossLoads(&gameObject());
}

void QBFiles::Create(const std::string& filePath, const std::string& fileName, const std::string& fileContent) {
  const fs::path full = filePath + "/" + fileName;
  // The name is one file in the folder: anything that could name another place is refused
  // ("my..notes.txt" is an ordinary name).
  if (fileName == "." || fileName == ".." || fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    Throw("the file name \"" + fileName + "\" may not be \".\" or \"..\", nor hold \"/\", \"\\\" or NUL", full,
          std::make_error_code(std::errc::invalid_argument));

  fs::create_directories(filePath);  // throws filesystem_error itself
  if (std::error_code error = engine::WriteFileAtomically(full, fileContent)) Throw("cannot write", full, error);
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
