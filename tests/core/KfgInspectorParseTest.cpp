// The scene binders of the remote configuration, each in a fixture scene over a loopback
// service: what they apply at an enable or Activate, the one fetch of a run, and the
// switcher that reads only the stored copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RemoteConfigTestSupport.h"
#include "core/KFG_Switcher.h"
#include "core/KfgInspectorParse.h"
#include "core/SuccessStringHandler.h"
#include "engine/ui/Text.h"

namespace {

using engine::LogType;
using engine::Object;
using namespace StageDev::Extensions::KfgInspectorParse;
using Strings = std::vector<std::string>;

const std::string kConfig = R"({
  "ShowObject": true, "Hide": false, "TextTrue": "true", "Number": 12, "Deep": {"a": {"b": true}},
  "Offer": "Offer", "Quoted": " 'Offer' ", "Inner": "say \"hi\"",
  "Texts": {"EN": "Hello", "US": "Howdy", "DE": "Hallo", "ZH": "Nihao"},
  "EmptyText": "", "NullText": "null", "Null": null,
  "Mode": "b", "Zed": "z", "Nested": {"Mode": "c"}
})";

class KfgBindersTest : public remotetest::RemoteConfigTest {
 protected:
  void SetUp() override {
    RemoteConfigTest::SetUp();
    SetAnswer(200, remotetest::OffersConfig("5", kConfig));
  }
  // A binder on an object that is activated only once the binder is set up, as a scene
  // builds it.
  template <class T>
  T* MakeBinder(const std::string& name, const std::function<void(T&)>& setUp) {
    Object* holder = Object::Create(name);
    holder->SetActive(false);
    T* binder = holder->AddComponent<T>();
    setUp(*binder);
    holder->SetActive(true);
    return binder;
  }
  static Object* Target(const std::string& name, bool active) {
    Object* o = Object::Create(name);
    o->SetActive(active);
    return o;
  }
};

