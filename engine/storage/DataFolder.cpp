/*
 * Keeps an app's files under one root folder and refuses names that lead out of it. SetRoot must
 * succeed first; after that every operation passes its name through Checked, which turns it into
 * an absolute path or logs a refusal. The operation then works on that path and reports failure
 * through its return value, with a log line for real errors. The root is the only state and is
 * shared by all calls.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/StorageFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty root means that no folder is set, and Checked then refuses every name.
struct State {
  std::string root;  // canonical
};

State& S() {
  static State s;
  return s;
}

GL_STATIC_RESET([] { S() = State{}; });

void LogFailure(const char* call, std::string_view name, const std::string& why) {
  Debug::LogError(std::string("DataFolder: ") + call + " \"" + std::string(name) + "\" failed: " + why);
}

// True when `path`, with every existing link on the way resolved, is the root or below it.
bool IsInside(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  // Resolves the part that exists and normalizes the rest as text, so a file that is yet to be
  // written can be checked too. A path that cannot be resolved counts as outside.
  fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path components: with root /data, /data/a/b gives "a/b", while /database/x
  // gives "../database/x" and is refused, though it shares the text prefix.
  fs::path rel = real.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// The checked absolute path of `name`, or nullopt (logged) when it must be refused.
std::optional<fs::path> Checked(std::string_view name, const char* call) {
  const std::string& root = S().root;
  if (root.empty()) {
    LogFailure(call, name, "no data folder set");
    return std::nullopt;
  }
  std::string why;
  // A backslash is an ordinary file-name character here.
  auto normal = storage_detail::NormalizeRelative(name, {.allowBackslash = true, .allowEmpty = false}, &why);
  // `normal` is tested first so that a name already refused keeps its own reason, and so that
  // back() is not reached for it.
  if (normal && name.back() == '/') {
    normal.reset();
    why = "names a folder";
  }
  if (!normal) {
    LogFailure(call, name, "refused: the name " + why);
    return std::nullopt;
  }
  fs::path full = fs::path(root) / *normal;
  bool inside = IsInside(full, root);
  // A link that is the last part is checked on its own target too, even a dangling
  // one: something may create that target later.
  std::error_code ec;
  // symlink_status looks at the link itself; a name that does not exist yet is no symlink and
  // skips this step.
  if (inside && fs::is_symlink(fs::symlink_status(full, ec))) {
    fs::path target = fs::read_symlink(full, ec);
    if (ec) {
      LogFailure(call, name, "cannot read its link: " + ec.message());
      return std::nullopt;
    }
    // A relative target counts from the link's own folder: /data/a/l pointing to "../b" means
    // /data/b.
    inside = IsInside(target.is_absolute() ? target : full.parent_path() / target, root);
  }
  if (!inside) {
    LogFailure(call, name, "refused: it resolves outside the data folder");
    return std::nullopt;
  }
  return full;
}

std::string Errno() { return std::strerror(errno); }

// Makes a rename or a new entry in `dir` durable.
void SyncFolder(const fs::path& dir) {
  // Best effort: the rename has already happened by now, so a folder that cannot be opened or
  // synced does not turn the move into a failure.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAtomic(std::string_view name, const void* data, size_t size) {
  auto target = Checked(name, "Write");
  if (!target) return false;
  if (std::error_code error = WriteFileAtomically(*target, {static_cast<const char*>(data), size})) {
    LogFailure("Write", name, error.message());
    return false;
  }
  return true;
}

}  // namespace

// The old root is cleared first, so a failed call leaves no data folder set rather than the
// previous one.
bool DataFolder::SetRoot(const std::string& dir) {
  auto& s = S();
  s.root.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Runs after the folder is created, because canonical needs an existing path. The root must be
  // free of links, since IsInside compares it with resolved paths.
  fs::path real = ec ? fs::path() : fs::canonical(dir, ec);
  if (ec || !fs::is_directory(real, ec)) {
    Debug::LogError("DataFolder: cannot use \"" + dir + "\" as the data folder: " +
                    (ec ? ec.message() : std::string("not a folder")));
    return false;
  }
  s.root = real.string();
  return true;
}

const std::string& DataFolder::Path() { return S().root; }

bool DataFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) {
  return WriteAtomic(name, bytes.data(), bytes.size());
}

bool DataFolder::Write(std::string_view name, std::string_view bytes) {
  return WriteAtomic(name, bytes.data(), bytes.size());
}

// A missing file gives nullopt without a log line; a refused name or a failed read gives nullopt
// with one.
std::optional<std::vector<std::uint8_t>> DataFolder::Read(std::string_view name) {
  auto path = Checked(name, "Read");
  if (!path) return std::nullopt;
  auto read = storage_detail::ReadWholeFile(*path);
  switch (read.status) {
    case storage_detail::FileRead::Status::Ok:
      return std::vector<std::uint8_t>(read.data.begin(), read.data.end());
    case storage_detail::FileRead::Status::Missing: return std::nullopt;
    case storage_detail::FileRead::Status::Failed: break;
  }
  LogFailure("Read", name, read.error);
  return std::nullopt;
}

// True for regular files only, so a folder of that name answers false.
bool DataFolder::Exists(std::string_view name) {
  auto path = Checked(name, "Exists");
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool DataFolder::Move(std::string_view from, std::string_view to) {
  auto source = Checked(from, "Move");
  if (!source) return false;
  auto target = Checked(to, "Move to");
  if (!target) return false;
  // Never replaces: a file already at `to` is the user's data too.
  int rc = ::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE);
  // This fallback tests for the target itself before a plain rename, which would replace an
  // existing file. symlink_status makes a dangling link count as existing too.
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {  // file system without no-replace renames
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*target, ec))) {
      // `rc` is still nonzero here, so setting errno makes the shared failure branch below report
      // that the target exists.
      errno = EEXIST;
    } else {
      rc = std::rename(source->c_str(), target->c_str());
    }
  }
  if (rc != 0) {
    LogFailure("Move", from, "to \"" + std::string(to) + "\": " + Errno());
    return false;
  }
  SyncFolder(target->parent_path());
  // A move between folders changes both of them, so the source's folder is synced as well; within
  // one folder a single sync is enough.
  if (source->parent_path() != target->parent_path()) SyncFolder(source->parent_path());
  return true;
}

bool DataFolder::Delete(std::string_view name) {
  auto path = Checked(name, "Delete");
  if (!path) return false;
  // Removes a link itself, not the file it points to. False also covers a file that was not there,
  // which is not logged.
  if (::unlink(path->c_str()) == 0) return true;
  if (errno != ENOENT) LogFailure("Delete", name, Errno());
  return false;
}

// The file need not exist. The path is checked only at the time of the call, and links inside it
// are left unresolved in the result.
std::optional<std::string> DataFolder::Resolve(std::string_view name) {
  auto path = Checked(name, "Resolve");
  if (!path) return std::nullopt;
  return path->string();
}

}  // namespace engine
