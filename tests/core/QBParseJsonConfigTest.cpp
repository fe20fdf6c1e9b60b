// The reader component and its readiness barrier: read order, the barrier opening once on
// both roads (plain and packed folder), a second reader, and broken or missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "CoreTestSupport.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"
#include "engine/storage/StreamingAssets.h"

namespace {

using engine::LogType;
using namespace QBConfigsParser;

// Puts valid configuration files in use and a counter on Init before a test makes its reader, so a
// reader's first run already finds both. A test that calls World::Reset itself adds its own Init
// handler afterwards and leaves `initRaised` alone.
class QBParseJsonConfigTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    assets.WithValidConfigs().Use();
    QBParseJsonConfig::Init().Add([this] { ++initRaised; });
  }
  engine::Object* MakeReader() {
    auto* o = engine::Object::Create("QBConfigsParser");
    o->AddComponent<QBParseJsonConfig>();
    return o;
  }
  // A line that was not logged gives the number of lines, not an error. Callers therefore finish a
  // chain of comparisons with a check against lines.size().
  size_t IndexOf(const std::string& line) {
    const auto& l = Log().lines;
    auto it = std::find_if(l.begin(), l.end(), [&](const coretest::LogLine& x) { return x.text == line; });
    return static_cast<size_t>(it - l.begin());
  }

  coretest::TempAssets assets;
  int initRaised = 0;
};

