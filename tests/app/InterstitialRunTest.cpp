// The app's own interstitial windows through the real scenes from "SceneCustomCode": three
// runs over one preferences file, the configuration of examples/offers-config.json from a
// loopback configuration service, the consent answered, each run replaying
// examples/offers-run.txt on the 1280 x 720 desktop as the README's commands do. Each run
// counts itself in "Session", opens its slot's start interstitial on the first close of
// the country panel, drops the request made inside the cooldown, opens its cycle's first
// element after it, and, after "My countries", swallows a tap on France until its second
// element shows.
// And the cross-promotion window's run (examples/cross-promo.txt over
// examples/cross-promo-config.json), as the README has it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/CrossPromoTimer.h"
#include "ads/InterstitialEventManager.h"
#include "ads/InterstitialManager.h"
#include "ads/KfgCrossPromoManager.h"
#include "ads/KfgInfoManager.h"
#include "ads/OfferButtonText.h"
#include "core/HVBconfigsHandler.h"
#include "app/CrossPromoTemplate.h"
#include "app/InterstitialWindows.h"
#include "app/Scenes.h"
#include "engine/device/Device.h"
#include "engine/host/Host.h"
#include "engine/host/HostServices.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"
#include "map/CountryDataHolderAndHandler.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/OffersService.h"
#include "support/ScratchDir.h"

namespace {

namespace IM = GameDev::InterstitialManager;
const std::string kExamples = std::string(GL_ASSETS_DIR) + "/../examples/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What one run saw, each with its frame.
struct Seen {
  long frame;
  std::string what;  // "request", "open <id>", "close <id>", "country <key>"
};

class InterstitialRunTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    End();
    EngineTest::TearDown();
  }

  // One run of the app to its last frame, replaying `script` against the configuration
  // service answering `configFile` (both in examples/); `each` looks after every frame.
  // Answers what it saw.
  std::vector<Seen> Run(long frames, const std::string& script = "offers-run.txt",
                        const std::function<void(long)>& each = {}) {
    if (!offers) offers = std::make_unique<testsupport::OffersService>(ReadFile(kExamples + configFile));
    End();
    engine::World::Reset();
    const std::string settings = ReadFile(kExamples + "offers.json");
    ASSERT_RESULT(engine::Device::ApplySettingsJson(settings, "offers.json"));
    engine::Device::SetScreenSize(1280, 720);
    offers->Use();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::Prefs::Open(dir / "prefs.sqlite");
    engine::HostOptions o;
    o.width = 1280;
    o.height = 720;
    EXPECT_TRUE(engine::Host::Open(o));
    EXPECT_EQ(engine::HostServices::Install(kExamples + script), "");
    // Nothing watched here needs the picture (the README's runs draw it): frames go undrawn,
    // which keeps three runs short under the sanitizers.
    engine::World::RemoveSystem("host.render");
    open = true;
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
    std::vector<Seen> seen;
    auto note = [&seen](const std::string& what) { seen.push_back({engine::Time::frameCount(), what}); };
    bool listening = false;
    while (engine::Time::frameCount() < frames) {
      engine::Host::Frame();
      // The hub and the map's signals are fresh each run: listen once the map is up.
      if (!listening && engine::SceneManager::GetActiveScene().name == app::kMapSceneName) {
        listening = true;
        IM::InterstitialEventManager::onShowInterstitial().Add(this, this, [note] { note("request"); });
        IM::InterstitialEventManager::onActivateInterstitialWindow().Add(
            this, this, [note](const IM::InterstitialWindowPtr& w, bool status) { note((status ? "open " : "close ") + w->Id()); });
        GLD::CountryDataHolderAndHandler::CountryToShow().Add(this, this, [note](const std::string& key) { note("country " + key); });
      }
      if (each) each(engine::Time::frameCount());
    }
    return seen;
  }
  static std::vector<std::string> Between(const std::vector<Seen>& seen, long from, long to) {
    std::vector<std::string> out;
    for (const Seen& s : seen)
      if (s.frame >= from && s.frame < to) out.push_back(s.what);
    return out;
  }
  void End() {
    if (!open) return;
    engine::World::Quit();
    engine::HostServices::Uninstall();
    engine::Host::Close();
    engine::Prefs::Close();
    open = false;
  }
  static void ASSERT_RESULT(const std::string& error) { ASSERT_EQ(error, ""); }

  testsupport::ScratchDir dir;
  std::string configFile = "offers-config.json";
  std::unique_ptr<testsupport::OffersService> offers;
  bool open = false;
};

