// The window controller (one window at a time, made once per id and reused), the placement
// marks (the one pending request before the scheduler has initialised, key switches, delays
// on real time) and the input block they raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/BlockManager.h"
#include "ads/InterstitialButtons.h"
#include "ads/TimerManager.h"
#include "ads/InterstitialWindowController.h"
#include "ads/Mark.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace adstest;
using IM::BlockManager;
using IM::InterstitialWindowController;
using IM::Mark;

// Counts how often a window made from the template was enabled.
struct EnableCount : engine::Component {
  // Shared by all windows, so the fixture sets it back to 0 before each test.
  static inline int enabled = 0;
  void OnEnable() override { ++enabled; }
};

// Gives each test a new controller. Open and Close send their orders through the hub and not to
// the controller, so the base fixture records the same orders in `orders` and `opened`.
class ControllerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    EnableCount::enabled = 0;
    controller = engine::Object::Create("Controller")->AddComponent<InterstitialWindowController>();
  }
  // Each object built from this template carries its own EnableCount, so the shared counter adds
  // up the activations of all such windows.
  static IM::InterstitialWindowPtr Counted(const std::string& id) {
    return Window(id, {id, [](engine::Object& root) { root.AddComponent<EnableCount>(); }});
  }
  static void Open(const IM::InterstitialWindowPtr& w) { IM::InterstitialEventManager::ActivateInterstitialWindow(w, true); }
  static void Close(const IM::InterstitialWindowPtr& w) { IM::InterstitialEventManager::ActivateInterstitialWindow(w, false); }
  std::string Current() const {
    return controller->currentInterstitialWindow ? controller->currentInterstitialWindow->Id : "";
  }
  InterstitialWindowController* controller = nullptr;
};

TEST_F(ControllerTest, OneWindowAtATimeEachMadeOnceUnderTheControllerAndReused) {
  const auto a = Counted("promo_a");
  const auto b = Counted("promo_b");
  Open(a);
  Open(b);  // ignored while a is up
  EXPECT_EQ(Current(), "promo_a");
  ASSERT_EQ(controller->gameObject().ChildCount(), 1u);
  engine::Object* made = controller->gameObject().GetChild(0);
  EXPECT_EQ(made->name(), "promo_a");
  EXPECT_TRUE(made->activeOwn());

  Close(b);  // not the current one: nothing changes
  EXPECT_EQ(Current(), "promo_a");
  EXPECT_TRUE(made->activeOwn());
  Close(a);
  EXPECT_EQ(Current(), "");
  EXPECT_FALSE(made->activeOwn()) << "deactivated, not destroyed";
  Close(a);  // closing again lists it free once
  Open(a);
  EXPECT_EQ(controller->gameObject().ChildCount(), 1u) << "the same object again";
  EXPECT_TRUE(made->activeOwn());
  // One for the first opening and one for the reopening; the refused b adds nothing.
  EXPECT_EQ(EnableCount::enabled, 2);
  // The reopened window has left the free list. Had the second close listed it twice, one entry
  // would remain here.
  EXPECT_TRUE(controller->windowPool.empty());
  // Only a was ever made: refusing b must not build an object for it.
  EXPECT_EQ(controller->interstitialWindowInPool.size(), 1u);

  // A window whose object someone destroyed no longer holds the controller.
  engine::Object::Destroy(made);
  Open(b);
  EXPECT_EQ(Current(), "promo_b");
}

TEST_F(ControllerTest, AWindowIsCurrentBeforeItsScriptsAreEnabledAndAnEmptyOrderOpensNothing) {
  // Written from inside the window's enabling, the one moment at which the order of the
  // controller's steps can be seen.
  std::string seenCurrent;
  struct ClosesItself : engine::Component {
    IM::InterstitialWindowPtr self;
    std::string* seen = nullptr;
    InterstitialWindowController* controller = nullptr;
    void OnEnable() override {
      *seen = controller->currentInterstitialWindow ? controller->currentInterstitialWindow->Id : "";
      self->ActivateInterstitialWindow(false);
    }
  };
  // Declared before it is assigned because the build step captures it by reference and reads it
  // only when the window is built, after the assignment.
  IM::InterstitialWindowPtr window;
  window = Window("instant", {"instant", [&](engine::Object& root) {
                                auto* c = root.AddComponent<ClosesItself>();
                                c->self = window;
                                c->seen = &seenCurrent;
                                c->controller = controller;
                              }});
  Open(window);
  EXPECT_EQ(seenCurrent, "instant");
  EXPECT_EQ(Current(), "") << "its own close order, from its enabling, closed it";
  // The window reached the free list although its close order arrived while it was still being
  // opened.
  ASSERT_EQ(controller->windowPool.size(), 1u);

  Open(nullptr);
  EXPECT_EQ(log.errors, std::vector<std::string>{"Вызов пустого окна"});
  EXPECT_EQ(Current(), "");
  window.reset();  // the template's capture of it
}

