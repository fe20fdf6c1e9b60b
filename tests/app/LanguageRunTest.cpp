// The language choice through the app binary: a fresh data folder on a German device starts
// in German and stores 2 under "LANGUAGE"; the next run on a French device keeps German.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "support/EngineFixture.h"
#include "support/RunApp.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

class LanguageRunTest : public testsupport::EngineTest {
 protected:
  // Runs the binary headless for 30 frames on a device of that language; its exit status.
  int RunApp(const std::string& systemLanguage) {
    const std::string settings = dir / "device.json";
    dir.Put("device.json", "{\"systemLanguage\": \"" + systemLanguage + "\"}");
    return testsupport::RunAppBinary({"--headless", "--frames", "30", "--data", dir / "data", "--settings", settings});
  }
  // The stored language of the data folder (-1 when none is stored).
  int StoredLanguage() {
    engine::Prefs::Open(dir / "data/prefs.sqlite");
    const int value = engine::Prefs::GetInt("LANGUAGE", -1);
    engine::World::Reset();  // closes without writing
    return value;
  }
  std::string PlayerLog() const { return dir.Get("data/Player.log"); }

  testsupport::ScratchDir dir;
};

TEST_F(LanguageRunTest, AFreshGermanDeviceStartsGermanAndKeepsItOnAFrenchOne) {
  ASSERT_EQ(RunApp("German"), 0);
  EXPECT_EQ(StoredLanguage(), 2);
  ASSERT_EQ(RunApp("French"), 0);
  EXPECT_EQ(StoredLanguage(), 2);
  EXPECT_EQ(PlayerLog().find("names no language"), std::string::npos);
}

}  // namespace
