// The remote configuration client: the request as the service sees it, answers that do not
// count, the fall-backs to the stored and shipped copies, the getters, and a run killed
// during the request after an update.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "RemoteConfigTestSupport.h"
#include "engine/storage/StreamingAssets.h"
#include "support/HostilePeer.h"

namespace {

using namespace std::chrono_literals;
using engine::LogType;
using engine::Prefs;
using H = HVBconfigsHandler;
using remotetest::OffersConfig;

class HVBconfigsHandlerTest : public remotetest::RemoteConfigTest {};

TEST_F(HVBconfigsHandlerTest, TheRequestOnTheWireOncePerRunWithTheKeptIdentity) {
  const std::string offers = R"([{"provider": "offers"}])";
  struct Case {
    const char* name;
    std::string buildType;
    bool touchedBeforeBuilds;  // a static read before "qb_builds.txt" is loaded
    std::optional<std::string> options;
    std::string configs;  // what the body carries
    std::string mode;
  };
  const Case cases[] = {
      {"release", "release", false, offers, R"([{"provider":"offers"}])", "live"},
      {"test build", "test", false, offers, R"([{"provider":"offers"}])", "test"},
      {"touched before qb_builds.txt", "release", true, offers, R"([{"provider":"offers"}])", "test"},
      {"texts past ASCII", "release", false, R"([{"provider": "offers", "meta": {"title": "Café ✓ 😀"}}])",
       R"([{"provider":"offers","meta":{"title":"Caf? ? ?"}}])", "live"},
      {"no options", "release", false, std::nullopt, "null", "live"},
  };
  std::string uid;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto appConfig = coretest::AppConfigJson();
    if (c.options) appConfig["kfg"]["options"] = nlohmann::ordered_json::parse(*c.options);
    else appConfig["kfg"].erase("options");
    assets.WriteStreaming("app_config.json", appConfig.dump(2));
    BeginRun("1.0", c.touchedBeforeBuilds ? "" : c.buildType);
    if (c.touchedBeforeBuilds) {
      EXPECT_EQ(H::default_storage_configs_load(), "");
      QBConfigsParser::QBBuildParamsInside::build_type = c.buildType;
      QBConfigsParser::QBBuildParamsInside::_loaded = true;
    }
    const std::size_t before = ConfigRequests().size();
    H::HVBConfigs();
    H::HVBConfigs();
    const auto requests = ConfigRequests();
    ASSERT_EQ(requests.size(), before + 1) << "one request a run, whatever the callers";
    EXPECT_EQ(ParsedVersion(), "7");

    if (uid.empty()) uid = Prefs::GetString(HVBStaticData::UNIQUE_ID_KEY);
    EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uid;
    const gltest::RecordedRequest& r = requests.back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, remotetest::kConfigPath);
    EXPECT_EQ(r.body, R"({"mode": ")" + c.mode + R"(","uid": ")" + uid + R"(", "configs":)" + c.configs + "}")
        << "the identity is made once and kept across runs";
    std::set<std::string> names;
    for (const auto& [name, value] : r.headers) {
      names.insert(name);
      if (name == "Content%20Type") {
        EXPECT_EQ(value, "application/json");
      }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Content%20Type", "Content-Length", "Host"}));
  }
}

