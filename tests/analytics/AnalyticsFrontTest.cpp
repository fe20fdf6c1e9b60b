// The app-level analytics front: its engine-log lines, the shared words and the senders
// that carry them, when a sender sends, the word setters, and the run's reports.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnalyticsTestSupport.h"
#include "analytics/AnaliticsBridge.h"
#include "analytics/AnalyticsDictionaryExtensions.h"
#include "analytics/ButtonSetAnalyticsKey.h"
#include "analytics/CustomAnalyticsSender.h"
#include "analytics/Parameters.h"
#include "engine/storage/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace StageDev::AnalyticsBridge;
using Words = AnalyticsDictionaryExtensions;
using Strings = std::vector<std::string>;

// The leading "log " comes from the timeline's engine-log listener; the rest starts the logged
// text, and the event follows the colon without a space.
const std::string kHead = "log [<color=green>Analytics</color>]:";

class AnalyticsFrontTest : public analyticstest::AnalyticsTest {
 protected:
  // Filtering by this head keeps the library's "log EventTally: " lines and the scene tracking out
  // of the exact list comparisons below.
  Strings Lines() const { return timeline.Starting(kHead); }
  // Each call makes a new object with its own sender. The order of `keys` is the order of the data
  // lines, and a delay of 0 makes CustomSend log before it returns.
  CustomAnalyticsSender* Sender(const std::string& event, std::vector<std::string> keys, float delay) {
    auto* sender = engine::Object::Create("Sender")->AddComponent<CustomAnalyticsSender>();
    sender->eventName = event;
    sender->paramKeys = std::move(keys);
    sender->delay = delay;
    return sender;
  }
};

TEST_F(AnalyticsFrontTest, SendersCarryTheWordsThatAreSetAndNotBlank) {
  // "place" has this value before the test sets any word, which is why it turns up in the first
  // event below.
  EXPECT_EQ(Words::GetAnalyticsWord("place"), "start_offer");
  Words::SetAnalyticsWord("name", "promo1");
  Sender("offer_shown", {"name", "place"}, 0)->CustomSend();
  // With no keys listed the line is the bare event name; keys that are listed but all dropped
  // still give the long form with empty data, as "nothing_set" shows.
  Sender("plain", {}, 0)->CustomSend();
  // Blank words (Unicode white space included) and unset ones stay out; the event still goes.
  Words::SetAnalyticsWord("blank", " \t\xC2\xA0\xE3\x80\x80");
  Sender("nothing_set", {"blank", "missing"}, 0)->CustomSend();
  EXPECT_EQ(Lines(), (Strings{kHead + "eventName : offer_shown;\ndata : name - promo1\nplace - start_offer\n;",
                              kHead + "plain", kHead + "eventName : nothing_set;\ndata : ;"}));
  // Reading a word that was never set makes it an empty entry of the table.
  EXPECT_FALSE(Words::analyticsKeys().ContainsKey("missing"));
  // The send above looked "missing" up without adding it, while this read does add it, so the two
  // ContainsKey checks have to stay on either side of this line.
  EXPECT_EQ(Words::GetAnalyticsWord("missing"), "");
  EXPECT_TRUE(Words::analyticsKeys().ContainsKey("missing"));

  // A set word listed twice fails the send, which sends nothing.
  ClearTimeline();
  // "place" still holds "start_offer", so both entries count as set and the second one collides
  // with the first.
  CustomAnalyticsSender* twice = Sender("twice", {"place", "place"}, 0);
  EXPECT_THROW(twice->CustomSend(), std::invalid_argument);
  EXPECT_EQ(Lines(), Strings{});
}

TEST_F(AnalyticsFrontTest, WhenASenderSends) {
  struct Case {
    const char* name;
    float delay;
    bool active;
    double timeScale;
    int deactivateAtFrame;  // 0: never
    int framesUntilSent;    // 0: at once; -1: never within the run
  };
  // 0.15 s is 9 frames of 1/60 s; a wait never ends in the frame it began.
  const Case cases[] = {
      {"no delay", 0.0f, true, 1.0, 0, 0},
      {"active, time scale 0: real seconds", 0.15f, true, 0.0, 0, 9},
      {"inactive: scaled seconds", 0.15f, false, 1.0, 0, 9},
      {"inactive at time scale 0: never", 0.15f, false, 0.0, 0, -1},
      {"deactivated before the wait ends", 0.15f, true, 1.0, 3, -1},
  };
  // Each row gets a fresh world, so a time scale, a pending send or a log line of one row cannot
  // reach the next.
  for (const Case& c : cases) {
    Restart();
    CustomAnalyticsSender* sender = Sender("timed", {}, c.delay);
    // The active state is set before the send because it decides which clock the delay runs on:
    // real seconds when active, scaled seconds when inactive.
    sender->gameObject().SetActive(c.active);
    engine::Time::SetTimeScale(c.timeScale);
    sender->CustomSend();
    int sentAt = Lines().empty() ? -1 : 0;
    // Thirty frames are 0.5 s, well past the 0.15 s delay, so a sentAt still at -1 means the send
    // was dropped and not merely late.
    for (int frame = 1; frame <= 30 && sentAt < 0; ++frame) {
      Frames(1);
      // This runs after the frame, so a value of 3 gives the sender three active frames, 0.05 s of
      // its 0.15 s wait.
      if (frame == c.deactivateAtFrame) sender->gameObject().SetActive(false);
      if (!Lines().empty()) sentAt = frame;
    }
    // "At once" and "never" must match exactly; a timed send may land one frame either side of 9,
    // since summed frame times need not hit 0.15 s exactly.
    if (c.framesUntilSent <= 0) EXPECT_EQ(sentAt, c.framesUntilSent) << c.name;
    else EXPECT_NEAR(sentAt, c.framesUntilSent, 1) << c.name;
    EXPECT_LE(Lines().size(), 1u) << c.name;
  }
  // A destroyed sender's delayed send does not happen.
  Restart();
  CustomAnalyticsSender* sender = Sender("gone", {}, 0.15f);
  // Inactive first, so the send is waiting as a scaled delayed call when the object is destroyed;
  // 20 frames then outlast the delay.
  sender->gameObject().SetActive(false);
  sender->CustomSend();
  engine::Object::Destroy(&sender->gameObject());
  Frames(20);
  EXPECT_EQ(Lines(), Strings{});
}

