// The "offers" configuration: the provider's one parse a run and the lists it builds, the
// intervals and key switches it writes into the assets, what bad members and unreadable
// texts do, the shipped copy in local mode, and the readers that serve scenes (button
// labels, placement buttons, the registry, the custom path reader).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/CustomDataParser.h"
#include "ads/InterstitialContainer.h"
#include "ads/InterstitialManager.h"
#include "ads/InterstitialPlaceButton.h"
#include "ads/KfgInfoManager.h"
#include "ads/Mark.h"
#include "ads/OfferButtonText.h"
#include "ads/TimerManager.h"
#include "core/CustomResourcesManager.h"
#include "core/HVBconfigsHandler.h"
#include "engine/device/Device.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

using namespace adstest;
using engine::Object;
using IM::KfgInfoManager;

// The preferences key that holds the whole configuration as one text. Store writes it, the
// provider and the scene readers read it, and a shipped copy in local mode lands under the same
// key.
constexpr const char* kStorage = "default_storage_configs";

// Both arguments are pasted in as raw JSON, so a text value must bring its own quotes: the default
// version "\"3\"" becomes "version": "3", and a config of "\"x\"" makes a section of the wrong
// kind.
std::string Offers(const std::string& config, const std::string& version = "\"3\"") {
  return R"({"offers": {"version": )" + version + R"(, "config": )" + config + "}}";
}

class OffersConfigTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Begin();
  }
  // The base reset also empties the log, so the warning counts in the loops below start from zero
  // for each case. Begin must follow it to give the new run a catalogue and key list with their
  // own values again.
  void NewRun() {
    AdsTest::NewRun();
    Begin();
  }
  // The stored configuration, as a run finds it after the client's one fetch.
  static void Store(const std::string& text) {
    engine::Prefs::SetString(kStorage, text);
    HVBStaticData::one_call = true;
  }
  // The provider with the catalogue A, B, C and "7" on an object of its own.
  KfgInfoManager* Provider(bool withDefaults = false) {
    auto* provider = Object::Create("Provider")->AddComponent<KfgInfoManager>();
    // The fields are filled after AddComponent, which works because the component first needs them
    // at its first frame, its first list request or a direct HvbParse. The provider shares the
    // catalogue's objects, so intervals it writes show up through Catalogue.
    provider->interstitialData = catalogue;
    if (withDefaults) {
      provider->defaultInterstitial = Data("D");
      provider->defaultStartInterstitial = Data("DS");
    }
    return provider;
  }
  // "A,B|B": the cycles of the run slots; "A|-": the start interstitials ("-" for none).
  static std::string Ids(const std::vector<IM::InterstitialCyclesData>& cycles) {
    // Separators go in front of each element but the first, so an empty list and a list holding
    // one empty cycle both read "". Tell those two apart by the warning count, not by this text.
    std::string s;
    for (size_t c = 0; c < cycles.size(); ++c) {
      s += c ? "|" : "";
      for (size_t i = 0; i < cycles[c].interstitialData.size(); ++i) s += (i ? "," : "") + cycles[c].interstitialData[i]->Id();
    }
    return s;
  }
  static std::string Ids(const std::vector<IM::StartInterstitialData>& starts) {
    std::string s;
    // A start whose id is unknown and has no default still takes its place in the list with a null
    // pointer. It must be shown as "-", since calling Id on it would dereference null.
    for (size_t i = 0; i < starts.size(); ++i) s += (i ? "|" : "") + (starts[i].interstitialData ? starts[i].interstitialData->Id() : "-");
    return s;
  }
  // Answers the very object the provider works on, or null for an id outside A, B, C and 7. The
  // callers dereference the result without a test, so they may ask for these four alone.
  IM::InterstitialDataPtr Catalogue(const std::string& id) const {
    for (const auto& d : catalogue)
      if (d->Id() == id) return d;
    return nullptr;
  }
  // Asks markData anew at each call, so it sees the list that the parse changed. A key that is not
  // in the list answers false, just like one switched off, so it says something useful for
  // "closed" and "opened" only.
  bool KeyOn(const std::string& key) const {
    for (const auto& k : KfgInfoManager::markData()->InterstitialKeys)
      if (k.key == key) return k.isShowing;
    return false;
  }

  std::vector<IM::InterstitialDataPtr> catalogue;

 private:
  void Begin() {
    catalogue = {Data("A"), Data("B"), Data("C"), Data("7")};
    // The factory builds a new list with both keys on. That is why "closed", switched off by one
    // run's configuration, reads true again after NewRun and before the next parse.
    engine::Resources::RegisterData<IM::MarkData>(IM::Mark::kMarkDataPath, [] {
      auto keys = std::make_shared<IM::MarkData>();
      keys->InterstitialKeys = {{"closed", true}, {"opened", true}};
      return keys;
    });
  }
};