TEST_F(HVBconfigsHandlerTest, TheHostSettingReplacesOnlyTheHostOfTheShippedAddress) {
  struct Case {
    std::string address;
    std::optional<std::string> host;
    std::string asked;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8421", std::nullopt, "http://127.0.0.1:8421"},
      {"http://127.0.0.1:8421", "config.test:99", "http://config.test:99"},
      {"https://config.example.com/base?x=1", "127.0.0.1:5000", "https://127.0.0.1:5000/base?x=1"},
      {"http://user@old:1/p", "new", "http://new/p"},
      {"no-scheme", "new", "no-scheme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::Device::ResetToDefaults();
    if (c.host) engine::Application::SetServiceHost(QBUtils::NetworkHosts::kRemoteConfig, *c.host);
    EXPECT_EQ(QBUtils::NetworkHosts::RemoteConfig(c.address), c.asked);
  }
}

// A run with the sound copy of version 3 stored by the same app version.
class FailedRequestTest : public HVBconfigsHandlerTest {
 protected:
  void SetUp() override {
    HVBconfigsHandlerTest::SetUp();
    Seed("1.0", &stored);
  }
  // The stored copy stands, parsed and reported, and the run counts the request as failed.
  void ExpectStoredCopyKept() {
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(ParsedVersion(), "3");
    EXPECT_EQ(H::default_storage_configs_load(), "error");
    EXPECT_EQ(H::balancer_config(), "error");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(*reports[0].data, QBUtils::StringDictionary({{"offers", "3"}}));
  }
  const std::string stored = OffersConfig("3", R"({"n": 1})");
};

TEST_F(FailedRequestTest, AnAnswerThatIsNotASoundConfigurationIsAFailedRequest) {
  const std::string rejected = "Запрос конфигурации не удался: ответ не принят: ";
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string line;  // the beginning of the one error line
  };
  const Case cases[] = {
      {"html", 200, "<html><body>maintenance</body></html>", rejected + "не JSON"},
      {"empty", 200, "", rejected + "не JSON"},
      {"truncated", 200, R"({"offers": {"version": "7", "con)", rejected + "не JSON"},
      {"an array", 200, "[]", rejected + "не JSON-объект, а array"},
      {"no provider", 200, "{}", rejected + "нет объекта провайдера \"offers\""},
      {"the provider a number", 200, R"({"offers": 5})", rejected + "нет объекта провайдера \"offers\""},
      {"no config", 200, R"({"offers": {"version": "7"}})", rejected + "у \"offers\" нет объекта \"config\""},
      {"config a text", 200, R"({"offers": {"version": "7", "config": "{}"}})", rejected + "у \"offers\" нет объекта \"config\""},
      {"version an object", 200, R"({"offers": {"version": {}, "config": {}}})",
       rejected + "у \"offers\" \"version\" не текст и не число"},
      {"500 with a sound body", 500, OffersConfig("7"), "Запрос конфигурации не удался: код ответа 500"},
      {"404 with a sound body", 404, OffersConfig("7"), "Запрос конфигурации не удался: код ответа 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAnswer(c.status, c.body);
    BeginRun();
    H::HVBConfigs();
    ExpectStoredCopyKept();
    EXPECT_EQ(H::postRequestResult(), c.body);
    const std::vector<std::string> errors = log->Of(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
    EXPECT_EQ(HVBStaticData::error_auth, HVBStaticData::error_code_auth);
    EXPECT_FALSE(HVBStaticData::error_auth.empty());
  }
  // A version may be a number; the sound answer then replaces the stored copy.
  SetAnswer(200, R"({"offers": {"version": 8, "config": {}}})");
  BeginRun();
  H::HVBConfigs();
  EXPECT_EQ(ParsedVersion(), "8");
  EXPECT_EQ(Stored(), R"({"offers": {"version": 8, "config": {}}})");
  EXPECT_EQ(H::balancer_config(), "");
  EXPECT_EQ(HVBStaticData::error_auth, "");
}

TEST_F(FailedRequestTest, PeersThatFailOrHoldTheAnswerEndInTheFallBack) {
  struct Case {
    const char* name;
    std::optional<gltest::PeerMode> peer;  // none: a refused connection
    std::size_t bytes;
    bool timeOut;      // ended by url_timeOut
    std::string line;  // part of the one error line, when not a time-out
  };
  const Case cases[] = {
      {"refused", std::nullopt, 0, false, "Запрос конфигурации не удался: "},
      {"one byte over the cap", gltest::PeerMode::OneByteOver, H::kMaxAnswerBytes,
       false, "Запрос конфигурации не удался: answer larger than 1048576 bytes"},
      {"endless body", gltest::PeerMode::EndlessBody, 0, false, "answer larger than 1048576 bytes"},
      {"closes mid-body", gltest::PeerMode::CloseMidBody, 1024, false, "Запрос конфигурации не удался: "},
      {"accepts and never answers", gltest::PeerMode::NeverAnswer, 0, true, ""},
      {"four bytes a second", gltest::PeerMode::Drip, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<gltest::HostilePeer> peer;
    if (c.peer) {
      peer.emplace(*c.peer, c.bytes);
      peer->Start();
    }
    BeginRun("1.0", "release", peer ? peer->Host() : RefusedHost());
    HVBStaticData::url_timeOut = 0.5f;
    const auto start = std::chrono::steady_clock::now();
    H::HVBConfigs();
    const auto took = std::chrono::steady_clock::now() - start;
    ExpectStoredCopyKept();
    if (c.timeOut) {
      EXPECT_GE(took, 450ms);
      EXPECT_LT(took, 1500ms);
      EXPECT_TRUE(log->Has(LogType::Log, "timeOut превышен"));
      EXPECT_EQ(log->Of(LogType::Error), std::vector<std::string>{});
    } else {
      EXPECT_FALSE(log->Has(LogType::Log, "timeOut превышен"));
      ASSERT_EQ(log->Of(LogType::Error).size(), 1u);
      EXPECT_NE(log->Of(LogType::Error)[0].find(c.line), std::string::npos) << log->Of(LogType::Error)[0];
    }
  }
}

TEST_F(HVBconfigsHandlerTest, StoredAndShippedCopiesPassTheSameCheck) {
  const std::string shipped = OffersConfig(kShippedVersion);
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::optional<std::string> shippedFile;  // none: the file is missing
    std::string expectStored;                // "<none>": nothing stored
    std::string expectVersion;               // "": nothing parsed
    std::vector<std::string> lines;          // the error lines after the failed request's
  };
  const std::string corruptLine = "Сохранённая конфигурация повреждена (не JSON-объект, а string), берётся встроенная";
  const Case cases[] = {
      {"a corrupt stored copy", R"("offers")", shipped, shipped, kShippedVersion, {corruptLine}},
      {"a stored copy of another shape", R"({"offers": {"version": "3", "config": []}})", shipped, shipped,
       kShippedVersion,
       {"Сохранённая конфигурация повреждена (у \"offers\" нет объекта \"config\"), берётся встроенная"}},
      {"no shipped copy", std::nullopt, std::nullopt, "<none>", "",
       {"Встроенная конфигурация default_storage_config.json не прочитана",
        "Нет исправной конфигурации: ничего не сохранено"}},
      {"a corrupt shipped copy under a corrupt stored one", R"("offers")", "{\"offers\": ", R"("offers")", "",
       {corruptLine, "Встроенная конфигурация default_storage_config.json повреждена (не JSON (",
        "Нет исправной конфигурации: ничего не сохранено"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.shippedFile) assets.WriteStreaming(H::SHIPPED_FILE_NAME, *c.shippedFile);
    else assets.RemoveStreaming(H::SHIPPED_FILE_NAME);
    BeginRun();
    Seed("1.0", c.stored ? &*c.stored : nullptr);
    BeginRunServerDown();
    H::HVBConfigs();
    EXPECT_EQ(Stored(), c.expectStored);
    EXPECT_EQ(ParsedVersion(), c.expectVersion);
    EXPECT_EQ(H::jsonNode().IsMissing(), c.expectVersion.empty());
    EXPECT_EQ(reports.size(), c.expectVersion.empty() ? 0u : 2u) << "nothing chosen, nothing reported";
    std::vector<std::string> errors = log->Of(LogType::Error);
    ASSERT_FALSE(errors.empty());
    errors.erase(errors.begin());  // the refused request's
    ASSERT_EQ(errors.size(), c.lines.size());
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.lines[i], 0), 0u) << errors[i];
  }
}

TEST_F(HVBconfigsHandlerTest, APackedFolderIsReadThroughBlockingRequests) {
  BeginRun();
  engine::StreamingAssets::SetPacked(true);
  H::HVBConfigs();
  ASSERT_EQ(ConfigRequests().size(), 1u) << "app_config.json read through its address";
  EXPECT_EQ(HVBStaticData::listProvider, std::vector<std::string>{"offers"});
  EXPECT_EQ(ParsedVersion(), "7");

  BeginRun("2.0", "release", RefusedHost());
  engine::StreamingAssets::SetPacked(true);
  H::HVBConfigs();
  EXPECT_EQ(ParsedVersion(), kShippedVersion) << "the shipped copy read through its address";
  EXPECT_EQ(Stored(), OffersConfig(kShippedVersion));
}

TEST_F(HVBconfigsHandlerTest, OneAttemptARunAndTheReportHandsOnOneDictionary) {
  // Nothing at all can be chosen, and a later caller still does not ask again.
  assets.RemoveStreaming(H::SHIPPED_FILE_NAME);
  SetAnswer(503, "busy");
  BeginRun();
  H::HVBConfigs();
  H::HVBConfigs();
  EXPECT_EQ(ConfigRequests().size(), 1u);
  EXPECT_TRUE(HVBStaticData::one_call);

  // A report that throws costs only the report.
  SetAnswer(200, OffersConfig("7"));
  BeginRun();
  HVBconfigsHandler::BindReport({[](const std::string&, const QBUtils::StringDictionaryPtr&) {
                                   throw std::invalid_argument("no report today");
                                 },
                                 {}});
  H::HVBConfigs();
  H::HVBConfigs();
  EXPECT_EQ(ConfigRequests().size(), 2u);
  EXPECT_EQ(ParsedVersion(), "7");
  EXPECT_TRUE(log->Has(LogType::Exception, "no report today"));

  BeginRun();
  H::HVBConfigs();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].what, "LogEvent init balancer");
  EXPECT_EQ(reports[1].what, "SetCustomData");
  EXPECT_EQ(reports[0].data, reports[1].data) << "the same dictionary for both";
  EXPECT_EQ(*reports[0].data, QBUtils::StringDictionary({{"offers", "7"}}));
}