TEST_F(AnalyticsFrontTest, EnableAndDisableSendersSetTheirParametersFirst) {
  engine::Resources::RegisterData<Parameters>("Analytics/OfferWords", [] {
    auto p = std::make_shared<Parameters>();
    p->pairs = {{"offer", "first"}, {"offer", "second"}, {"screen", "map"}};
    return p;
  });
  auto words = engine::Resources::LoadData<Parameters>("Analytics/OfferWords");
  ASSERT_TRUE(words);

  engine::Object* object = engine::Object::Create("Senders");
  // The object stays inactive while its components are filled in, so the enable sender first fires
  // at SetActive(true), with its event, keys and parameters in place.
  object->SetActive(false);
  auto* onEnable = object->AddComponent<CustomEnableAnalyticsSender>();
  onEnable->eventName = "shown";
  onEnable->paramKeys = {"offer", "screen"};
  onEnable->delay = 0;
  onEnable->parameters = words;
  auto* onDisable = object->AddComponent<CustomDisableAnalyticsSender>();
  onDisable->eventName = "hidden";
  onDisable->paramKeys = {"screen"};
  onDisable->parameters = words;  // 0.15 s: the deactivated object takes the scaled delayed call
  object->SetActive(true);
  EXPECT_EQ(Lines(), Strings{kHead + "eventName : shown;\ndata : offer - second\nscreen - map\n;"})
      << "the later pair with the same key wins";
  object->SetActive(false);
  EXPECT_EQ(Lines().size(), 1u);
  // Twelve frames are 0.2 s, enough for the 0.15 s delay to end.
  Frames(12);
  EXPECT_EQ(Lines().back(), kHead + "eventName : hidden;\ndata : screen - map\n;");

  // AddParams leaves an existing key alone, so "screen" stays "kept" and the first "offer" pair
  // wins. Setting the shared words overwrites instead, which is why the senders reported "second".
  QBUtils::StringDictionary dict{{"screen", "kept"}};
  words->AddParams(dict);
  EXPECT_EQ(dict, (QBUtils::StringDictionary{{"screen", "kept"}, {"offer", "first"}}));
  words->UnsetParameters();
  EXPECT_EQ(Words::GetAnalyticsWord("offer"), "");
}

TEST_F(AnalyticsFrontTest, ButtonViewsSetTheirWordOrNothing) {
  engine::Object* object = engine::Object::Create("Buttons");
  auto* button = object->AddComponent<engine::Button>();
  auto* setter = object->AddComponent<ButtonSetAnalyticsKey>();
  setter->key = "place";
  // The key and value are filled in after the component was added, so the click has to work with
  // the values it finds then.
  setter->value = "settings";
  auto* locked = object->AddComponent<LockedButtonParams>();
  locked->paramKey = "locked";
  locked->paramValue = "yes";
  button->onClick.Raise();
  EXPECT_EQ(Words::GetAnalyticsWord("place"), "settings");
  // ContainsKey is used here because reading the word would itself create an empty entry.
  EXPECT_FALSE(Words::analyticsKeys().ContainsKey("locked"));
}

TEST_F(AnalyticsFrontTest, TheBridgeReportsTheRunsStartPerComponentAndItsEndAtQuit) {
  auto* first = engine::Object::Create("AnaliticsBridge")->AddComponent<AnaliticsBridge>();
  EXPECT_TRUE(first->isInited);
  EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
  engine::Object::Create("Another")->AddComponent<AnaliticsBridge>();
  EXPECT_EQ(Lines(), (Strings{kHead + "InitBalance", kHead + "StartSession", kHead + "InitBalance", kHead + "StartSession"}));
  ClearTimeline();
  // Both components are still alive, so each reports the end once; the timeline was cleared so
  // that the start lines do not count.
  engine::World::Quit();
  EXPECT_EQ(Lines(), (Strings{kHead + "EndSession", kHead + "EndSession"}));

  // The logger into the analytics library goes through its checks and queue.
  Restart();
  IOSCustomCodeAnalytics library;
  // No analytics component has started in this fresh run, so the event is held and the library
  // logs nothing until StartedManager runs a frame.
  library.LogEventWithData("held", QBUtils::MakeStringDictionary({{"k", "v"}}));
  EXPECT_EQ(timeline.Starting("log EventTally: "), Strings{});
  StartedManager();
  EXPECT_EQ(timeline.Starting("log EventTally: LogEvent"),
            Strings{R"(log EventTally: LogEvent, with name: held, data: {"k":"v"})"});
}

}  // namespace
