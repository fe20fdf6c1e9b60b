/*
 * Runs the immediate-mode GUI against a recording backend and checks both what the calls return
 * and what they draw. Each test gives Draw a lambda that issues GUI calls in every pass, queues
 * input through the recorder or the Gui::Inject functions, and runs passes with Frames. Pointer
 * input is matched to the rects of the pass before, so a test runs one pass before it taps, while
 * scripted presses and typing find their control by label or index in the coming pass. A value
 * changed by input is often drawn only one pass later, hence the extra Frames calls before some
 * checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MediaTestSupport.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiRecorder.h"
#include "support/EngineFixture.h"

using engine::GUI;
using engine::GuiControlKind;
using engine::GUIContent;
using engine::GuiRows;
using engine::GUIStyle;
using engine::Object;
using engine::Rect;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Draws whatever the test gives it, in its OnGuiPass.
struct Drawer : engine::Component {
  std::function<void()> draw;
  void OnGuiPass() override {
    if (draw) draw();
  }
};

class GuiTest : public testsupport::EngineTest {
 protected:
  engine::GuiRecorder rec{{1920, 1080}};
  void SetUp() override {
    EngineTest::SetUp();
    engine::Gui::Install(rec);
  }
  // Each call adds another object, so a second Draw adds to the first instead of replacing it. The
  // lambdas usually hold references to the test's locals, which must outlive every pass that runs
  // them.
  void Draw(std::function<void()> fn) { Object::Create("gui")->AddComponent<Drawer>()->draw = std::move(fn); }
  // The item is dereferenced unchecked, so the control must have been drawn in an earlier pass.
  static Vector2 Center(const engine::GuiDrawItem* it) { return it->rect.center(); }
};

// ---- Buttons and taps ------------------------------------------------------------------

TEST_F(GuiTest, RecorderPressesAButtonByLabelOnTheNextPassOnly) {
  int exits = 0, others = 0;
  Draw([&] {
    if (GUI::Button(Rect(10, 10, 100, 40), "Other")) ++others;
    if (GUI::Button(Rect(10, 60, 100, 40), "Exit")) ++exits;
  });
  Frames(1);
  rec.Press("Exit");
  EXPECT_EQ(exits, 0) << "nothing happens before the next pass";
  Frames(1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(others, 0);
  Frames(3);
  EXPECT_EQ(exits, 1) << "one press, one click";
}

TEST_F(GuiTest, ScriptedPressOfAMissingLabelIsDroppedWithAWarning) {
  media_test::LogLines log;
  int hits = 0;
  Draw([&] {
    if (GUI::Button(Rect(0, 0, 10, 10), "Exit")) ++hits;
  });
  // No pass has run yet: a scripted press is matched while the controls are being drawn. One that
  // finds no match is dropped after that pass, so it cannot fire later when a control with that
  // label turns up.
  rec.Press("Exti");
  Frames(2);
  EXPECT_EQ(hits, 0);
  EXPECT_TRUE(log.Contains("GUI: scripted input found no control labelled 'Exti' in the pass"));
  EXPECT_EQ(engine::Gui::PendingScriptCount(), 0u);
}

TEST_F(GuiTest, SecondOccurrenceOfALabelCanBePressed) {
  int first = 0, second = 0;
  Draw([&] {
    if (GUI::Button(Rect(0, 0, 50, 20), "Back")) ++first;
    if (GUI::Button(Rect(0, 30, 50, 20), "Back")) ++second;
  });
  // The second argument counts from zero among controls with the same label, so 1 means the second
  // "Back".
  rec.Press("Back", 1);
  Frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The events test menu's grid on a 1920 x 1080 screen: a title box with buttons over it.
TEST_F(GuiTest, TapsReachTheControlUnderThemByThePreviousPassesRects) {
  const int W = 1920, H = 1080, gridX = 3, gridY = 6;
  // This gives dx = 1920 / 6 = 320 and dy = 1080 / 8 = 135. The fourth label has i = 3, so its
  // column is 0 and its row 1, which puts it at x = 960 and y = 135 * 2 = 270.
  const int dx = W / (gridX * 2), dy = H / (gridY + 2);
  std::vector<std::string> pressed;
  const std::vector<std::string> labels = {"Back", "Add\nListener ", "Remove\nListener ", "Get\nWidth"};
  Draw([&] {
    GUIStyle title = GUI::skin().box;
    // Integer division: min(675, 960) / 18 is 37, the size checked below.
    title.fontSize = std::min(5 * dy, gridX * dx) / 18;
    title.alignment = TextAnchor::UpperLeft;
    GUI::Box(Rect(W / 2.0f, 0, gridX * dx, 5 * dy), "Custom Code Debug Menu", title);
    for (size_t i = 0; i < labels.size(); ++i) {
      const Rect r(dx * (i % gridX) + W / 2.0f, dy * (i / gridX + 1), dx, dy);
      if (GUI::Button(r, labels[i])) pressed.push_back(labels[i]);
    }
  });
  Frames(1);
  const auto* fourth = rec.FindFirst(GuiControlKind::Button, "Get\nWidth");
  ASSERT_TRUE(fourth) << rec.Dump();
  EXPECT_EQ(fourth->rect, Rect(960, 270, 320, 135));
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Box)->style.EffectiveFontSize(), 37);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Box)->style.alignment, TextAnchor::UpperLeft);

  // All three taps are queued before a single pass, which has to resolve each of them separately.
  rec.Tap({1000, 300});  // inside the fourth button
  rec.Tap({1900, 600});  // on the title box only
  rec.Tap({100, 100});   // on nothing
  Frames(1);
  EXPECT_EQ(pressed, std::vector<std::string>{"Get\nWidth"});
  EXPECT_EQ(engine::Gui::ControlAt({1900, 600}), nullptr) << "a box takes no clicks";
}

TEST_F(GuiTest, APressAndAReleaseOffTheButtonIsNoClick) {
  int clicks = 0;
  Draw([&] {
    if (GUI::Button(Rect(100, 100, 200, 50), "OK")) ++clicks;
  });
  Frames(1);
  engine::Gui::InjectPointerDown({150, 120});
  Frames(1);
  // A click needs the press and the release over the same control. This release lands far outside
  // the button; the later one, at (160, 125), differs from its press point but is still inside, so
  // it counts.
  engine::Gui::InjectPointerMove({500, 500});
  engine::Gui::InjectPointerUp({500, 500});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  engine::Gui::InjectPointerDown({150, 120});
  Frames(2);  // held across passes: shown pressed
  EXPECT_TRUE(rec.FindFirst(GuiControlKind::Button, "OK")->active);
  engine::Gui::InjectPointerUp({160, 125});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

// ---- Toggles -----------------------------------------------------------------------------

TEST_F(GuiTest, TogglesFlipOnClickAndTakeScriptedValues) {
  bool fs = false;
  // The label is chosen from the old value before Toggle returns the new one. The pass that takes
  // the click therefore still draws "1/2", and "FS" appears one pass later. The scripted calls
  // below must name the label that the coming pass will draw.
  Draw([&] { fs = GUI::Toggle(Rect(0, 0, 60, 60), fs, fs ? "FS" : "1/2", GUI::skin().button); });
  Frames(1);
  rec.Tap(Center(rec.FindFirst(GuiControlKind::Toggle)));
  Frames(1);
  EXPECT_TRUE(fs);
  Frames(1);
  const auto* t = rec.FindFirst(GuiControlKind::Toggle);
  EXPECT_EQ(t->content.text, "FS");
  EXPECT_TRUE(t->on);
  EXPECT_EQ(t->state, engine::GuiStyleStateId::OnNormal);
  rec.SetToggle("FS", false);
  Frames(1);
  EXPECT_FALSE(fs);
  rec.SetToggle("1/2", false);
  Frames(1);
  EXPECT_FALSE(fs) << "setting a toggle to its value changes nothing";
}

// ---- Text fields -----------------------------------------------------------------------

TEST_F(GuiTest, TextFieldStopsAtItsLengthLimitCountingUtf16Units) {
  // The limit applies to the whole text, not just to what is typed: "1234" with a limit of 6 has
  // room for two more characters. A character outside the basic plane takes two UTF-16 units, so
  // after "abc" it would make 5, over the limit of 4, and is dropped whole. A limit of -1 means
  // none, and 0 accepts nothing.
  struct Case {
    const char* name;
    std::string start, typed;
    int limit;
    std::string expected;
  } cases[] = {
      {"fits", "", "pkfoxne5@93", 25, "pkfoxne5@93"},
      {"cut at the limit", "", "abcdefghijklmnopqrstuvwxyz0123", 25, "abcdefghijklmnopqrstuvwxy"},
      {"appended to what is there", "1234", "56789", 6, "123456"},
      {"Cyrillic letters count one each", "", "привет", 4, "прив"},
      {"an astral character counts two and is not split", "abc", "\xF0\x9F\x98\x80", 4, "abc"},
      {"an astral character that fits", "ab", "\xF0\x9F\x98\x80", 4, "ab\xF0\x9F\x98\x80"},
      {"no limit", "", "a long long long text", -1, "a long long long text"},
      {"zero limit", "", "x", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The drawer of the previous case refers to a text variable that ended with its loop
    // iteration, so the world is emptied before another pass can run it.
    engine::World::Reset();
    engine::Gui::Install(rec);
    std::string text = c.start;
    Draw([&] { text = GUI::TextField(Rect(10, 10, 300, 40), text, c.limit); });
    rec.Type(0, c.typed);
    Frames(1);
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(GuiTest, TypingGoesToTheFocusedFieldOnly) {
  std::string a, b;
  Draw([&] {
    a = GUI::TextField(Rect(10, 10, 300, 40), a, 25);
    b = GUI::PasswordField(Rect(10, 60, 300, 40), b, '*', 8);
  });
  Frames(1);
  engine::Gui::InjectText("lost");  // nothing has the focus yet
  Frames(1);
  rec.Tap({100, 80});  // the password field
  // The tap and the text share one pass and are handled in the order they were queued: the field
  // gains the focus first and then receives the text, cut to its limit of 8. The tap elsewhere
  // further down works the same way, so the "x" after it is lost.
  engine::Gui::InjectText("secret-pass");
  Frames(1);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "secret-p");
  Frames(1);
  const auto* pw = rec.FindFirst(GuiControlKind::PasswordField);
  // Only the drawn content is masked; the value returned to the caller stays the real text, as the
  // checks on b show.
  EXPECT_EQ(pw->content.text, "********") << "shown masked";
  EXPECT_TRUE(pw->focused);
  engine::Gui::InjectKey("backspace");
  Frames(1);
  EXPECT_EQ(b, "secret-");
  rec.Tap({1000, 1000});  // elsewhere: the focus goes
  engine::Gui::InjectText("x");
  Frames(1);
  EXPECT_EQ(b, "secret-");
}

TEST_F(GuiTest, BackspaceRemovesAWholeCharacter) {
  // Each of these letters takes two bytes in UTF-8, so removing a single byte would leave a broken
  // character behind.
  std::string t = "дом";
  Draw([&] { t = GUI::TextField(Rect(0, 0, 100, 30), t); });
  rec.Type(0, "");  // gives the field the focus in the next pass
  Frames(1);
  engine::Gui::InjectKey("backspace");
  Frames(1);
  EXPECT_EQ(t, "до");
}

// ---- Windows ---------------------------------------------------------------------------

TEST_F(GuiTest, WindowsMoveWhenDraggedAndDrawOverTheRest) {
  Rect windowRect(100, 100, 400, 300);
  int inner = 0, under = 0;
  Draw([&] {
    if (GUI::Button(Rect(150, 250, 100, 40), "Under")) ++under;
    // The window's new position exists only in the returned rect. The caller has to store it and
    // pass it back in the next pass, or a drag would have no lasting effect.
    windowRect = GUI::Window(
        7, windowRect,
        [&](int id) {
          EXPECT_EQ(id, 7);
          if (GUI::Button(Rect(10, 4, 60, 16), "X")) ++inner;  // in the title bar, drawn first
          GUI::DragWindow(Rect(0, 0, 10000, 20));
        },
        "Tools");
  });
  Frames(1);
  // The button beneath is called before the window in the pass, yet it gets no click: the rects of
  // the previous pass already tell that the window is on top at this point.
  rec.Tap({180, 270});  // the window covers the button beneath it
  Frames(1);
  EXPECT_EQ(under, 0);
  // Controls inside a window use coordinates relative to it, so the inner button covers x 110 to
  // 170 and y 104 to 120 on screen. It is issued before DragWindow, whose area also contains this
  // point.
  rec.Tap({140, 110});  // the inner button keeps its click over the drag area
  Frames(1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(windowRect, Rect(100, 100, 400, 300));

  engine::Gui::InjectPointerDown({300, 110});  // the title bar
  engine::Gui::InjectPointerMove({350, 140});
  Frames(1);
  // The moves add up over the two passes: (50, 30) in the first and (10, 20) in the second, (60,
  // 50) in all, which takes the window from (100, 100) to (160, 150). The last move counts
  // although the release comes in the same pass.
  engine::Gui::InjectPointerMove({360, 160});
  engine::Gui::InjectPointerUp({360, 160});
  Frames(1);
  EXPECT_EQ(windowRect, Rect(160, 150, 400, 300));
  Frames(1);
  const auto* w = rec.FindFirst(GuiControlKind::Window);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->rect, Rect(160, 150, 400, 300));
  EXPECT_EQ(w->content.text, "Tools");
  EXPECT_EQ(rec.Items().front().content.text, "Under") << "windows come after the rest";
}

TEST_F(GuiTest, TheLastWindowClickedIsInFront) {
  int a = 0, b = 0;
  Draw([&] {
    GUI::Window(1, Rect(0, 0, 300, 300), [&](int) { if (GUI::Button(Rect(100, 100, 100, 100), "A")) ++a; }, "one");
    // The inner rect is relative to the window, so B lands at (100, 100) on screen, exactly over
    // A. Only the order of the windows decides which of the two gets the tap.
    GUI::Window(2, Rect(50, 50, 300, 300), [&](int) { if (GUI::Button(Rect(50, 50, 100, 100), "B")) ++b; }, "two");
  });
  Frames(1);
  rec.Tap({150, 150});  // both buttons are here; window 2 is newer, so in front
  Frames(1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  rec.Tap({10, 10});  // a part of window 1 only: it comes to the front
  Frames(1);
  rec.Tap({150, 150});
  Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

// ---- GuiRows ---------------------------------------------------------------------------

// The log console's window: a scroll list of rows, then a row of fixed toggles and two
// widened buttons.
TEST_F(GuiTest, LayoutSizesRowsByOptionsAndStretchesTheRest) {
  // About 66.67, which makes the font size 33 after truncation. Equal minimum and maximum options
  // pin a size to this value.
  const float h = 1000.0f / 15;
  GUIStyle bigger = GUI::skin().button;
  bigger.fontSize = static_cast<int>(h * 0.5f);
  Vector2 scroll;
  Draw([&] {
    GuiRows::Window(
        123456, Rect(20, 20, 1000, 600),
        [&](int) {
          // Every Begin call needs its End in the reverse order of opening. The scroll position is
          // kept by the caller and handed in again on each pass, like a window's rect.
          scroll = GuiRows::BeginScrollView(scroll);
          for (int i = 0; i < 3; ++i) {
            GuiRows::BeginHorizontal();
            GuiRows::Label("line " + std::to_string(i));
            GuiRows::Box("3", GuiRows::ExpandWidth(false), GuiRows::MinHeight(50), GuiRows::MinWidth(50));
            GuiRows::EndHorizontal();
          }
          GuiRows::EndScrollView();
          GuiRows::BeginHorizontal();
          GuiRows::Toggle(true, "FS", bigger, GuiRows::ExpandWidth(false), GuiRows::MinHeight(h),
                            GuiRows::MaxHeight(h), GuiRows::MinWidth(h), GuiRows::MaxWidth(h));
          GuiRows::Button("Clear", bigger, GuiRows::ExpandWidth(true), GuiRows::MinHeight(h),
                            GuiRows::MaxHeight(h));
          GuiRows::Button("Close", bigger, GuiRows::ExpandWidth(true), GuiRows::MinHeight(h),
                            GuiRows::MaxHeight(h));
          GuiRows::EndHorizontal();
        },
        "QBLoggerConsole");
  });
  Frames(1);
  const auto* fs = rec.FindFirst(GuiControlKind::Toggle, "FS");
  const auto* clear = rec.FindFirst(GuiControlKind::Button, "Clear");
  const auto* close = rec.FindFirst(GuiControlKind::Button, "Close");
  const auto* view = rec.FindFirst(GuiControlKind::ScrollView);
  ASSERT_TRUE(fs && clear && close && view) << rec.Dump();
  EXPECT_FLOAT_EQ(fs->rect.width, h);
  EXPECT_FLOAT_EQ(fs->rect.height, h);
  EXPECT_FLOAT_EQ(clear->rect.height, h);
  EXPECT_NEAR(clear->rect.width, close->rect.width, 0.01f) << "widened buttons share the rest";
  // Along the bottom row, the toggle starts at 28 + 4 = 32 and ends at about 98.67, and "Clear"
  // starts 4 further on. "Close" ends at 1008, so the two buttons share what is left after one
  // more gap of 4, about 450.67 each.
  const float padded = 20 + 8;  // window x + its style's left padding
  EXPECT_NEAR(close->rect.xMax(), 20 + 1000 - 8 - 4, 0.01f) << "the row ends at the padding, less a margin";
  EXPECT_NEAR(fs->rect.x, padded + 4, 0.01f);
  EXPECT_NEAR(clear->rect.x, fs->rect.xMax() + 4, 0.01f) << "neighbouring margins do not add up";
  EXPECT_NEAR(clear->rect.yMax(), 20 + 600 - 8 - 4, 0.01f) << "the row sits at the bottom";
  // The tolerance leaves room for one margin of 4 between the view and the row below it.
  EXPECT_NEAR(view->rect.yMax(), clear->rect.y, 4.01f) << "the scroll view fills the height above it";

  auto boxes = rec.Find(GuiControlKind::Box, "3");
  auto labels = rec.Find(GuiControlKind::Label);
  ASSERT_EQ(boxes.size(), 3u);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_FLOAT_EQ(boxes[0]->rect.width, 50);
  EXPECT_FLOAT_EQ(boxes[0]->rect.height, 50);
  EXPECT_NEAR(labels[0]->rect.xMax() + 4, boxes[0]->rect.x, 0.01f) << "the label takes the row's rest";
  EXPECT_GT(labels[1]->rect.y, labels[0]->rect.y);
  EXPECT_EQ(labels[0]->windowId, 123456);
}

TEST_F(GuiTest, ScrollViewsFollowTheWheelAndStayWithinTheirContent) {
  Vector2 scroll;
  Draw([&] {
    GuiRows::BeginArea(Rect(0, 0, 400, 300));
    scroll = GuiRows::BeginScrollView(scroll);
    for (int i = 0; i < 40; ++i) GuiRows::Label("row " + std::to_string(i), GuiRows::Height(30));
    GuiRows::EndScrollView();
    GuiRows::EndArea();
  });
  Frames(2);
  const auto* thumb = rec.FindFirst(GuiControlKind::ScrollbarThumb);
  ASSERT_TRUE(thumb) << "long content shows a scrollbar\n" << rec.Dump();
  engine::Gui::InjectPointerMove({200, 150});
  engine::Gui::InjectWheel(-2);  // down
  Frames(1);
  // Two notches scroll by 80 points, 40 for each; a negative wheel value increases the offset.
  EXPECT_FLOAT_EQ(scroll.y, 80);
  Frames(1);
  const auto* first = rec.FindFirst(GuiControlKind::Label, "row 0");
  EXPECT_FLOAT_EQ(first->rect.y, 4 - 80) << "content moves up by the scroll";
  EXPECT_FALSE(first->clip.Contains(first->rect.center())) << "and is cut at the view";
  engine::Gui::InjectWheel(-1000);
  Frames(2);
  // Forty rows of 30 plus 41 margins of 4, one between neighbours and one at either end, make
  // 1364. The view shows 300, so the offset stops at 1064, however far the wheel is turned.
  const float content = 40 * 30 + 41 * 4;
  EXPECT_FLOAT_EQ(scroll.y, content - 300) << "no further than the end";
}

TEST_F(GuiTest, StyleCopiesLeaveTheSkinAloneWhileSkinStylesChangeForAll) {
  GUIStyle copy = GUI::skin().label;
  copy.fontSize = 40;
  EXPECT_NE(GUI::skin().label.fontSize, 40);
  // GetStyle hands out the skin's own style by name, so this changes the label member itself, and
  // with it every later label drawn without a style of its own. The copy above is separate and
  // keeps its 40.
  GUI::skin().GetStyle("Label").fontSize = 25;
  EXPECT_EQ(GUI::skin().label.fontSize, 25);
  Draw([&] {
    GUI::Label(Rect(0, 0, 100, 30), "a");
    GUI::Label(Rect(0, 40, 100, 30), "b", copy);
  });
  Frames(1);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Label, "a")->style.fontSize, 25);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Label, "b")->style.fontSize, 40);
  media_test::LogLines log;
  GUI::skin().GetStyle("nope");
  EXPECT_TRUE(log.Contains("Unable to find style 'nope' in skin"));
}

TEST_F(GuiTest, ContentColourAppliesToWhatFollowsAndResetsEachPass) {
  Draw([&] {
    GUI::contentColor = engine::Color::red;
    GUI::Label(Rect(0, 0, 100, 30), "error");
  });
  // A second object, whose pass runs after the first one's. The colour is shared state, so it
  // carries over from one component to the next.
  Draw([&] { GUI::Label(Rect(0, 40, 100, 30), "plain"); });
  Frames(1);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Label, "error")->contentTint, engine::Color::red);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Label, "plain")->contentTint, engine::Color::red)
      << "within the pass it stays";
  Frames(1);
  // The second pass set red again while drawing, so finding white here shows that the colour is
  // reset after the drawing too, not just before it.
  EXPECT_EQ(GUI::contentColor, engine::Color::white);
}

TEST_F(GuiTest, CallsOutsideThePassAssertAndWithoutABackendDoNothing) {
  // The death check runs its statement in a child process, so the assertion ends only that process
  // and the test goes on.
  EXPECT_DEATH(GUI::Button(Rect(0, 0, 1, 1), "x"), "valid only inside the GUI pass");
  engine::Gui::Uninstall();
  bool value = GUI::Toggle(Rect(0, 0, 1, 1), true, "t");
  EXPECT_TRUE(value);
  // Without a backend the input comes back untouched: even the limit of 2 does not shorten the
  // text.
  EXPECT_EQ(GUI::TextField(Rect(), "kept", 2), "kept");
  int drawn = 0;
  Draw([&] {
    ++drawn;
    GUI::Button(Rect(0, 0, 10, 10), "Exit");
  });
  Frames(2);
  EXPECT_EQ(drawn, 2) << "OnGuiPass still runs";
}

TEST_F(GuiTest, UnbalancedLayoutCallsAssert) {
  engine::Gui::Uninstall();
  engine::Gui::Install(rec);
  // The pass is opened by hand so that the layout calls can be made directly from the test. The
  // failing calls die in child processes, so this pass is still open and balanced when EndPass
  // closes it.
  engine::Gui::BeginPass();
  EXPECT_DEATH(GuiRows::EndHorizontal(), "without a matching Begin");
  EXPECT_DEATH(GuiRows::EndArea(), "does not match");
  engine::Gui::EndPass();
}

TEST_F(GuiTest, OverlaysDrawOverTheAppsWindows) {
  Draw([&] { GUI::Window(1, Rect(0, 0, 500, 500), [](int) {}, "app"); });
  int picks = 0;
  // The overlay is held by the GUI under its name, not by an object in the world. Its callback
  // refers to a local of this test, so it has to be removed by that name before the test ends.
  engine::Gui::AddOverlay("tool", [&] {
    if (GUI::Button(Rect(100, 100, 100, 100), "Tool")) ++picks;
  });
  Frames(1);
  EXPECT_EQ(rec.Items().back().content.text, "Tool");
  rec.Tap({150, 150});
  Frames(1);
  EXPECT_EQ(picks, 1);
  engine::Gui::RemoveOverlay("tool");
  Frames(1);
  EXPECT_FALSE(rec.FindFirst(GuiControlKind::Button, "Tool"));
}

TEST_F(GuiTest, TooltipsShowForTheHoveredControl) {
  Draw([&] { GUI::Button(Rect(0, 0, 100, 40), GUIContent("Clear", "Clear the contents of the console.")); });
  Frames(1);
  // The pass before has placed the button, so this pointer position can be matched to it. The
  // tooltip item is then added by the GUI itself; the drawer only supplies its text as the second
  // part of the content.
  engine::Gui::InjectPointerMove({50, 20});
  Frames(1);
  EXPECT_EQ(GUI::tooltip(), "Clear the contents of the console.");
  const auto* tip = rec.FindFirst(GuiControlKind::Tooltip);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->content.text, "Clear the contents of the console.");
}

}  // namespace
