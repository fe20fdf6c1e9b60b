// engine/storage: what the app keeps and reads: stored preferences, resources by path,
// the streaming-assets folder, the app's data folder, and content bundles with their cache.
// It uses base/, format/, time/, net/ (packed and downloaded reads) and scene/.
//
// Prefs: the stored preferences, typed values (int, float, string) by key.
//
// - Values live in memory; every Set/Get/Delete works on memory only and is cheap.
// - Save() writes every change made since the last save to the database file in one
//   SQLite transaction (write-ahead log, synchronous=NORMAL). A process killed at any
//   moment leaves the last saved state intact: a later Open sees all of a save or
//   none of it, never a part. A save does not wait for the disk (the log is synced at
//   its checkpoints and at Close), so a crash of the system itself or a power cut may
//   take back the newest saves, each whole (SQLite's own advice for a write-ahead
//   log). Waiting for the disk at every save cost a first start about 4 ms, for nothing
//   a killed app could lose.
// - Open(path) loads the database once at start (the host passes
//   "<data folder>/prefs.sqlite"); Close() saves and closes, which is what quitting does.
//   Without Open the preferences are memory-only (tests) and Save() writes nothing.
// - A database file that is not a readable preferences database (garbage, damaged as
//   SQLite's full integrity check sees it,
//   another program's tables, a file whose header names a write format SQLite only
//   reads, or any schema but exactly the store's own: its one table as the store creates
//   it, with no trigger, view, other index or table, since those could change or drop
//   what is saved) is logged in one line, renamed aside unchanged to
//   "<path>.corrupt" (".corrupt.1", ... when taken) with its journal files, and a fresh
//   one is started empty. A file that cannot be opened at all (a folder in its place,
//   a missing folder, an I/O error, locked) is logged and left untouched; the
//   preferences then stay memory-only for the run.
// - A value has one type: a key stored as int reads as the default through GetFloat or
//   GetString. Setting a key with another type replaces it, type included.
// - Main thread only. Static state: Statics::ResetAll() clears memory and closes the
//   file WITHOUT saving (what a crash does), so tests start empty.
#pragma once

#include <string>

namespace engine {

class Prefs {
 public:
  // --- Values (memory) ---
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);  // default unless an int
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);  // default unless a float
  static void SetString(const std::string& key, std::string value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");  // default unless a string

  static bool HasKey(const std::string& key);  // any type
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // --- Storage ---
  // Writes the changes since the last save in one transaction. No-op when nothing
  // changed or no file is open. A failed write is logged, rolled back, and the changes
  // stay pending for the next Save.
  static void Save();
  // Loads the database at `path` (created when missing) and replaces the values in
  // memory with the stored ones. An open file is closed (saved) first.
  static void Open(const std::string& path);
  // Saves and closes the file; the values stay in memory, memory-only from then on.
  static void Close();
};

}  // namespace engine
