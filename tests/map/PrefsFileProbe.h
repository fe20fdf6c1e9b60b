// PrefsFileProbe: what the preferences file holds right now, read beside the running
// preferences (read-only), so a test sees what a killed app would keep.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace prefsprobe {

// The stored number under `key` (int or float), or nullopt when the file lacks it.
inline std::optional<double> SavedNumber(const std::string& prefsFile, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(prefsFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_double(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace prefsprobe
