#include "core/BoolStoredPrefs.h"

#include "engine/PlayerPrefs.h"

bool BoolStoredPrefs::GetBool(const std::string& key) { return GetBool(key, false); }

bool BoolStoredPrefs::GetBool(const std::string& key, bool defaultValue) {
  if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetInt(key) == 1;
  engine::PlayerPrefs::SetInt(key, defaultValue ? 1 : 0);
  return defaultValue;
}

bool BoolStoredPrefs::SetBool(const std::string& key, bool value) {
  engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
  return value;
}
