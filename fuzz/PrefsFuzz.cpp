// The preferences store reopening a damaged file. The input picks the file a store (or
// a tampered copy) left, by its first byte: the store's own, or one of the same column
// names under another schema; the rest are byte patches (offset high, offset low, value)
// written over it. Then: a file that is not exactly the store's own is set aside with
// one line and a fresh store starts; whatever was opened keeps the next save, typed.
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Prefs.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

constexpr const char* kOwnSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
// Schemas with the store's column names that must not be taken (index 0 is the store's own).
const char* const kSchemas[] = {
    nullptr,
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT)",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value CHECK(length(value) < 3))",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "CREATE VIEW everything AS SELECT * FROM prefs",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "CREATE INDEX byType ON prefs(type)",
    "CREATE TABLE prefs(key TEXT, type INTEGER, value)",
};

struct Errors {
  std::vector<std::string> lines;
  Errors() {
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&,
                                                            engine::LogType type) {
      if (type == engine::LogType::Error) lines.push_back(text);
    });
  }
  ~Errors() { engine::Debug::MessageReceived().Remove(this, this); }
  bool Has(const std::string& part) const {
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file as the store (index 0) or a tampered copy left it, byte for byte the same on
// every run, so a finding reproduces: the store's own file in its journal mode, table
// and value types, rows in a fixed order.
void MakeFile(const std::string& path, std::size_t schema) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string sql = schema == 0 ? std::string("PRAGMA journal_mode=WAL;") + kOwnSchema : kSchemas[schema];
  sql += ";INSERT INTO prefs VALUES('count', 1, 7), ('volume', 2, 0.25), ('note', 3, CAST(x'64c3a96ac3a02076750021' AS TEXT))";
  if (schema == 0)
    for (int i = 0; i < 20; ++i)
      sql += ", ('k" + std::to_string(i) + "', 3, '" + std::string(static_cast<size_t>(i * 9), 'v') + "')";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct Sample {
  std::string key;
  int i = 0;
  float f = 0;
  std::string s;
  int type;  // 0 int, 1 float, 2 string
};
const Sample kSamples[] = {
    {"count", -5, 0, "", 0},
    {"volume", 0, 0.75f, "", 1},
    {"nan", 0, std::numeric_limits<float>::quiet_NaN(), "", 1},
    {"note", 0, 0, std::string("a\0b", 3), 2},
    {"long", 0, 0, std::string(5000, 'x'), 2},
};

}  // namespace

GL_FUZZ_TARGET(PrefsFuzz) {
  engine::Statics::ResetAll();
  fuzz::QuietLog();
  if (data.empty()) return;
  const std::string& folder = fuzz::ScratchFolder("PrefsFuzz");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  const std::string path = folder + "/prefs.sqlite";
  const std::size_t schema = data[0] % std::size(kSchemas);
  MakeFile(path, schema);

  // The damage.
  std::string bytes = ReadAll(path);
  const std::string made = bytes;
  for (std::size_t i = 1; i + 2 < data.size() && !bytes.empty(); i += 3)
    bytes[((std::size_t{data[i]} << 8) | data[i + 1]) % bytes.size()] = static_cast<char>(data[i + 2]);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  Errors errors;
  Prefs::Open(path);
  const bool setAside = errors.Has("kept it as");
  const bool memoryOnly = errors.Has("memory only");
  FUZZ_CHECK(errors.lines.size() <= 1, "more than one line for one file: " + std::to_string(errors.lines.size()));
  if (schema != 0 && bytes == made) FUZZ_CHECK(setAside, "a file of another schema was taken");
  if (schema == 0 && bytes == made) {
    FUZZ_CHECK(errors.lines.empty(), "the store's own file was not taken: " + errors.lines.front());
    FUZZ_CHECK(Prefs::GetInt("count") == 7 && Prefs::GetFloat("volume") == 0.25f &&
                   Prefs::GetString("note") == std::string("d\xc3\xa9j\xc3\xa0 vu\0!", 11),
               "the store's own file lost a value");
  }
  if (setAside) FUZZ_CHECK(ReadAll(path + ".corrupt") == bytes, "the file set aside is not the file found");
  if (memoryOnly) return;

  // Whatever was opened keeps the next save, every value with its type.
  for (const Sample& s : kSamples) {
    if (s.type == 0) Prefs::SetInt(s.key, s.i);
    if (s.type == 1) Prefs::SetFloat(s.key, s.f);
    if (s.type == 2) Prefs::SetString(s.key, s.s);
  }
  Prefs::Save();
  engine::Statics::ResetAll();
  fuzz::QuietLog();
  Errors reopened;
  Prefs::Open(path);
  // Rows the store could not read stay as they were (those not saved over are named
  // again); nothing else is said.
  const bool skipsAgain = reopened.lines.size() == 1 && reopened.Has("unreadable entries") &&
                          errors.Has("unreadable entries");
  FUZZ_CHECK(reopened.lines.empty() || skipsAgain, "the file just saved was not taken: " + reopened.lines.front());
  for (const Sample& s : kSamples) {
    if (s.type == 0) FUZZ_CHECK(Prefs::GetInt(s.key, 1234) == s.i && Prefs::GetFloat(s.key, -1) == -1, "an int lost");
    if (s.type == 1) {
      const float f = Prefs::GetFloat(s.key, -1);
      FUZZ_CHECK(std::isnan(s.f) ? std::isnan(f) : f == s.f, "a float lost");
      FUZZ_CHECK(Prefs::GetString(s.key, "none") == "none", "a float read as a text");
    }
    if (s.type == 2) FUZZ_CHECK(Prefs::GetString(s.key) == s.s && Prefs::GetInt(s.key, 1234) == 1234, "a text lost");
  }
  engine::Statics::ResetAll();
}
