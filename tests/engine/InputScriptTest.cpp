/*
 * Checks how a text script of timed input commands becomes events, and how a player hands those
 * events to a sink frame by frame. The valid-command table goes through Play, which parses, plays
 * into a RecordingSink and returns the calls as text, so one comparison covers parsing, timing and
 * the y flip. The error table calls the parser alone. The playback tests drive the player by hand
 * or from a frame-start system, and also check picks that answer the gallery and taps that reach a
 * drawn button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "engine/media/Gallery.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/input/InputScript.h"
#include "support/EngineFixture.h"

using engine::InputScript;
using engine::InputScriptPlayer;

namespace {

// Writes every call as text: "f3 down 100,1000#0".
struct RecordingSink : engine::InputSink {
  // The sink's calls carry no frame number, so the driving code sets this before DeliverDue;
  // otherwise the recorded label is stale.
  long frame = 0;
  std::vector<std::string> calls;
  void Note(const std::string& s) { calls.push_back("f" + std::to_string(frame) + " " + s); }
  // %g drops trailing zeros, so 920.0f is written "920" and 979.75f "979.75"; the expected strings
  // depend on that.
  static std::string P(float x, float y, int id) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g#%d", static_cast<double>(x), static_cast<double>(y), id);
    return buf;
  }
  void PointerDown(float x, float y, int id) override { Note("down " + P(x, y, id)); }
  void PointerMove(float x, float y, int id) override { Note("move " + P(x, y, id)); }
  void PointerUp(float x, float y, int id) override { Note("up " + P(x, y, id)); }
  // The cast drops any fraction, so the tables use whole deltas only: -3 is recorded as "wheel
  // -3".
  void Wheel(float d) override { Note("wheel " + std::to_string(static_cast<int>(d))); }
  void Text(const std::string& t) override { Note("text [" + t + "]"); }
  void Key(const std::string& k) override { Note("key " + k); }
};

// Plays a script into a recording sink for `frames` frames on a 1000-pixel-high screen.
std::vector<std::string> Play(const std::string& script, long frames) {
  auto parsed = InputScript::Parse(script);
  // ASSERT would return without a value, which does not compile in a function that returns the
  // calls, so a parse failure is recorded here and the run goes on.
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  RecordingSink sink;
  // Parsed events keep the script's y, measured from the top; the player turns it up using this
  // height, so y 80 is delivered as 1000 - 80 = 920.
  InputScriptPlayer player(parsed.events, sink, [] { return 1000.0f; });
  for (long f = 1; f <= frames; ++f) {
    sink.frame = f;
    player.DeliverDue(f);
  }
  // Fails when `frames` is too small for the script, so a missing tail is not mistaken for a short
  // recording.
  EXPECT_TRUE(player.IsDone());
  return sink.calls;
}

using Calls = std::vector<std::string>;

// A tap is a down and, one frame later, an up. A drag over n frames makes n moves after its down,
// with the up on the frame of the last move: 0,0 to 100,200 in 2 frames steps through 50,100 and
// 100,200, delivered as y 900 and 800. Frame 0 plays like frame 1, with the up still on frame 2.
TEST(InputScriptParse, EachCommandBecomesItsTimedEventsWithYTurnedUp) {
  // A pinch sets its fingers half the distance to each side of the centre: at x 500, distance 100
  // gives 450 and 550, the midway 200 gives 400 and 600, and 300 gives 350 and 650. Typed text
  // loses its outer spaces but keeps the inner ones. Lines may come in any order: events are
  // sorted by frame, and those of one frame keep the script's order.
  struct Case {
    const char* script;
    Calls calls;
  } cases[] = {
      {"1 tap 100 80", {"f1 down 100,920#0", "f2 up 100,920#0"}},
      {"2 press 5 0\n4 release 5 1000", {"f2 down 5,1000#0", "f4 up 5,0#0"}},
      {"3 move 10.5 20.25", {"f3 move 10.5,979.75#0"}},
      {"1 drag 0 0 100 200 2", {"f1 down 0,1000#0", "f2 move 50,900#0", "f3 move 100,800#0", "f3 up 100,800#0"}},
      {"5 wheel -3", {"f5 wheel -3"}},
      {"1 pinch 500 500 100 300 2",
       {"f1 down 450,500#0", "f1 down 550,500#1", "f2 move 400,500#0", "f2 move 600,500#1", "f3 move 350,500#0",
        "f3 move 650,500#1", "f3 up 350,500#0", "f3 up 650,500#1"}},
      {"2 type  hello  world ", {"f2 text [hello  world]"}},
      {"1 key Escape\n1 key back\n1 key ENTER\n1 key f12", {"f1 key escape", "f1 key escape", "f1 key return", "f1 key f12"}},
      {"0 tap 1 1", {"f1 down 1,999#0", "f2 up 1,999#0"}},
      {"# a comment\n\n   # indented comment\r\n3 key a\r\n", {"f3 key a"}},
      {"9 key b\n2 key a\n9 key c", {"f2 key a", "f9 key b", "f9 key c"}},
      {"1 tap +1 -2", {"f1 down 1,1002#0", "f2 up 1,1002#0"}},
  };
  // Twelve frames reach past the latest event here, at frame 9; a row with a later event needs a
  // larger count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Play(c.script, 12), c.calls);
  }
}

TEST(InputScriptParse, MalformedLinesAreErrorsNamingTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"1 tap 1 2\n\n3 tap 100", "input script line 3: tap takes 2 numbers (x y), got 1"},
      {"1 tap 1 2 3", "input script line 1: tap takes 2 numbers (x y), got 3"},
      {"x tap 1 2", "input script line 1: expected a frame number, got \"x\""},
      {"-3 tap 1 2", "input script line 1: expected a frame number, got \"-3\""},
      {"1.5 tap 1 2", "input script line 1: expected a frame number, got \"1.5\""},
      {"# fine\n5", "input script line 2: missing command after the frame number"},
      {"5 jump 1 2", "input script line 1: unknown command \"jump\""},
      {"5 tap 1,5 2", "input script line 1: tap: x is not a number: \"1,5\""},
      {"5 move 1 nan", "input script line 1: move: y is not a number: \"nan\""},
      {"5 drag 0 0 10 10 0", "input script line 1: drag: frames must be a whole number from 1 to 10000000"},
      {"5 drag 0 0 10 10 2.5", "input script line 1: drag: frames must be a whole number from 1 to 10000000"},
      {"5 pinch 0 0 1 2 20000000", "input script line 1: pinch: frames must be a whole number from 1 to 10000000"},
      // Frames stay far from the long's limit, so no end frame overflows.
      {"9223372036854775807 tap 1 1", "input script line 1: frame numbers go up to 1000000000, got 9223372036854775807"},
      {"1 tap 1 1\n9223372036854775807 drag 0 0 1 1 5",
       "input script line 2: frame numbers go up to 1000000000, got 9223372036854775807"},
      {"123456789012345678901234567890 key a",
       "input script line 1: frame numbers go up to 1000000000, got 123456789012345678901234567890"},
      {"1000000000 tap 1 1", "input script line 1: tap at frame 1000000000 ends past frame 1000000000"},
      {"999999999 drag 0 0 1 1 5", "input script line 1: drag at frame 999999999 ends past frame 1000000000"},
      {"999999990 pinch 0 0 1 1 11", "input script line 1: pinch at frame 999999990 ends past frame 1000000000"},
      // One 31-byte line would be ten million moves of two fingers: refused before any is made.
      {"1 pinch 100 100 10 20 10000000\n1 pinch 100 100 10 20 10000000",
       "input script line 1: the script would make more than 250000 events (a drag or pinch makes one or two a "
       "frame)"},
      {"1 drag 0 0 1 1 200000\n2 drag 0 0 1 1 49999",
       "input script line 2: the script would make more than 250000 events (a drag or pinch makes one or two a "
       "frame)"},
      {"5 tap 1e39 2", "input script line 1: tap: x is not a number: \"1e39\""},
      {"5 wheel inf", "input script line 1: wheel: delta is not a number: \"inf\""},
      {"5 drag 0 0 10 10", "input script line 1: drag takes 5 numbers (x1 y1 x2 y2 frames), got 4"},
      {"5 pinch 0 0 -1 2 3", "input script line 1: pinch: distances must not be negative"},
      {"5 wheel", "input script line 1: wheel takes 1 number (delta), got 0"},
      {"5 type", "input script line 1: type needs the text to type"},
      {"5 key Escpe", "input script line 1: unknown key name \"Escpe\""},
      {"5 key a b", "input script line 1: key takes 1 key name, got 2"},
      {"5 pick", "input script line 1: pick needs a path or cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto r = InputScript::Parse(c.script);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.events.empty());
  }
}

// Coordinates near the float limit are taken at the bound, far off any screen, so what
// follows them (a drag's steps, a pinch's finger positions) stays ordinary arithmetic.
TEST(InputScriptParse, CoordinatesFarOffScreenAreTakenAtTheBound) {
  const float bound = InputScript::kMaxCoordinate;
  // These values still fit a float, whose limit is about 3.4028e38, so they are pulled to the
  // bound; 1e39 in the error table does not fit and is refused as not a number.
  auto r = InputScript::Parse("1 tap 3.4e38 -1e30\n162 drag 3.4e+38 -1e+30 100.34 404.97 56\n"
                              "300 pinch 596.54 964.89 3e38 1688.67 2\n400 move 999999 -999999");
  ASSERT_TRUE(r.ok()) << r.error;
  for (const auto& e : r.events) {
    EXPECT_LE(std::abs(e.x), bound);
    EXPECT_LE(std::abs(e.y), bound);
  }
  // The tap makes events 0 and 1 and the drag's down is 2, so index 3 below is the drag's first
  // move. The sign survives the bound, and y is not flipped yet at this stage.
  EXPECT_EQ(r.events[0].x, bound);
  EXPECT_EQ(r.events[0].y, -bound);
  EXPECT_FLOAT_EQ(r.events[3].x, bound + (100.34f - bound) / 56);  // the drag's first step
  EXPECT_FLOAT_EQ(r.events.back().x, 999999.0f);  // inside the bound: as written
  // The largest script allowed is still taken whole.
  auto big = InputScript::Parse("1 drag 0 0 1 1 249998");
  ASSERT_TRUE(big.ok()) << big.error;
  // 249998 moves plus the down and the up make exactly 250000, so the limit itself is still
  // allowed.
  EXPECT_EQ(big.events.size(), InputScript::kMaxEvents);
}

TEST(InputScriptParse, AMissingFileIsAnErrorNamingIt) {
  auto r = InputScript::LoadFile("/nonexistent/input.txt");
  EXPECT_EQ(r.error, "input script /nonexistent/input.txt: cannot be read");
  media_test::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // LoadFile opens it.
  std::ofstream(dir / "in.txt") << "4 tap 1 2\n";
  auto ok = InputScript::LoadFile(dir / "in.txt");
  ASSERT_TRUE(ok.ok()) << ok.error;
  ASSERT_EQ(ok.events.size(), 2u);
  // Each event remembers the script line it came from, counted from 1.
  EXPECT_EQ(ok.events[0].line, 1);
}

class InputScriptPlayback : public testsupport::EngineTest {};

// Events reach the sink at the start of their frame, each once, whatever the frame loop skips.
TEST_F(InputScriptPlayback, DueEventsAreDeliveredOnceAtTheirFrame) {
  auto parsed = InputScript::Parse("2 key a\n3 key b\n3 key c\n7 key d");
  RecordingSink sink;
  InputScriptPlayer player(parsed.events, sink, [] { return 100.0f; });
  EXPECT_EQ(player.LastFrame(), 7);
  // The lambda holds the sink and player by reference, so both must live through every Frames call
  // below. The frame label is set before delivery, or the calls would carry the previous frame's
  // number.
  engine::World::AddSystem(engine::World::Phase::FrameStart, "script", [&] {
    sink.frame = engine::Time::frameCount();
    player.DeliverDue(engine::Time::frameCount());
  });
  Frames(3);
  EXPECT_EQ(sink.calls, (Calls{"f2 key a", "f3 key b", "f3 key c"}));
  EXPECT_FALSE(player.IsDone());
  player.DeliverDue(10);  // a frame loop that jumps ahead still gets the late ones
  EXPECT_TRUE(player.IsDone());
  // These frames pass frame 7 again after its event was delivered early by the jump to 10; the
  // count staying at 4 shows it is not sent twice.
  Frames(5);
  EXPECT_EQ(sink.calls.size(), 4u);
}

TEST_F(InputScriptPlayback, PickLinesAnswerTheGallery) {
  media_test::TempDir dir;
  engine::Gallery::SetFolder(dir.path().string());
  auto parsed = InputScript::Parse("1 pick photos/a.jpg\n1 pick cancel");
  RecordingSink sink;
  InputScriptPlayer player(parsed.events, sink, [] { return 100.0f; });
  player.DeliverDue(1);
  // Pick lines queue answers in the gallery before anything asks for an image; both are due on
  // frame 1.
  EXPECT_EQ(engine::Gallery::QueuedAnswerCount(), 2u);
  std::vector<std::string> got;
  // Requests take the queued answers in script order: first the path, joined to the folder set
  // above, then an empty string for the cancel. A frame runs after each request before the result
  // is checked.
  engine::Gallery::PickImage([&](const std::string& p) { got.push_back(p); });
  Frames(1);
  engine::Gallery::PickImage([&](const std::string& p) { got.push_back(p); });
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{dir / "photos/a.jpg", ""}));
}

// A tap read off a screenshot reaches the immediate-mode button drawn there.
TEST_F(InputScriptPlayback, ScriptedTapsReachImmediateModeControls) {
  engine::GuiRecorder rec({800, 600});
  engine::Gui::Install(rec);
  struct Menu : engine::Component {
    int clicks = 0;
    void OnGuiPass() override {
      if (engine::GUI::Button(engine::Rect(100, 500, 200, 60), "Exit")) ++clicks;
    }
  };
  auto* menu = engine::Object::Create("menu")->AddComponent<Menu>();
  auto parsed = InputScript::Parse("3 tap 150 520\n6 tap 150 20");
  ASSERT_TRUE(parsed.ok());
  // Player and sink must be given the same height. The player turns y 520 into 600 - 520 = 80,
  // while the button spans y 500 to 560 from the top, so the tap hits only if the sink turns it
  // back to 520.
  engine::GuiInputSink gui([] { return 600.0f; });
  InputScriptPlayer player(parsed.events, gui, [] { return 600.0f; });
  engine::World::AddSystem(engine::World::Phase::FrameStart, "script",
                           [&] { player.DeliverDue(engine::Time::frameCount()); });
  Frames(8);
  EXPECT_EQ(menu->clicks, 1) << "the tap at y 520 hits the button; the one at y 20 does not";
}

}  // namespace
