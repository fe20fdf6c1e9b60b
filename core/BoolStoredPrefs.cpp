/*
 * Maps booleans to stored integers; as a first read writes its default, a later read with another
 * default still gets the first one.
 */
#include "core/BoolStoredPrefs.h"

#include "engine/storage/Prefs.h"

bool BoolStoredPrefs::GetBool(const std::string& key) { return GetBool(key, false); }

bool BoolStoredPrefs::GetBool(const std::string& key, bool defaultValue) {
  if (engine::Prefs::HasKey(key)) return engine::Prefs::GetInt(key) == 1;
  engine::Prefs::SetInt(key, defaultValue ? 1 : 0);
  return defaultValue;
}

bool BoolStoredPrefs::SetBool(const std::string& key, bool value) {
  engine::Prefs::SetInt(key, value ? 1 : 0);
  return value;
}
