#include "engine/storage/Prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {

// The one table of a preferences file; SQLite keeps this text in its schema as written.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// One row of sqlite_master: type, name, table, SQL (none for an automatic index).
struct SchemaObject {
  std::string type, name, table;
  std::optional<std::string> sql;
  bool operator==(const SchemaObject&) const = default;
};

// Stored type tags; kept stable because they are in users' files.
enum class StoredType : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

// The open database with the statements Save needs, prepared once per Open.
struct Database {
  sqlite3* handle = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  bool IsOpen() const { return handle != nullptr; }
  void Close() {
    for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }
};

struct State {
  std::unordered_map<std::string, Value> values;
  std::unordered_set<std::string> pending;  // keys set or deleted since the last save
  bool pendingDeleteAll = false;
  Database db;
  std::string path;

  ~State() { db.Close(); }  // process exit without Close: like a crash, nothing saved
  void ClearPending() {
    pending.clear();
    pendingDeleteAll = false;
  }
};

State& S() {
  static State s;
  return s;
}

GL_STATIC_RESET([] {
  auto& s = S();
  s.db.Close();
  s.path.clear();
  s.values.clear();
  s.ClearPending();
});

void MarkChanged(const std::string& key) {
  auto& s = S();
  if (s.db.IsOpen()) s.pending.insert(key);
}

// --- SQLite adapter ---------------------------------------------------------------

// How a failed load is handled: a file that is not ours or is damaged is set aside, a
// file we cannot reach right now is left alone.
enum class LoadOutcome { Ok, BadFile, Unavailable };

LoadOutcome Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:  // a foreign schema (no such column, ...)
      return LoadOutcome::BadFile;
    default:
      return LoadOutcome::Unavailable;
  }
}

struct LoadFailure {
  LoadOutcome outcome = LoadOutcome::Ok;
  std::string message;
};

class Loader {
 public:
  explicit Loader(sqlite3* db) : db_(db) {}