// A slot in InterstitialOnSessions holds indexes into Cycles and StartInterstitial, not ids. In
// the first case slot 0 names cycle 1 and start 0, and slot 1 names cycle 0 and start 1, which
// gives "B,C|A" and "A|B".
TEST_F(OffersConfigTest, TheSectionBuildsTheListsOfTheRunSlotsAndChangesTheAssetsForTheRun) {
  struct Case {
    const char* name;
    std::string config;
    bool defaults;
    std::string cycles, starts;  // of the run slots, as Ids gives them
    int warnings;
  };
  // A slot index past the list drops the entry with a warning, so slots 5 and 1 leave just "B". An
  // unknown id inside a cycle is left out (A, X, C gives "A,C") or replaced by the default
  // ("A,D,C"), while an unknown start keeps its place as null or takes the default start.
  const std::vector<Case> cases = {
      {"slots name cycles 1 and 0", R"({"Cycles": [["A"], ["B", "C"]], "StartInterstitial": ["A", "B"],
          "InterstitialOnSessions": [{"Cycles": 1, "StartInterstitial": 0}, {"Cycles": 0, "StartInterstitial": 1}]})",
       false, "B,C|A", "A|B", 0},
      {"a slot without a start: later ones move up", R"({"Cycles": [["A"], ["B"]], "StartInterstitial": ["A", "B"],
          "InterstitialOnSessions": [{"Cycles": 0}, {"Cycles": 1, "StartInterstitial": 1}]})",
       false, "A|B", "B", 0},
      {"a slot naming cycle 5", R"({"Cycles": [["A"], ["B"]], "InterstitialOnSessions": [{"Cycles": 5}, {"Cycles": 1}]})",
       false, "B", "", 1},
      {"an unknown middle id, no default", R"({"Cycles": [["A", "X", "C"]], "InterstitialOnSessions": [{"Cycles": 0}]})",
       false, "A,C", "", 1},
      {"an unknown middle id, a default", R"({"Cycles": [["A", "X", "C"]], "InterstitialOnSessions": [{"Cycles": 0}]})",
       true, "A,D,C", "", 1},
      {"7 names the id \"7\"", R"({"Cycles": [[7, "7"]], "InterstitialOnSessions": [{"Cycles": 0}]})", false, "7,7", "", 0},
      {"an unknown start, no default", R"({"StartInterstitial": ["X"], "InterstitialOnSessions": [{"StartInterstitial": 0}]})",
       false, "", "-", 1},
      {"an unknown start, a default", R"({"StartInterstitial": ["X"], "InterstitialOnSessions": [{"StartInterstitial": 0}]})",
       true, "", "DS", 1},
      {"an empty cycle", R"({"Cycles": [[]], "InterstitialOnSessions": [{"Cycles": 0}]})", false, "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(Offers(c.config));
    KfgInfoManager* provider = Provider(c.defaults);
    // This first list request triggers the parse, since no frame has run and start-up has not
    // ended. The configuration must therefore be stored before it.
    EXPECT_EQ(Ids(provider->GetInterstitialCycles()), c.cycles);
    EXPECT_EQ(Ids(provider->GetStartInterstitialDatas()), c.starts);
    // Counted after both list requests, so a warning that the second request repeated would fail
    // the case.
    EXPECT_EQ(static_cast<int>(log.warnings.size()), c.warnings) << (log.warnings.empty() ? "" : log.warnings[0]);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(KfgInfoManager::OffersVersion(), "3");
    // The parse happens once a run, so without a new run the next case would still see this case's
    // lists.
    NewRun();
  }
}