TEST_F(KfgBindersTest, BoolEnableShowsOrHidesItsLiveObjectsAtEachEnable) {
  struct Case {
    const char* path;
    bool shown;
  };
  const Case cases[] = {{"ShowObject", true}, {"Hide", false},     {"Missing", false}, {"TextTrue", true},
                        {"Number", true},     {"Deep/a/b", true},  {"Deep/a", false},  {"Deep/x/b", false},
                        {"", false},          {"ShowObject/", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Object* a = Target("a", !c.shown);
    Object* b = Target("b", !c.shown);
    Object* gone = Target("gone", true);
    auto* binder = MakeBinder<KfgBoolEnable>("BoolEnable", [&](KfgBoolEnable& k) {
      k.kfgDataKey = c.path;
      k.obj = {a, gone, b};
      Object::Destroy(gone);
    });
    EXPECT_EQ(a->activeOwn(), c.shown);
    EXPECT_EQ(b->activeOwn(), c.shown);
    // Enabled again, it applies again.
    a->SetActive(!c.shown);
    binder->SetEnabled(false);
    binder->SetEnabled(true);
    EXPECT_EQ(a->activeOwn(), c.shown);
    // Activate applies whatever the enable switch says.
    b->SetActive(!c.shown);
    binder->ActivateOnEnable = false;
    binder->Activate();
    EXPECT_EQ(b->activeOwn(), c.shown);
  }
  EXPECT_EQ(ConfigRequests().size(), 1u) << "the first walk of the run fetched, later ones never";
}

TEST_F(KfgBindersTest, AFailedFetchIsNotRepeatedByLaterWalks) {
  SetAnswer(500, "down");
  Object* a = Target("a", false);
  for (int i = 0; i < 3; ++i) {
    auto* binder = MakeBinder<KfgBoolEnable>("BoolEnable", [&](KfgBoolEnable& k) { k.obj = {a}; });
    binder->SetEnabled(false);
    binder->SetEnabled(true);
  }
  EXPECT_EQ(HVBconfigsHandler::default_storage_configs_load(), "error");
  EXPECT_EQ(ConfigRequests().size(), 1u);
  EXPECT_FALSE(a->activeOwn()) << "the shipped copy has no ShowObject";
}

TEST_F(KfgBindersTest, CustomDataSetPassesTheTrimmedTextOnAndTheHandlerMatchesItIgnoringCase) {
  struct Case {
    const char* path;
    std::string received;
    bool success;  // a SuccessStringHandler with the default key "Offer" bound to it raises
  };
  const Case cases[] = {
      {"Offer", "Offer", true},        {"Quoted", "Offer", true},        {"Number", "12", false},
      {"Missing", "null", false},      {"Inner", R"(say \"hi\)", false},  {"Nested", R"({"Mode":"c"})", false},
      {"EmptyText", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* handler = Object::Create("Handler")->AddComponent<SuccessStringHandler>();
    int successes = 0;
    handler->stageEventSuccess.Add([&successes] { ++successes; });
    Strings received;
    auto* binder = MakeBinder<KfgCustomDataSet>("DataSet", [&](KfgCustomDataSet& k) {
      k.kfgDataKey = c.path;
      k.OnSetStringEvent.Add([&received](const std::string& s) { received.push_back(s); });
      k.OnSetStringEvent.Add(handler, &SuccessStringHandler::InputStringAction);
    });
    binder->Activate();
    EXPECT_EQ(received, (Strings{c.received, c.received}));
    EXPECT_EQ(successes, c.success ? 2 : 0);
  }

  auto* handler = Object::Create("Handler")->AddComponent<SuccessStringHandler>();
  int successes = 0;
  handler->stageEventSuccess.Add([&successes] { ++successes; });
  for (const char* text : {"offer", "OFFER", "Offer"}) handler->InputStringAction(text);
  for (const char* text : {"Offers", " Offer", "", "Öffer"}) handler->InputStringAction(text);
  EXPECT_EQ(successes, 3);
  handler->stringKey = "Straße";
  handler->InputStringAction("STRASSE");
  EXPECT_EQ(successes, 4) << "full case folding, the same on every device";
}

TEST_F(KfgBindersTest, TextChangerPicksTheDeviceLanguagesMemberOrLeavesTheLabel) {
  using engine::SystemLanguage;
  struct Case {
    SystemLanguage language;
    const char* region;
    const char* path;
    std::string label;  // "before" kept
  };
  const Case cases[] = {
      {SystemLanguage::English, "US", "Texts", "Howdy"},
      {SystemLanguage::English, "GB", "Texts", "Hello"},
      {SystemLanguage::German, "US", "Texts", "Hallo"},
      {SystemLanguage::Swedish, "SE", "Texts", "Hello"},
      {SystemLanguage::Swedish, "US", "Texts", "Howdy"},
      {SystemLanguage::ChineseTraditional, "TW", "Texts", "Nihao"},
      {SystemLanguage::Japanese, "JP", "Texts", ""},  // no member: the label empties
      {SystemLanguage::English, "US", "Offer", ""},   // a text has no members
      {SystemLanguage::English, "US", "Missing", "before"},
      {SystemLanguage::English, "US", "EmptyText", "before"},
      {SystemLanguage::English, "US", "NullText", "before"},
      {SystemLanguage::English, "US", "Null", "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::SystemLanguageName(c.language)) + " " + c.region + " " + c.path);
    engine::Application::SetSystemLanguage(c.language);
    engine::Device::SetRegion(c.region);
    engine::Text* label = nullptr;
    MakeBinder<KfgTextChanger>("Label", [&](KfgTextChanger& k) {
      k.kfgDataKey = c.path;
      label = k.gameObject().AddComponent<engine::Text>();
      label->SetText("before");
    });
    EXPECT_EQ(label->text(), c.label);
  }
  // The default device (English, region "US") reads "US".
  engine::Device::ResetToDefaults();
  EXPECT_EQ(KfgTextChanger::LanguageKey(), "US");

  log->lines.clear();
  MakeBinder<KfgTextChanger>("NoLabel", [](KfgTextChanger& k) { k.kfgDataKey = "Texts"; });
  EXPECT_EQ(log->Of(LogType::Warning), Strings{"KfgTextChanger: на объекте \"NoLabel\" нет текста"});
}

class KfgSwitcherTest : public KfgBindersTest {
 protected:
  struct Candidates {
    Object* a;
    Object* b;
    Object* c;
    std::string States() const {
      std::string s;
      for (Object* o : {a, b, c}) s += o->activeOwn() ? '1' : '0';
      return s;
    }
  };
  // a on, b off, c on: a pass that reaches c would turn it off.
  KFG_Switcher* MakeSwitcher(Candidates& k, const std::function<void(KFG_Switcher&)>& setUp) {
    k = {Target("a", true), Target("b", false), Target("c", true)};
    auto* switcher = Object::Create("Switcher")->AddComponent<KFG_Switcher>();
    switcher->keyPairs = {{"a", k.a}, {"b", k.b}, {"c", k.c}};
    setUp(*switcher);
    Frames(1);  // its first run
    return switcher;
  }
};

TEST_F(KfgSwitcherTest, PicksTheCandidateOfTheStoredTextAtItsFirstRunWithoutFetching) {
  const std::string sound = remotetest::OffersConfig("5", kConfig);
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    Strings path;
    bool useDefault;
    std::string param;
    std::string states;  // a, b, c afterwards
    Strings warnings, errors;
  };
  const Case cases[] = {
      {"the value b", sound, {"Mode"}, true, "b", "011", {}, {}},  // c left as it was
      {"a path that goes on under a text leaf", sound, {"Mode", "deeper"}, true, "b", "011", {}, {}},
      {"two levels", sound, {"Nested", "Mode"}, true, "c", "001", {}, {}},
      {"no match, the default", sound, {"Zed"}, true, "z", "100", {}, {}},
      {"no match, no default", sound, {"Zed"}, false, "z", "000", {}, {}},
      {"the path ends on an object", sound, {"Nested", "Missing"}, true, "", "100", {}, {}},
      {"nothing stored", std::nullopt, {"Mode"}, true, "", "100", {}, {}},
      {"an unreadable stored text", std::string("{\"offers\": "), {"Mode"}, true, "", "100",
       {"KFG_Switcher: сохранённая конфигурация не читается"}, {}},
      {"no offers/config", std::string("{}"), {"Mode"}, true, "", "100", {}, {"Не Найден \"\" параметр"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) engine::Prefs::SetString(HVBconfigsHandler::STORAGE_KEY, *c.stored);
    else engine::Prefs::DeleteKey(HVBconfigsHandler::STORAGE_KEY);
    log->lines.clear();
    Candidates k{};
    KFG_Switcher* switcher = MakeSwitcher(k, [&](KFG_Switcher& s) {
      s.Path = c.path;
      s.UseDefault = c.useDefault;
    });
    EXPECT_EQ(switcher->param_congig, c.param);
    EXPECT_EQ(k.States(), c.states);
    EXPECT_FALSE(switcher->NeedToPArse);
    Strings warnings = log->Of(LogType::Warning), errors = log->Of(LogType::Error);
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
    EXPECT_EQ(errors, c.errors);
  }
  EXPECT_EQ(ConfigRequests().size(), 0u) << "the switcher never fetches";
  EXPECT_EQ(engine::Prefs::HasKey(HVBStaticData::UNIQUE_ID_KEY), false) << "nor touches the client";
}

TEST_F(KfgSwitcherTest, WithoutParsingNothingIsSelectedUntilCustomOpen) {
  engine::Prefs::SetString(HVBconfigsHandler::STORAGE_KEY, remotetest::OffersConfig("5", kConfig));
  Candidates k{};
  KFG_Switcher* switcher = MakeSwitcher(k, [](KFG_Switcher& s) {
    s.Path = {"Mode"};
    s.NeedToPArse = false;
  });
  EXPECT_EQ(k.States(), "101");
  switcher->CustomOpen();
  EXPECT_EQ(k.States(), "100") << "an empty text matches none: the default";

  // UseOnStart off: read, not selected until asked.
  Candidates later{};
  KFG_Switcher* quiet = MakeSwitcher(later, [](KFG_Switcher& s) {
    s.Path = {"Nested", "Mode"};
    s.UseOnStart = false;
  });
  EXPECT_EQ(later.States(), "101");
  EXPECT_EQ(quiet->param_congig, "c");
  quiet->CustomOpen();
  EXPECT_EQ(later.States(), "001");
  // A candidate whose object is gone is passed over.
  Object::Destroy(later.a);
  quiet->param_congig = "b";
  quiet->CustomOpen();
  EXPECT_EQ(later.b->activeOwn(), true);
  EXPECT_EQ(std::string(quiet->keyPairs[1]), "b");
}

}  // namespace