TEST_F(ControllerTest, TheButtonViewsOpenAndCloseTheirWindowStartTheCooldownAndResetTheCycle) {
  // The start element S is shown first, then the cycle's A and B; both lists carry version 0.
  StartScheduler({Cycle(0, {Data("A"), Data("B")})}, {StartOf(0, Data("S"))});
  // The type of the view is deduced, so the call needs the `template` keyword to be parsed as a
  // member template.
  auto button = [](auto* view) {
    return view->gameObject().template GetComponent<engine::Button>();
  };
  // The button is added before the view, so that a view looking for its button on creation can
  // find it.
  auto make = [](const char* name) {
    engine::Object* o = engine::Object::Create(name);
    o->AddComponent<engine::Button>();
    return o;
  };
  const auto promo = Counted("promo");
  auto* open = make("Open")->AddComponent<IM::InterstitialButton>();
  open->interstitialWindow = promo;
  auto* close = make("Close")->AddComponent<IM::InterstitialButton>();
  close->interstitialWindow = promo;
  close->interstitialAction = IM::InterstitialAction::Close;
  auto* none = make("None")->AddComponent<IM::InterstitialButton>();
  auto* time = make("Time")->AddComponent<IM::TimeButton>();
  // The interval of 20 is what the cooldown must read after the click.
  time->interstitialData = Data("promo", true, 20);
  auto* reset = make("Reset")->AddComponent<IM::ResetButton>();

  button(none)->onClick.Raise();
  button(open)->onClick.Raise();
  EXPECT_EQ(Current(), "promo");
  button(close)->onClick.Raise();
  EXPECT_EQ(Current(), "");
  EXPECT_TRUE(IM::InterstitialTimerManager::TimeIsOver()) << "a close alone starts no cooldown";
  button(time)->onClick.Raise();
  EXPECT_NEAR(IM::InterstitialTimerManager::currentInterstitialCoolDown().RestOfTime(), 20, 1e-3);
  // The time button adds no order of its own: it starts the cooldown and opens nothing.
  EXPECT_EQ(orders, (std::vector<std::string>{"open promo", "close promo"}));

  IM::InterstitialEventManager::ShowTestInterstitial();  // S
  IM::InterstitialEventManager::ShowTestInterstitial();  // A
  button(reset)->onClick.Raise();
  // Gives A and not S: the reset returns to the start of the cycle without showing the start
  // element again.
  IM::InterstitialEventManager::ShowTestInterstitial();
  EXPECT_EQ(opened.back(), "A") << "the cycle from its first element again";
}

// ---- Marks and the block ------------------------------------------------------------------