TEST_F(OffersConfigTest, IntervalsAndKeySwitchesChangeTheSharedAssetsUntilTheRunEnds) {
  Store(Offers(R"({"Interstitial": {"A": {"interval": 30.9}, "B": {"interval": "12"}, "X": {"interval": 5}},
                   "InterstitialKeys": {"closed": false, "unknown": false}})"));
  // Calls the parse directly, with neither a frame nor a list request. The interval 30.9 loses its
  // fraction and becomes 30, the text "12" is taken as the number 12, and C, which the section
  // does not name, keeps 60.
  Provider()->HvbParse();
  EXPECT_EQ(Catalogue("A")->Interval(), 30);
  EXPECT_EQ(Catalogue("B")->Interval(), 12);
  EXPECT_EQ(Catalogue("C")->Interval(), 60);
  EXPECT_FALSE(KeyOn("closed")) << "every holder of the key list sees it";
  EXPECT_TRUE(KeyOn("opened"));
  // The one warning belongs to the unknown key. The interval for the unknown id X is passed over
  // without a line, so the two kinds of unknown name are treated differently.
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("offers/config/InterstitialKeys/unknown"), std::string::npos) << log.warnings[0];

  // The next run starts from the assets' own values; the section applies again.
  const std::string stored = engine::Prefs::GetString(kStorage);
  NewRun();
  EXPECT_TRUE(KeyOn("closed"));
  Store(stored);
  Provider()->HvbParse();
  EXPECT_FALSE(KeyOn("closed"));
}

// The cases fall into two groups. A bad member costs one warning and the rest of the section still
// applies, so the start "B" comes up; a text that cannot be read as a whole costs one error and
// applies nothing, so the first request opens nothing.
TEST_F(OffersConfigTest, BadMembersWarnAndGetWhatTheirAbsenceGetsAndTheNextRequestWorks) {
  struct Case {
    const char* name;
    std::string stored;
    const char* line;  // a part of the one warning or error line
    bool error;
    int intervalOfA;
    bool closedOn;
    std::string cycles;
  };
  // Every case also names the start "B", so the run's first request shows whether the
  // scheduler still works.
  auto with = [](const std::string& members) {
    return Offers(R"({"StartInterstitial": ["B"], "InterstitialOnSessions": [{"StartInterstitial": 0}])" +
                  (members.empty() ? "" : ", " + members) + "}");
  };
  // Two of the large numbers end differently: 1e999 does not fit the JSON reader, so the entire
  // text is refused, while 3e9 reads well but is above the int limit of 2147483647, so just that
  // interval is refused and stays 60.
  const std::vector<Case> cases = {
      {"an interval past the reader's range", with(R"("Interstitial": {"A": {"interval": 1e999}})"), "не читается", true,
       60, true, ""},
      {"an interval below 0", with(R"("Interstitial": {"A": {"interval": -5}})"), "offers/config/Interstitial/A/interval = -5",
       false, 60, true, ""},
      {"an interval past int", with(R"("Interstitial": {"A": {"interval": 3e9}})"), "остаётся 60", false, 60, true, ""},
      {"an interval of text", with(R"("Interstitial": {"A": {"interval": "abc"}})"), "= \"abc\"", false, 60, true, ""},
      {"a section of the wrong kind", with(R"("Interstitial": [1])"), "offers/config/Interstitial = [1]", false, 60, true,
       ""},
      {"a switch of text", with(R"("InterstitialKeys": {"closed": "abc"})"), "остаётся true", false, 60, true, ""},
      {"cycles as an object", with(R"("Cycles": {})"), "offers/config/Cycles = {}", false, 60, true, ""},
      {"one empty cycle", with(R"("Cycles": [[]])"), "пустой цикл", false, 60, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.stored);
    Object* o = Object::Create("Scheduler");
    o->AddComponent<IM::InterstitialManager>();
    auto* provider = o->AddComponent<KfgInfoManager>();
    provider->interstitialData = catalogue;
    // The scheduler on the same object asks for the lists during this frame, and that starts the
    // parse although start-up has not ended. The provider's catalogue has to be in place before
    // it.
    Frames(1);
    const auto& lines = c.error ? log.errors : log.warnings;
    // Stops the test when the count is wrong, because the next line reads lines[0]. It also proves
    // that a bad member is reported once, not again by the scheduler's further requests.
    ASSERT_EQ(lines.size(), 1u) << (log.all.empty() ? "" : log.all.back());
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    EXPECT_TRUE(KfgInfoManager::IsInitialized());
    EXPECT_EQ(Catalogue("A")->Interval(), c.intervalOfA);
    EXPECT_EQ(KeyOn("closed"), c.closedOn);
    EXPECT_EQ(Ids(provider->GetInterstitialCycles()), c.cycles);
    EXPECT_EQ(Request(), c.error ? "" : "B") << "the run's first request";
    NewRun();
  }

  // Slot members that are no whole number from 0 give no entry.
  Store(Offers(R"({"Cycles": [["A"], ["B"]], "InterstitialOnSessions": [{"Cycles": "abc"}, {"Cycles": -5}, {"Cycles": 1.5},
                   {"Cycles": "1"}, "slot"]})"));
  // Of the five slots one is usable: "1" is text but reads as the whole number 1 and names cycle
  // B. "abc", -5, 1.5 and the slot that is no object give the four warnings.
  EXPECT_EQ(Ids(Provider()->GetInterstitialCycles()), "B");
  EXPECT_EQ(log.warnings.size(), 4u);
  NewRun();
  // "offers" or "config" of the wrong kind: nothing applied.
  for (const std::string& text : {std::string(R"({"offers": []})"), Offers(R"("x")")}) {
    Store(text);
    EXPECT_EQ(Ids(Provider()->GetInterstitialCycles()), "");
    EXPECT_EQ(log.warnings.size(), 1u) << text;
    NewRun();
  }
}