  // Runs a statement to its end; rows go to onRow. False (with failure_ set) on error.
  template <class OnRow>
  bool Run(const char* sql, OnRow onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (!onRow(st)) {
        sqlite3_finalize(st);
        return false;
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(rc);
    return true;
  }
  bool Run(const char* sql) {
    return Run(sql, [](sqlite3_stmt*) { return true; });
  }
  bool Prepare(const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v2(db_, sql, -1, out, nullptr);
    return rc == SQLITE_OK || Fail(rc);
  }
  bool Fail(int code) {
    failure.outcome = Classify(code);
    failure.message = sqlite3_errmsg(db_);
    return false;
  }
  bool Fail(LoadOutcome outcome, std::string message) {
    failure.outcome = outcome;
    failure.message = std::move(message);
    return false;
  }

  LoadFailure failure;

 private:
  sqlite3* db_;
};

std::string ColumnText(sqlite3_stmt* st, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  int size = sqlite3_column_bytes(st, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Opens and reads the database at path into values/db. On failure everything it
// opened is closed again and the failure says why.
LoadFailure TryLoad(const std::string& path, std::unordered_map<std::string, Value>& values, Database& db,
                    int& skippedRows) {
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    LoadFailure f{LoadOutcome::Unavailable, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)};
    sqlite3_close_v2(handle);
    return f;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, 2000);
  db.handle = handle;

  Loader load(handle);
  std::string check;
  // The schema as SQLite keeps it: ours is exactly the table of kCreateTable and the index
  // of its primary key. Anything else (a trigger, a view, another column type or
  // constraint, another table or index) could change or drop what is saved, so such a
  // file is set aside like a damaged one.
  std::vector<SchemaObject> schema;
  const std::vector<SchemaObject> ours = {{"index", "sqlite_autoindex_prefs_1", "prefs", std::nullopt},
                                          {"table", "prefs", "prefs", kCreateTable}};
  // Everything up to the schema check only reads, so a file that is not ours is set
  // aside exactly as it was found.
  bool ok =
      // The whole check, not the quick one: a key damaged in the table but not in its
      // index passes the quick check, and the next save makes the file unreadable.
      load.Run("PRAGMA integrity_check",
               [&](sqlite3_stmt* st) {
                 if (check.empty()) check = ColumnText(st, 0);
                 return true;
               }) &&
      (check == "ok" || load.Fail(LoadOutcome::BadFile, "integrity check: " + check)) &&
      load.Run("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name",
               [&](sqlite3_stmt* st) {
                 SchemaObject object{ColumnText(st, 0), ColumnText(st, 1), ColumnText(st, 2), std::nullopt};
                 if (sqlite3_column_type(st, 3) != SQLITE_NULL) object.sql = ColumnText(st, 3);
                 schema.push_back(std::move(object));
                 return true;
               }) &&
      (schema.empty() || schema == ours ||
       load.Fail(LoadOutcome::BadFile, std::any_of(schema.begin(), schema.end(),
                                                   [](const SchemaObject& o) { return o.name == "prefs"; })
                                           ? "not the schema of a preferences file"
                                           : "a database of something else")) &&
      // SQLite takes a file whose header names a newer write format as read-only: it
      // opens and reads, and then every save fails. A file the system lets us write is
      // then not one this store can keep; one it does not is left alone.
      (!sqlite3_db_readonly(handle, "main") ||
       (::access(path.c_str(), W_OK) == 0 ? load.Fail(LoadOutcome::BadFile, "a file this store cannot write to")
                                          : load.Fail(LoadOutcome::Unavailable, "the file is read-only"))) &&
      // A new file is made without waiting for the disk: until its table exists it holds
      // nothing to lose, and one cut short by a power loss is set aside or made again at
      // the next open. Saves then wait only for the log's checkpoints (see Prefs.h).
      (!schema.empty() || load.Run("PRAGMA synchronous=OFF")) && load.Run("PRAGMA journal_mode=WAL") &&
      (!schema.empty() || load.Run(kCreateTable)) && load.Run("PRAGMA synchronous=NORMAL") &&
      load.Run("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* st) {
        std::string key = ColumnText(st, 0);
        int kind = sqlite3_column_int(st, 1);
        int valueType = sqlite3_column_type(st, 2);
        if (kind == static_cast<int>(StoredType::Int) && valueType == SQLITE_INTEGER) {
          sqlite3_int64 v = sqlite3_column_int64(st, 2);
          if (v >= INT_MIN && v <= INT_MAX) {
            values[std::move(key)] = static_cast<int>(v);
            return true;
          }
        } else if (kind == static_cast<int>(StoredType::Float) &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
          values[std::move(key)] = static_cast<float>(sqlite3_column_double(st, 2));
          return true;
        } else if (kind == static_cast<int>(StoredType::Float) && valueType == SQLITE_NULL) {
          // SQLite keeps no NaN: Save stores a NaN float as NULL.
          values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
          return true;
        } else if (kind == static_cast<int>(StoredType::String) && valueType == SQLITE_TEXT) {
          values[std::move(key)] = ColumnText(st, 2);
          return true;
        }
        ++skippedRows;
        return true;
      }) &&
      load.Prepare("BEGIN IMMEDIATE", &db.begin) && load.Prepare("COMMIT", &db.commit) &&
      load.Prepare("ROLLBACK", &db.rollback) &&
      load.Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &db.upsert) &&
      load.Prepare("DELETE FROM prefs WHERE key = ?1", &db.erase) &&
      load.Prepare("DELETE FROM prefs", &db.eraseAll);
  if (!ok) {
    db.Close();
    values.clear();
    return load.failure;
  }
  return {};
}

// Moves a bad database and its journal files to the first free "<path>.corrupt[.N]".
// Returns the new name, or nullopt when the file could not be moved.
std::optional<std::string> SetAside(const std::string& path, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string aside;
  for (int n = 0; n < 1000; ++n) {
    aside = path + ".corrupt" + (n ? "." + std::to_string(n) : std::string());
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
    aside.clear();
  }
  if (aside.empty()) {
    *why = "no free name to keep it aside";
    return std::nullopt;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    *why = ec.message();
    return std::nullopt;
  }
  // The journal files belong to the bad file; left behind they would be replayed
  // into the fresh database.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::string from = path + suffix;
    if (fs::exists(fs::symlink_status(from, ec))) {
      fs::rename(from, aside + suffix, ec);
      if (ec) fs::remove(from, ec);
    }
  }
  return aside;
}

