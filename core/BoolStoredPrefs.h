// BoolStoredPrefs: booleans in the stored preferences, kept as the integers 1 and 0.
//
// - A key holds true exactly when its integer is 1 (2, or a key of another type, reads false).
// - Reading a missing key stores the default under it. Nothing here saves the preferences.
// - Main thread only; no state of its own.
#pragma once

#include <string>

class BoolStoredPrefs {
 public:
  // A missing key gets 0 stored and reads false.
  static bool GetBool(const std::string& key);
  // A missing key gets the default stored (1 or 0) and reads as it.
  static bool GetBool(const std::string& key, bool defaultValue);
  // Stores 1 or 0; answers the value.
  static bool SetBool(const std::string& key, bool value);
};