TEST_F(OffersConfigTest, AnUnreadableStoredTextIsOneErrorAppliesNothingAndIsNotTriedAgain) {
  Store("<html>");
  bool later = false;
  auto* provider = Provider();
  // Its parse runs at the end of start-up and never stops the handlers after it.
  Frames(1);
  // Added after the frame in which the provider first ran, so it stands behind the provider's own
  // handler. An error escaping from the parse would stop the raise and leave the flag false.
  CustomCode::CustomResourcesManager::EndInit().Add([&] { later = true; });
  CustomCode::CustomResourcesManager::EndInit().Raise();
  EXPECT_TRUE(later);
  // A failed parse counts as done too. This is what keeps the two list requests below from reading
  // the bad text again and logging a second error.
  EXPECT_TRUE(KfgInfoManager::IsInitialized());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Сохранённая конфигурация не читается ("), std::string::npos) << log.errors[0];
  EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "");
  EXPECT_EQ(Ids(provider->GetStartInterstitialDatas()), "");
  EXPECT_EQ(log.errors.size(), 1u) << "the list requests parse nothing again";
  EXPECT_EQ(KfgInfoManager::OffersVersion(), "");
}

TEST_F(OffersConfigTest, TheParseRunsOncePerRunAtTheEndOfStartUpOrTheFirstListRequest) {
  Store(Offers(R"({"Cycles": [["A"]], "InterstitialOnSessions": [{"Cycles": 0}]})"));
  auto* provider = Provider();
  Frames(1);
  EXPECT_FALSE(KfgInfoManager::IsInitialized()) << "start-up has not ended";
  EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "A") << "the first list request parses";
  // A configuration stored later changes nothing in this run.
  Store(Offers(R"({"Cycles": [["B"]], "InterstitialOnSessions": [{"Cycles": 0}]})"));
  // The end of start-up now comes after the parse, so the provider's handler must find nothing
  // left to do. Parsing again here would pick up the newly stored "B".
  CustomCode::CustomResourcesManager::EndInit().Raise();
  EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "A");
  // Start-up over before the provider's first run: it parses then.
  NewRun();
  Store(Offers(R"({"Cycles": [["B"]], "InterstitialOnSessions": [{"Cycles": 0}]})"));
  // Nothing raises EndInit in this run, so a provider that waited for the event alone would not
  // parse in the frame below. It has to look at this flag when it first runs.
  CustomCode::CustomResourcesManager::isInit = true;
  provider = Provider();
  Frames(1);
  // Checked before the list request, which would parse by itself and hide a missed first run.
  EXPECT_TRUE(KfgInfoManager::IsInitialized());
  EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "B");
}