bool Step(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool BindText(sqlite3_stmt* st, int index, const std::string& text) {
  return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool WriteValue(Database& db, const std::string& key, const Value& value) {
  sqlite3_stmt* st = db.upsert;
  bool ok = BindText(st, 1, key);
  if (const int* i = std::get_if<int>(&value)) {
    ok = ok && sqlite3_bind_int(st, 2, static_cast<int>(StoredType::Int)) == SQLITE_OK &&
         sqlite3_bind_int(st, 3, *i) == SQLITE_OK;
  } else if (const float* f = std::get_if<float>(&value)) {
    ok = ok && sqlite3_bind_int(st, 2, static_cast<int>(StoredType::Float)) == SQLITE_OK &&
         (std::isnan(*f) ? sqlite3_bind_null(st, 3) : sqlite3_bind_double(st, 3, *f)) == SQLITE_OK;
  } else {
    ok = ok && sqlite3_bind_int(st, 2, static_cast<int>(StoredType::String)) == SQLITE_OK &&
         BindText(st, 3, std::get<std::string>(value));
  }
  if (!ok) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return false;
  }
  return Step(st);
}

bool EraseValue(Database& db, const std::string& key) {
  if (!BindText(db.erase, 1, key)) {
    sqlite3_clear_bindings(db.erase);
    return false;
  }
  return Step(db.erase);
}

template <class T>
const T* Find(const std::string& key) {
  auto& values = S().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// --- Values -------------------------------------------------------------------------

void Prefs::SetInt(const std::string& key, int value) {
  S().values[key] = value;
  MarkChanged(key);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
  S().values[key] = value;
  MarkChanged(key);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetString(const std::string& key, std::string value) {
  S().values[key] = std::move(value);
  MarkChanged(key);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (S().values.erase(key)) MarkChanged(key);
}

void Prefs::DeleteAll() {
  auto& s = S();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = s.db.IsOpen();
}

// --- Storage ------------------------------------------------------------------------

void Prefs::Save() {
  auto& s = S();
  if (!s.db.IsOpen()) {
    s.ClearPending();
    return;
  }
  if (s.pending.empty() && !s.pendingDeleteAll) return;

  Database& db = s.db;
  bool ok = Step(db.begin);
  if (ok && s.pendingDeleteAll) ok = Step(db.eraseAll);
  for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
    auto value = s.values.find(*it);
    ok = value != s.values.end() ? WriteValue(db, *it, value->second) : EraseValue(db, *it);
  }
  if (ok) ok = Step(db.commit);
  if (!ok) {
    std::string message = sqlite3_errmsg(db.handle);
    if (!sqlite3_get_autocommit(db.handle)) Step(db.rollback);
    Debug::LogError("Prefs: could not save to \"" + s.path + "\" (" + message +
                    "); the changes stay pending");
    return;
  }
  s.ClearPending();
}

void Prefs::Open(const std::string& path) {
  assert(!path.empty() && "Prefs::Open needs a file path");
  auto& s = S();
  if (s.db.IsOpen()) Close();
  s.values.clear();
  s.ClearPending();
  s.path = path;
  if (path.empty()) {
    Debug::LogError("Prefs: Open without a path; preferences stay in memory only");
    return;
  }

  int skipped = 0;
  LoadFailure failure = TryLoad(path, s.values, s.db, skipped);
  if (failure.outcome == LoadOutcome::BadFile) {
    std::string why;
    std::optional<std::string> aside = SetAside(path, &why);
    if (!aside) {
      Debug::LogError("Prefs: cannot read \"" + path + "\" (" + failure.message +
                      ") nor move it aside (" + why + "); preferences stay in memory only");
      return;
    }
    Debug::LogError("Prefs: cannot read \"" + path + "\" (" + failure.message + "); kept it as \"" +
                    *aside + "\" and started empty");
    skipped = 0;
    failure = TryLoad(path, s.values, s.db, skipped);
  }
  if (failure.outcome != LoadOutcome::Ok) {
    Debug::LogError("Prefs: cannot open \"" + path + "\" (" + failure.message +
                    "); preferences stay in memory only");
    return;
  }
  if (skipped > 0) {
    Debug::LogError("Prefs: skipped " + std::to_string(skipped) + " unreadable entries of \"" + path + "\"");
  }
}

void Prefs::Close() {
  auto& s = S();
  if (!s.db.IsOpen()) return;
  Save();
  s.db.Close();
  s.ClearPending();
}

}  // namespace engine
