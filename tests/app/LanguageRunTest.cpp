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

#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

class LanguageRunTest : public testsupport::EngineTest {
 protected:
  // Runs the binary headless for 30 frames on a device of that language; its exit status.
  int RunApp(const std::string& systemLanguage) {
    const std::string settings = dir / "device.json";
    dir.Put("device.json", "{\"systemLanguage\": \"" + systemLanguage + "\"}");
    std::vector<std::string> args = {GL_APP_BINARY, "--headless", "--frames", "30", "--data", dir / "data",
                                     "--settings", settings};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, GL_APP_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  // The stored language of the data folder (-1 when none is stored).
  int StoredLanguage() {
    engine::PlayerPrefs::Open(dir / "data/prefs.sqlite");
    const int value = engine::PlayerPrefs::GetInt("LANGUAGE", -1);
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