TEST_F(OffersConfigTest, LocalModeStoresOnlyASoundShippedCopy) {
  testsupport::ScratchDir streaming;
  engine::StreamingAssets::SetRoot(streaming.path().string());
  const std::string kept = Offers(R"({"Cycles": [["C"]], "InterstitialOnSessions": [{"Cycles": 0}]})");
  struct Case {
    const char* name;
    // No value means that no file is written, and an empty string means a file of zero bytes. The
    // two are reported with different lines.
    std::optional<std::string> shipped;
    bool packed;
    const char* line;
  };
  for (const Case& c : {Case{"missing", std::nullopt, false, "не прочитана"}, Case{"empty", std::string(), false, "пуста"},
                        Case{"not JSON", std::string("<html>"), false, "не читается ("},
                        Case{"not an object", std::string("[1]"), false, "не JSON-объект"},
                        Case{"missing from a packed folder", std::nullopt, true, "не прочитана"}}) {
    SCOPED_TRACE(c.name);
    // The folder is shared by all cases, so a file left by the case before would turn "missing"
    // into something else.
    std::filesystem::remove(streaming.path() / "default_storage_config.json");
    if (c.shipped) streaming.Put("default_storage_config.json", *c.shipped);
    engine::StreamingAssets::SetRoot(streaming.path().string());
    engine::StreamingAssets::SetPacked(c.packed);
    engine::Prefs::SetString(kStorage, kept);
    auto* provider = Provider();
    // Must be set before the first list request, because the provider decides there whether to
    // look at the shipped copy. When that copy is unsound the stored text is left as it was and is
    // still parsed, hence "C".
    provider->local = true;
    EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "C") << "the stored configuration stays";
    EXPECT_EQ(engine::Prefs::GetString(kStorage), kept);
    EXPECT_TRUE(log.Contains(c.line)) << (log.errors.empty() ? "" : log.errors.back());
    NewRun();
  }
  // A sound copy replaces every provider's stored configuration, saved at once.
  const std::string shipped = Offers(R"({"Cycles": [["A"]], "InterstitialOnSessions": [{"Cycles": 0}]})");
  streaming.Put("default_storage_config.json", shipped);
  engine::StreamingAssets::SetRoot(streaming.path().string());
  engine::StreamingAssets::SetPacked(true);
  engine::Prefs::SetString(kStorage, R"({"other": {"version": "1", "config": {}}})");
  auto* provider = Provider();
  provider->local = true;
  EXPECT_EQ(Ids(provider->GetInterstitialCycles()), "A");
  engine::World::Reset();  // a crash: only what was saved stays
  engine::Prefs::Open(dir / "prefs.sqlite");
  // The shipped text is compared whole, so it replaced the stored one and was not merged into it:
  // the "other" section is gone. Reading it from the reopened database proves that the provider
  // itself saved it.
  EXPECT_EQ(engine::Prefs::GetString(kStorage), shipped);
}

// ---- Readers for scenes ----------------------------------------------------------------------

TEST_F(OffersConfigTest, AButtonLabelTakesTheSystemLanguagesTextElseEnglishElseNothing) {
  struct Case {
    const char* texts;
    engine::SystemLanguage language;
    const char* label;
  };
  using L = engine::SystemLanguage;
  // Both Chinese variants share the ZH text. A language without a text falls back to EN and not to
  // whatever else is there, so German with RU alone gives an empty label, and a button_text that
  // is no object gives an empty one even for English.
  for (const Case& c : {Case{R"({"EN": "OK", "RU": "Да"})", L::German, "OK"}, Case{R"({"RU": "Да"})", L::German, ""},
                        Case{R"({"EN": "OK", "DE": "Gut"})", L::German, "Gut"},
                        Case{R"({"EN": "OK", "ZH": "好"})", L::ChineseSimplified, "好"},
                        Case{R"({"EN": "OK", "ZH": "好"})", L::ChineseTraditional, "好"},
                        Case{R"({"EN": "OK", "XX": "?"})", L::Unknown, "OK"}, Case{R"("OK")", L::English, ""}}) {
    SCOPED_TRACE(c.texts);
    // No new run is needed between cases, since this reader goes to the stored text at each call
    // and does not depend on the provider's one parse.
    Store(Offers(std::string(R"({"Interstitial": {"A": {"button_text": )") + c.texts + "}}}"));
    EXPECT_EQ(IM::OfferButtonTextParser::CurrentButtonText(*Catalogue("A"), c.language), c.label);
  }
  EXPECT_EQ(log.warnings.size(), 1u) << "the text that is no object";

  // The label is fixed when it is made.
  engine::Application::SetSystemLanguage(L::Russian);
  Store(Offers(R"({"Interstitial": {"A": {"button_text": {"EN": "OK", "RU": "Да"}}}})"));
  Object* o = Object::Create("Label");
  // The object stays inactive until its data is set, because the label is made when the object
  // becomes active and needs the data by then.
  o->SetActive(false);
  auto* text = o->AddComponent<engine::Text>();
  o->AddComponent<OfferButtonText>()->interstitialData = Catalogue("A");
  o->SetActive(true);
  EXPECT_EQ(text->text(), "Да");
  Store(Offers("{}"));
  // Switching the object off and on enables the component once more. The label keeps "Да" although
  // the stored section is now empty, so enabling again does not read the configuration again.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(text->text(), "Да");
  engine::Prefs::DeleteKey(kStorage);
  EXPECT_EQ(IM::OfferButtonTextParser::CurrentButtonText(*Catalogue("A"), L::Russian), "");
}