TEST_F(HVBconfigsHandlerTest, GettersReadTheParsedCopyAndToIntTheStoredText) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(H::GetParamFloat("offers", "f"), 0.0f) << "nothing chosen yet";
  EXPECT_EQ(log->Of(LogType::Error), Strings{"Не Найден \"f\" параметр"});

  SetAnswer(200, OffersConfig("3", R"({"n": 5, "f": 0.5, "b": true, "o": {"k": "v"}, "a": [1, 2], "s": "text"})"));
  BeginRun();
  H::HVBConfigs();
  log->lines.clear();
  EXPECT_EQ(H::GetParamToString("offers", "s"), "\"text\"");
  EXPECT_EQ(H::GetParamToString("offers", "o"), R"({"k":"v"})");
  EXPECT_EQ(H::GetParamToInt("offers", "n"), 5);
  EXPECT_EQ(H::GetParamFloat("offers", "f"), 0.5f);
  EXPECT_TRUE(H::GetParamBool("offers", "b"));
  EXPECT_EQ(H::GetParamObject("offers", "o").ToString(), R"({"k":"v"})");
  EXPECT_EQ(H::GetParamJSONArray("offers", "a").ToString(), "[1,2]");
  EXPECT_EQ(log->lines.size(), 0u);

  EXPECT_EQ(H::GetParamToString("offers", "zz"), "null");
  EXPECT_EQ(log->lines.size(), 0u) << "the text getter logs nothing";
  EXPECT_EQ(H::GetParamToInt("offers", "i"), 0);
  EXPECT_EQ(H::GetParamFloat("other", "f"), 0.0f);
  EXPECT_FALSE(H::GetParamBool("offers", "c"));
  const engine::JsonNode object = H::GetParamObject("offers", "p");
  EXPECT_TRUE(object.IsString());
  EXPECT_EQ(object.Value(), "");
  EXPECT_EQ(H::GetParamJSONArray("offers", "q").ToString(), "[]");
  EXPECT_EQ(log->Of(LogType::Error), (Strings{"Не Найден \"i\" параметр", "Не Найден \"f\" параметр", "Не Найден \"c\" параметр",
                                              "Не Найден \"p\" параметр", "Не Найден \"q\" параметр"}));

  // The stored text rewritten: only the integer getter follows it.
  Prefs::SetString(H::STORAGE_KEY, OffersConfig("4", R"({"n": 9, "f": 2.5})"));
  EXPECT_EQ(H::GetParamToInt("offers", "n"), 9);
  EXPECT_EQ(H::GetParamFloat("offers", "f"), 0.5f);
}

TEST_F(HVBconfigsHandlerTest, ARunKilledDuringTheRequestAfterAnUpdateLeavesNoOldCopy) {
  H::HVBConfigs();
  ASSERT_EQ(Stored(), OffersConfig("7"));

  // Version 2.0 asks a service that never answers, and is killed while it waits.
  gltest::LoopbackServer silent;
  silent.SetSilent(true);
  silent.Start();
  BeginRun("2.0", "release", "127.0.0.1:" + std::to_string(silent.Port()));
  const std::string prefsFile = dir / "prefs.sqlite";
  Prefs::Close();  // the child opens the file itself
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::Open(prefsFile);
    HVBStaticData::url_timeOut = 60;
    H::HVBConfigs();
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (silent.Requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(silent.Requests().size(), 1u) << "the child is waiting for its answer";
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  silent.Stop();

  BeginRunServerDown("2.0");
  EXPECT_EQ(Stored(), "<none>") << "the old version's copy went with the version's save";
  H::HVBConfigs();
  EXPECT_EQ(Stored(), OffersConfig(kShippedVersion));
  EXPECT_EQ(ParsedVersion(), kShippedVersion);
}

}  // namespace