TEST_F(InterstitialRunTest, EachRunOpensItsStartThenItsCycleBehindTheCooldownAndTheListsBlock) {
  struct Expected {
    const char* start;
    const char* first;
    const char* second;
  };
  const Expected runs[] = {{"offer_share", "offer_photos", "network"},
                           {"network", "network", "offer_share"},
                           {"offer_photos", "offer_share", "offer_photos"}};
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Expected& e = runs[run - 1];
    bool blockedAt460 = false;
    const std::vector<Seen> seen = Run(520, "offers-run.txt", [&](long frame) {
      if (frame == 460) blockedAt460 = engine::Object::Find(app::kBlockName) != nullptr;
    });
    EXPECT_EQ(engine::Prefs::GetInt(IM::InterstitialManager::sessionKey), run);
    // Each request is noted after the scheduler has answered it: "open <id>", "request".
    auto opens = [](const char* id) { return std::vector<std::string>{std::string("open ") + id, "request", std::string("close ") + id}; };
    // The panel's first close: the start interstitial, closed by its button (an offer) or
    // by the end of its ad (network); the cooldown starts then.
    EXPECT_EQ(Between(seen, 35, 130), opens(e.start));
    // The close inside the cooldown asks and gets nothing.
    EXPECT_EQ(Between(seen, 130, 230), (std::vector<std::string>{"country FR", "request"}));
    // After it, the cycle's first element.
    std::vector<std::string> first = opens(e.first);
    first.insert(first.begin(), "country FR");
    EXPECT_EQ(Between(seen, 230, 430), first);
    // "My countries": the tap on France during the block reaches nothing; the second
    // element opens as the block lifts, a second after the list.
    EXPECT_TRUE(blockedAt460);
    EXPECT_EQ(Between(seen, 430, 520), (std::vector<std::string>{std::string("open ") + e.second, "request"}));
    EXPECT_EQ(Between(seen, 490, 493).size(), 2u) << "the open, 60 frames after the list's";
  }
  EXPECT_EQ(offers->Requests(), 3u) << "one fetch a run";
}

// The README's cross-promotion run: the window is the run's start interstitial, its video
// plays, the sound switch mutes it, the cross shows after the 5 s countdown, opens the
// promoted app's page at its first click and closes the window with its cooldown at the
// second.
TEST_F(InterstitialRunTest, TheCrossPromotionRunPlaysCountsDownOpensThePageThenCloses) {
  namespace CP = GameDev::InterstitialManager::Extensions;
  configFile = "cross-promo-config.json";
  engine::Application::SetDesktopOpenerEnabled(false);
  struct Look {
    bool playing = false, muted = false;
    float cross = -1;
    std::string seconds;
  };
  std::map<long, Look> looks;
  double coolDown = 0;
  const std::vector<Seen> seen = Run(450, "cross-promo.txt", [&](long frame) {
    if (frame == 450) coolDown = IM::InterstitialTimerManager::currentInterstitialCoolDown().RestOfTime();
    if (frame != 100 && frame != 300 && frame != 345 && frame != 400) return;
    engine::Object* window = engine::Object::Find(app::kCrossPromoId);
    if (!window || !window->activeInTree()) return;
    Look& look = looks[frame];
    const auto* player = window->GetComponentInChildren<engine::VideoPlayer>();
    look.playing = player->isPlaying();
    look.muted = player->GetDirectAudioMute(0);
    look.cross = window->GetComponentInChildren<CP::CrossPromoCrossManager>()->GetComponent<engine::CanvasGroup>()->alpha;
    look.seconds = window->GetComponentInChildren<CP::CrossPromoTimerManager>()->timerText->text();
  });
  // France's panel closed at frame 40: the window opens; the second cross click closes it.
  EXPECT_EQ(Between(seen, 35, 50), (std::vector<std::string>{"open cross_promo", "request"}));
  EXPECT_EQ(Between(seen, 50, 420), std::vector<std::string>{});
  EXPECT_EQ(Between(seen, 420, 450), std::vector<std::string>{"close cross_promo"});
  ASSERT_EQ(looks.size(), 4u) << "open until the second click";
  EXPECT_TRUE(looks[100].playing);
  EXPECT_FALSE(looks[100].muted);
  EXPECT_EQ(looks[100].seconds, "5") << "its tick at the opening; the next comes a second on";
  EXPECT_EQ(looks[100].cross, 0);
  EXPECT_TRUE(looks[300].muted) << "the sound switch at frame 200";
  EXPECT_EQ(looks[300].seconds, "1");
  EXPECT_EQ(looks[300].cross, 0);
  EXPECT_EQ(looks[345].cross, 1) << "5 s after the opening";
  EXPECT_TRUE(looks[400].playing) << "the page opened, the window stays";
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedUrls()[0].rfind("https://", 0), 0u);
  EXPECT_NEAR(coolDown, 30 - 29 / 60.0, 0.05) << "the cross-promotion's interval from the close";
}