TEST_F(OffersConfigTest, APlacementButtonOpensTheConfiguredWindowDirectlyAndTheRegistryIsTheFirst) {
  Object* registryObject = Object::Create("Registry");
  registryObject->AddComponent<IM::InterstitialContainer>()->interstitialDatas = catalogue;
  // A later registry does not take over: Instance stays with the first, and just that one is kept
  // across scene loads.
  Object* second = Object::Create("Registry 2");
  second->AddComponent<IM::InterstitialContainer>();
  ASSERT_TRUE(IM::InterstitialContainer::Instance());
  EXPECT_EQ(&IM::InterstitialContainer::Instance()->gameObject(), registryObject);
  EXPECT_TRUE(registryObject->SurvivesSceneLoads());
  EXPECT_FALSE(second->SurvivesSceneLoads());
  EXPECT_EQ((*IM::InterstitialContainer::Instance())["B"], Catalogue("B"));
  EXPECT_EQ((*IM::InterstitialContainer::Instance())["X"], nullptr);

  Store(Offers(R"({"InterstitialPlaces": {"menu": "B", "lost": "X"}})"));
  auto place = [&](const std::string& id) {
    Object* o = Object::Create("Place " + id);
    // The button looks up its place when it is enabled, so the id and the scene's own window C
    // must be set while the object is inactive.
    o->SetActive(false);
    auto* b = o->AddComponent<engine::Button>();
    auto* p = o->AddComponent<IM::InterstitialPlaceButton>();
    p->interstitialPlaceId = id;
    p->interstitialWindow = Catalogue("C")->interstitialWindow;
    o->SetActive(true);
    return std::pair{b, p};
  };
  auto [menuButton, menu] = place("menu");
  auto [lostButton, lost] = place("lost");
  auto [plainButton, plain] = place("plain");
  EXPECT_EQ(menu->interstitialWindow, Catalogue("B")->interstitialWindow);
  EXPECT_EQ(lost->interstitialWindow, Catalogue("C")->interstitialWindow) << "an id the registry lacks keeps the scene's";
  EXPECT_EQ(plain->interstitialWindow, Catalogue("C")->interstitialWindow);
  // "lost" warns because its entry names an id that the registry does not have. "plain" has no
  // entry at all, which is normal and stays silent.
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("offers/config/InterstitialPlaces/lost"), std::string::npos) << log.warnings[0];
  IM::InterstitialTimerManager::AddTime(60);
  menuButton->onClick.Raise();
  EXPECT_EQ(opened, std::vector<std::string>{"B"}) << "no cooldown in the way";
}

// The path starts below offers/config, and the answer is JSON text, so a string keeps its quotes
// ("Promo" with them, not without). A missing member gives "null", and so does an empty path,
// which does not mean the whole section.
TEST_F(OffersConfigTest, TheCustomPathReaderAnswersTheJsonTextWhereItsWalkEnds) {
  Store(Offers(R"({"Interstitial": {"A": {"interval": 45, "name": "Promo"}}})"));
  struct Case {
    const char* path;
    const char* text;
  };
  for (const Case& c : {Case{"Interstitial/A/interval", "45"}, Case{"Interstitial/A/name", "\"Promo\""},
                        Case{"Interstitial/A", R"({"interval":45,"name":"Promo"})"}, Case{"Interstitial/B/interval", "null"},
                        Case{"", "null"}}) {
    SCOPED_TRACE(c.path);
    auto* parser = Object::Create("Parser")->AddComponent<IM::CustomDataParser>();
    parser->dataLink = c.path;
    EXPECT_EQ(parser->GetElement(), c.text);
  }
  auto* parser = Object::Create("Parser")->AddComponent<IM::CustomDataParser>();
  parser->Parse("Interstitial//A/");
  // Splitting keeps empty parts: the double slash gives one in the middle and the closing slash
  // one at the end, which makes six parts with the two fixed ones in front.
  EXPECT_EQ(parser->dataLinkArray, (std::vector<std::string>{"offers", "config", "Interstitial", "", "A", ""}));
  EXPECT_EQ(parser->currentJson->ToString(), "null") << "the walk stopped at the empty part";
}

}  // namespace