// Barrier files finishing in every order: Init comes once, with the later of the two.
TEST_F(QBParseJsonConfigTest, BarrierOpensOnceWhateverTheOrder) {
  enum F { App, Builds, Project };
  // next_permutation reaches all six orders only when it starts from the sorted one, so this must
  // follow the order of the enum.
  std::array<F, 3> order = {App, Builds, Project};
  do {
    // Without a fresh world the barrier would still be open from the previous order.
    engine::World::Reset();
    int raised = 0;
    int raisedAt = -1;
    QBParseJsonConfig::Init().Add([&] { ++raised; });
    for (int step = 0; step < 3; ++step) {
      switch (order[static_cast<size_t>(step)]) {
        case App: QBParseJsonConfig::parseAppConfig(coretest::AppConfigJson().dump()); break;
        case Builds: QBParseJsonConfig::parseBuildParams(coretest::BuildsJson().dump()); break;
        case Project: QBParseJsonConfig::parseProjectInfo(coretest::ProjectJson().dump()); break;
      }
      const int before = raised;
      QBParseJsonConfig::EndInit();
      if (raised != before) raisedAt = step;
      // A file read twice by mistake must not reopen it either.
      QBParseJsonConfig::EndInit();
    }
    const auto builds = std::find(order.begin(), order.end(), Builds) - order.begin();
    const auto project = std::find(order.begin(), order.end(), Project) - order.begin();
    EXPECT_EQ(raised, 1);
    // App does not count. Project, Builds, App opens at step 1, max(1, 0), before App is read;
    // App, Builds, Project opens at step 2.
    EXPECT_EQ(raisedAt, std::max(builds, project));
    EXPECT_TRUE(QBParseJsonConfig::isInit);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(QBParseJsonConfigTest, IsParseEndRunsNowOrOnInit) {
  int early = 0;
  int late = 0;
  // Nothing has been read yet, so the callback is held back until Init. The later call, made after
  // the barrier has opened, runs its callback before returning.
  QBParseJsonConfig::isParseEnd([&] { ++early; });
  EXPECT_EQ(early, 0);
  MakeReader();
  Frames(1);
  EXPECT_EQ(early, 1);
  QBParseJsonConfig::isParseEnd([&] { ++late; });
  EXPECT_EQ(late, 1);
  // More frames show that a held callback is dropped after its one run.
  Frames(3);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(initRaised, 1);
}

TEST_F(QBParseJsonConfigTest, PlainFolderReadsAllThreeInTheFirstRunInOrder) {
  QBParseJsonConfig::printDebug = true;
  engine::Object* reader = MakeReader();
  EXPECT_FALSE(QBParseJsonConfig::instance());  // only at its first run
  Frames(1);
  EXPECT_EQ(QBParseJsonConfig::instance(), reader->GetComponent<QBParseJsonConfig>());
  EXPECT_TRUE(reader->SurvivesSceneLoads());
  EXPECT_TRUE(QBAppConfigInside::_loaded && QBBuildParamsInside::_loaded && QBProjectInfoInside::_loaded);
  EXPECT_EQ(initRaised, 1);
  const size_t app = IndexOf("Main KFG Domain: http://127.0.0.1:1");
  const size_t builds = IndexOf("QBConfigParser: qb_builds.txt parse:");
  const size_t project = IndexOf("QBConfigParser: qb_project.txt parse:");
  EXPECT_LT(app, builds);
  EXPECT_LT(builds, project);
  // Closes the chain: had a line been missing, its index would equal the size and one of these
  // three checks would fail.
  EXPECT_LT(project, Log().lines.size());
}

TEST_F(QBParseJsonConfigTest, PackedFolderResumesOnALaterFrameAndOpensOnce) {
  // Set before the reader exists, because its first run already chooses how the files are read.
  engine::StreamingAssets::SetPacked(true);
  int callbacks = 0;
  QBParseJsonConfig::isParseEnd([&] { ++callbacks; });
  MakeReader();
  Frames(1);
  EXPECT_FALSE(QBParseJsonConfig::isInit);  // the reads are still in flight
  EXPECT_FALSE(QBBuildParamsInside::_loaded);
  Frames(5);
  EXPECT_TRUE(QBAppConfigInside::_loaded && QBBuildParamsInside::_loaded && QBProjectInfoInside::_loaded);
  EXPECT_TRUE(QBParseJsonConfig::isInit);
  EXPECT_EQ(initRaised, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(Log().Of(LogType::Error).empty());
}

TEST_F(QBParseJsonConfigTest, ASecondReaderDestroysItselfAndFilesAreReadOnce) {
  QBParseJsonConfig::printDebug = true;
  MakeReader();
  MakeReader();
  Frames(2);
  int readers = 0;
  // Only entries that are not null count as readers.
  for (auto* r : engine::Object::FindAll<QBParseJsonConfig>()) readers += r ? 1 : 0;
  EXPECT_EQ(readers, 1);
  EXPECT_EQ(Log().Count("QBConfigParser: qb_project.txt parse:"), 1u);
  EXPECT_EQ(initRaised, 1);
}

// One way to spoil a single file of an otherwise valid set, with the error and barrier state that
// should follow.
struct BrokenCase {
  const char* name;
  bool packed;
  bool remove;  // else write `text`
  const char* file;
  const char* text;
  const char* errorHead;  // the start of the one error line
  bool barrierOpens;
};

TEST_F(QBParseJsonConfigTest, BrokenOrMissingFilesQuitTheApp) {
  // The barrier waits for builds and project only, so the app config rows quit the app and still
  // open it. The folder kind decides the message: a missing project file is a reading error when
  // plain and a parsing failure when packed.
  const BrokenCase cases[] = {
      {"missing project, plain", false, true, "qb_project.txt", "",
       "QBConfigParser: File reading error! Message: Could not find file", false},
      {"missing project, packed", true, true, "qb_project.txt", "", "QBConfigParser: qb_project.txt field parsing failed!",
       false},
      {"builds without has_banner", false, false, "qb_builds.txt",
       R"({"build_params":[{"bundle":"b","innerID":"i","platform":"p","language":[],"payment":"x","build_type":"test"}]})",
       "QBConfigParser: File reading error! Message: qb_builds.txt: build_params: has_banner", false},
      {"builds not JSON", false, false, "qb_builds.txt", "build_params = []", "QBConfigParser: File reading error! Message: ",
       false},
      {"app config missing", false, true, "app_config.json", "", "QBConfigParser: File reading error! Message: ", true},
      {"app config broken, packed", true, false, "app_config.json", "{}", "In file app_config.json, key missing main_kfg_domain",
       true},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row ends with a quit request, which must not carry over into the next one.
    engine::World::Reset();
    coretest::LogCapture log;
    coretest::TempAssets broken;
    broken.WithValidConfigs();
    if (c.remove) broken.RemoveStreaming(c.file);
    else broken.WriteStreaming(c.file, c.text);
    broken.Use();
    engine::StreamingAssets::SetPacked(c.packed);
    int raised = 0;
    QBParseJsonConfig::Init().Add([&] { ++raised; });
    MakeReader();
    // Packed reads finish on a later frame, so one frame would be too few for those rows.
    Frames(6);
    const auto errors = log.Of(LogType::Error);
    // Must be an ASSERT, as errors[0] is read next. One error also means that a failure is not
    // reported twice.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message may vary.
    EXPECT_EQ(errors[0].rfind(c.errorHead, 0), 0u) << errors[0];
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), QBParseJsonConfig::kConfigErrorExitCode);
    EXPECT_EQ(raised, c.barrierOpens ? 1 : 0);
    EXPECT_EQ(QBParseJsonConfig::isInit, c.barrierOpens);
  }
}

}  // namespace