TEST(ShippedOffersTest, TheShippedConfigurationNamesOnlyTheAppsWindowsAndKeys) {
  engine::World::Reset();
  testsupport::LogCapture log;
  app::RegisterInterstitialAssets();
  engine::Prefs::SetString(HVBconfigsHandler::STORAGE_KEY, testsupport::OffersService::Shipped());
  HVBStaticData::one_call = true;  // as after the run's fetch
  auto* provider = engine::Object::Create("Provider")->AddComponent<IM::KfgInfoManager>();
  provider->interstitialData = app::InterstitialCatalogue();
  const auto cycles = provider->GetInterstitialCycles();
  const auto starts = provider->GetStartInterstitialDatas();
  // Its cross-promotion settings are all names and numbers the window knows.
  namespace CP = GameDev::InterstitialManager::Extensions;
  auto* crossPromo = engine::Object::Create("CrossPromoSettings")->AddComponent<CP::KfgCrossPromoManager>();
  crossPromo->timerOptions = std::make_shared<CP::TimerOptions>();
  crossPromo->crossOptions = std::make_shared<CP::CrossOptions>();
  crossPromo->videoOptions = std::make_shared<CP::VideoOptions>();
  EXPECT_NO_THROW(crossPromo->InitHvb());
  EXPECT_EQ(crossPromo->timerOptions->crossTime, 5);
  EXPECT_EQ(crossPromo->crossOptions->crossPosition, CP::ObjectPosition::top_right);
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  ASSERT_EQ(cycles.size(), 2u);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(cycles[0].interstitialData.size(), 4u);
  EXPECT_EQ(cycles[0].interstitialData.back()->Id(), app::kCrossPromoId) << "the first run's cycle ends with it";
  EXPECT_EQ(cycles[1].interstitialData.size(), 3u);
  EXPECT_EQ(starts[0].interstitialData->Id(), app::kOfferShareId) << "the first run's";
  for (const auto& key : IM::KfgInfoManager::markData()->InterstitialKeys) EXPECT_TRUE(key.isShowing) << key.key;
  // Every offer window's button has a label in each of the app's languages.
  using L = engine::SystemLanguage;
  for (const char* id : {app::kOfferPhotosId, app::kOfferShareId})
    for (L language : {L::English, L::German, L::Spanish, L::French, L::Russian})
      EXPECT_NE(IM::OfferButtonTextParser::CurrentButtonText(
                    *engine::Resources::LoadData<IM::InterstitialData>(app::InterstitialDataPath(id)), language),
                "")
          << id;
  engine::World::Reset();
}

}  // namespace