class MarksTest : public AdsTest {
 protected:
  using Object = engine::Object;
  void SetUp() override {
    AdsTest::SetUp();
    engine::Resources::RegisterData<IM::MarkData>(Mark::kMarkDataPath, [] {
      auto keys = std::make_shared<IM::MarkData>();
      // Index 0 is a key that is on and index 1 a key that is off; the tests pass these numbers to
      // PlaceMark, and any other index is outside the list.
      keys->InterstitialKeys = {{"on_key", true}, {"off_key", false}};
      return keys;
    });
    Object* blockObject = Object::Create("Block");
    view = Object::Create("View", blockObject);
    // Starts inactive, so a view found active later was raised by a block.
    view->SetActive(false);
    blockObject->AddComponent<BlockView>()->view = view.get();
    // With a duration of 5, a block called at 0 s lifts at 5 s.
    blockObject->AddComponent<BlockManager>()->duration = 5;
    start = engine::Time::realTime();
    requests.clear();
    blocks.clear();
    IM::InterstitialEventManager::onShowInterstitial().Add(this, this, [this] { requests.push_back(Now()); });
    BlockManager::OnActivateBlock().Add(this, this, [this](bool up) {
      // Rounds to a tenth, then cuts the six decimals of to_string to three characters: 2.03
      // becomes 2.0, then "2.000000", then "2.0". This fits times below 10 s, which the expected
      // changes keep to.
      blocks.push_back((up ? "up " : "down ") + std::to_string(std::lround(Now() * 10) / 10.0).substr(0, 3));
    });
  }
  // Real time, so the readings go on while the time scale is 0.
  double Now() const { return engine::Time::realTime() - start; }
  // The scheduler's initialisation, as far as the marks see it.
  void InitScheduler() { StartScheduler({}); }
  template <class M>
  M* PlaceMark(int index, float delay, bool active = true) {
    // The index and delay are set after AddComponent returns, so a mark that asks while it is
    // being added still has its default values. Pass active = false when the first request must
    // use the values given here.
    Object* o = Object::Create("Mark");
    o->SetActive(active);
    // Added before the mark that goes with it. `button` points to the latest one made, so a test
    // that places two button marks has to keep the first itself.
    if constexpr (std::is_same_v<M, IM::ButtonMark>) button = o->AddComponent<engine::Button>();
    auto* mark = o->AddComponent<M>();
    mark->index = index;
    mark->delay = delay;
    return mark;
  }
  static constexpr double kFrame = 1.0 / 60;

  engine::Ref<Object> view;
  engine::Button* button = nullptr;
  double start = 0;
  std::vector<double> requests;     // seconds from the fixture's start of each request
  std::vector<std::string> blocks;  // "up 2.0", "down 7.0": the block's changes, to a tenth
};

