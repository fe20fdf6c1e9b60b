// The whole start-up through the app binary: `--headless --frames 60` with the shipped
// assets, and the same run with a broken "qb_builds.txt", which must end non-zero with the
// file's message and leave the stored preferences as they were.
//
// Needs of the app binary (app/main.cpp): --data, --assets and --frames; the exit status of
// Application::Quit; no preferences save when that status is non-zero.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "support/EngineFixture.h"
#include "support/OffersService.h"
#include "support/RunApp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class StartupRunTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = fs::temp_directory_path() / ("gl-startup-run-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::copy(GL_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Runs the binary to its end; answers its exit status (-1 when it did not exit normally).
  int RunApp() {
    const std::string out = (root / "stderr.txt").string();
    // The interstitial scheduler's configuration comes from a service of the test.
    const fs::path settings = root / "settings.json";
    std::ofstream(settings) << "{" << offers.HostsSetting() << "}";
    const int status = testsupport::RunAppBinary({"--headless", "--frames", "60", "--data", (root / "data").string(), "--assets",
                                                  (root / "assets").string(), "--settings", settings.string()},
                                                 out);
    if (status < 0) return -1;
    stderrText = ReadFile(out);
    logText = ReadFile(root / "data" / "Player.log");
    return status;
  }

  // Every stored preference row, as text.
  std::vector<std::string> StoredRows() {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    const std::string path = (root / "data" / "prefs.sqlite").string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < 3; ++i) row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + "|";
        rows.push_back(row);
      }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }

  fs::path root;
  testsupport::OffersService offers;
  std::string stderrText;
  std::string logText;
};

TEST_F(StartupRunTest, ShippedAssetsStartTheApp) {
  ASSERT_EQ(RunApp(), 0) << stderrText;
  EXPECT_NE(logText.find("CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom Quality Setup\n"),
            std::string::npos)
      << logText;
  EXPECT_EQ(logText.find("[Error]"), std::string::npos) << logText;
  EXPECT_EQ(logText.find("[Warning]"), std::string::npos) << logText;
}

TEST_F(StartupRunTest, ABrokenBuildsFileEndsTheRunWithItsMessageAndStoresNothing) {
  // Preferences of an earlier run, which the failed start must leave as they are.
  engine::Prefs::Open((root / "data" / "prefs.sqlite").string());
  engine::Prefs::SetInt("Session", 4);
  engine::Prefs::SetString("LANGUAGE", "DE");
  engine::Prefs::Close();
  const auto before = StoredRows();
  ASSERT_EQ(before.size(), 2u);

  std::ofstream(root / "assets" / "StreamingAssets" / "qb_builds.txt", std::ios::trunc)
      << R"({"build_params": [{"bundle": "com.globeledger.map", "innerID": ""}]})";
  const int status = RunApp();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
  const std::string message = "[Error] QBConfigParser: qb_builds.txt: build_params: innerID field is empty!";
  EXPECT_NE(logText.find(message), std::string::npos) << logText;
  EXPECT_NE(stderrText.find(message), std::string::npos) << stderrText;
  EXPECT_EQ(logText.find("Starts with plugins:"), std::string::npos) << logText;
  EXPECT_EQ(StoredRows(), before);
}

}  // namespace