TEST_F(MarksTest, BeforeInitialisationOnlyTheLatestRequestSurvivesAndADestroyedMarksDoesNothing) {
  // A list screen enabled before the scheduler runs (at once, key on), then a button click
  // (2 s behind the block): only the click's request runs, at initialisation.
  auto* windowMark = PlaceMark<IM::WindowMark>(0, 0, false);
  // Activated only now, with its index and delay in place, so its request is the pending one when
  // the click comes.
  windowMark->gameObject().SetActive(true);
  PlaceMark<IM::ButtonMark>(0, 2);
  button->onClick.Raise();
  EXPECT_TRUE(requests.empty());
  InitScheduler();
  EXPECT_TRUE(requests.empty()) << "the window's request was replaced";
  EXPECT_TRUE(view->activeOwn()) << "the button's waits behind the block";
  // The 2 s delay and a margin: 2.1 s is 126 frames.
  Seconds(2.1);
  EXPECT_EQ(requests.size(), 1u);

  // A pending request whose mark is destroyed before initialisation does nothing.
  NewRun();
  // A new run drops the registered keys, the block objects and the subscriptions, so the fixture
  // has to be built again.
  SetUp();
  auto* gone = PlaceMark<IM::WindowMark>(0, 0);
  Object::Destroy(&gone->gameObject());
  Frames(1);
  InitScheduler();
  Seconds(1);
  EXPECT_TRUE(requests.empty());
  // Nothing is left pending, so no later step can run the destroyed mark's request.
  EXPECT_FALSE(Mark::markAction());
  // After initialisation a mark asks at once.
  PlaceMark<IM::WindowMark>(0, 0);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(MarksTest, DelaysAndBlocksRunOnRealTimeAndTheBlockLiftsItsDurationAfterTheLastCall) {
  // One row: the calls to make, then the request times and block changes they must cause, in
  // seconds of real time from the row's start.
  struct Case {
    const char* name;
    int index;
    double timeScale;
    std::vector<double> calls;  // seconds at which the mark asks
    std::vector<double> requests;
    std::vector<std::string> blocks;
  };
  // In the third row, calls at 0 and 3 s with a delay of 2 ask at 2 and 5 s. The second call
  // renews the 5 s block, so it lifts at 3 + 5 = 8 and not at 5. The first row shows that a key
  // that is off still raises the block but asks for nothing.
  const std::vector<Case> cases = {
      {"delay 2, key off", 1, 1, {0}, {}, {"up 0.0", "down 5.0"}},
      {"delay 2, key on", 0, 1, {0}, {2}, {"up 0.0", "down 5.0"}},
      {"calls 3 s apart", 0, 1, {0, 3}, {2, 5}, {"up 0.0", "up 3.0", "down 8.0"}},
      {"time scale 0", 0, 0, {0, 3}, {2, 5}, {"up 0.0", "up 3.0", "down 8.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitScheduler();
    engine::Time::SetTimeScale(c.timeScale);
    // Placed inactive, so it cannot ask before the lists are cleared and the clock is set to zero;
    // the first call activates it.
    auto* mark = PlaceMark<IM::CustomMark>(c.index, 2, false);
    requests.clear();
    blocks.clear();
    start = engine::Time::realTime();
    // The 1e-9 allows for rounding in the summed frame times, which could otherwise cost one extra
    // frame before a call.
    for (double at : c.calls) {
      while (Now() < at - 1e-9) Frames(1);
      if (!mark->gameObject().activeOwn()) mark->gameObject().SetActive(true);
      mark->SendCustomMark();
    }
    // Runs past the latest expected change, at 8 s, so a stray extra request or block would show
    // up.
    Seconds(10);
    // An ASSERT, because the loop below indexes both lists and must not run when their lengths
    // differ.
    ASSERT_EQ(requests.size(), c.requests.size());
    // A wait ends on a frame and not at its exact time, hence a tolerance of one and a half
    // frames, 25 ms.
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_NEAR(requests[i], c.requests[i], 1.5 * kFrame);
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_FALSE(view->activeOwn());
    // Each row leaves a new world behind, so the time scale, marks and block of one row do not
    // reach the next.
    NewRun();
    SetUp();
  }
}

TEST_F(MarksTest, AKeyOutsideTheListOrAMarkGoneDuringItsWaitAsksForNothing) {
  InitScheduler();
  PlaceMark<IM::CustomMark>(3, 0)->SendCustomMark();  // index 3 of 2 keys
  PlaceMark<IM::CustomMark>(-1, 2)->SendCustomMark();
  EXPECT_TRUE(requests.empty());
  // Unlike a key that is off, an index outside the list does not even raise the block, although
  // the second mark has a delay of 2.
  EXPECT_TRUE(blocks.empty()) << "no key, no block";
  // With a delay of 0 the request comes within the call, so no frame is needed before the check.
  PlaceMark<IM::CustomMark>(0, 0)->SendCustomMark();  // a later mark still works
  EXPECT_EQ(requests.size(), 1u);

  // Destroyed, or only deactivated, during the wait: its routine ends with it.
  auto* destroyed = PlaceMark<IM::CustomMark>(0, 2);
  auto* deactivated = PlaceMark<IM::CustomMark>(0, 2);
  destroyed->SendCustomMark();
  deactivated->SendCustomMark();
  // Halfway through the 2 s wait, so both routines are still running when their marks go.
  Seconds(1);
  Object::Destroy(&destroyed->gameObject());
  deactivated->gameObject().SetActive(false);
  Seconds(2);
  // Still the one request from before: 3 s after the calls, both waits would have been over.
  EXPECT_EQ(requests.size(), 1u);
  // Makes 6 s since the calls, past the block's 5 s. The block belongs to its manager and not to
  // the marks, so it runs out without them.
  Seconds(3);
  EXPECT_FALSE(view->activeOwn()) << "the block still lifts";
}

TEST_F(MarksTest, AButtonMarkAsksOnItsButtonsClickWhileEnabledAndABlockManagerDisabledLiftsItsBlock) {
  InitScheduler();
  auto* mark = PlaceMark<IM::ButtonMark>(0, 0);
  button->onClick.Raise();
  EXPECT_EQ(requests.size(), 1u);
  mark->gameObject().SetActive(false);
  // The middle one of three clicks, made while the mark is inactive, is the one that must not
  // count: two requests in all.
  button->onClick.Raise();
  mark->gameObject().SetActive(true);
  button->onClick.Raise();
  EXPECT_EQ(requests.size(), 2u);

  BlockManager::CallBlock();
  ASSERT_TRUE(view->activeOwn());
  // Found by name, since the fixture keeps no pointer to the manager.
  Object::Find("Block")->GetComponent<BlockManager>()->SetEnabled(false);
  EXPECT_FALSE(view->activeOwn()) << "no block is left up without its manager";
  // A disabled manager also ignores new calls, so the view stays down.
  BlockManager::CallBlock();
  EXPECT_FALSE(view->activeOwn());
}

}  // namespace
