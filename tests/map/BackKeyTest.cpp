// The back-key stack: only the newest handler on screen answers, at any depth; handlers
// leave it wherever they sit; one press makes one click.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "map/AndroidBackButtonHandler.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;

class BackKeyTest : public testsupport::EngineTest {
 protected:
  struct Screen {
    Object* object = nullptr;
    AndroidBackButtonHandler* handler = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
  };
  std::deque<Screen> screens;  // stable addresses

  void SetUp() override {
    testsupport::EngineTest::SetUp();
    testsupport::OpenHeadlessUi(320, 240);
  }
  void TearDown() override {
    engine::Host::Close();
    testsupport::EngineTest::TearDown();
  }

  // A screen with a button and a handler on it (which goes on top at once), on a new object
  // or on `on`.
  Screen& Show(const std::string& name, Object* on = nullptr) {
    Screen& s = screens.emplace_back();
    s.object = on ? on : Object::Create(name);
    s.button = s.object->AddComponent<engine::Button>();
    Screen* self = &s;
    s.button->onClick.Add([self] { ++self->clicks; });
    s.handler = s.object->AddComponent<AndroidBackButtonHandler>();
    s.handler->button = s.button;
    return s;
  }
  static void Press() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    engine::Host::Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    engine::Host::Frame();
  }
  std::vector<int> Clicks() const {
    std::vector<int> out;
    for (const Screen& s : screens) out.push_back(s.clicks);
    return out;
  }
  static AndroidBackButtonHandler* Top() { return AndroidBackButtonHandler::currentBackButtonHandler().get(); }
};

TEST_F(BackKeyTest, TwoHandlersAnswerInTurn) {
  Screen& main = Show("Main");
  Screen& window = Show("Window");
  window.button->SetInteractable(false);  // the listeners run all the same
  engine::Host::Frame();
  EXPECT_EQ(Top(), window.handler);
  EXPECT_EQ(window.handler->previousBackButtonHandler.get(), main.handler);
  EXPECT_FALSE(main.handler->enabled());
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 1}));
  window.handler->SetEnabled(false);
  EXPECT_EQ(Top(), main.handler);
  EXPECT_TRUE(main.handler->enabled());
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{1, 1}));
}

TEST_F(BackKeyTest, OnlyTheNewestOfThreeAnswersAndTheStackUnwindsInOrder) {
  Screen& a = Show("A");
  Screen& b = Show("B");
  Screen& c = Show("C");
  engine::Host::Frame();
  EXPECT_FALSE(a.handler->enabled()) << "the first is not left enabled beside the third";
  EXPECT_FALSE(b.handler->enabled());
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 1}));
  c.object->SetActive(false);
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 1, 1}));
  Object::Destroy(b.object);
  engine::Host::Frame();
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{1, 1, 1}));
  a.handler->SetEnabled(false);
  EXPECT_EQ(Top(), nullptr);
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{1, 1, 1})) << "nothing answers an empty stack";
}

TEST_F(BackKeyTest, AHandlerLeavesTheStackWhereverItSits) {
  Screen& a = Show("A");
  Screen& b = Show("B");
  Screen& c = Show("C");
  Object::Destroy(b.object);  // the middle one
  engine::Host::Frame();
  EXPECT_EQ(c.handler->previousBackButtonHandler.get(), a.handler);
  c.handler->SetEnabled(false);
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{1, 0, 0}));

  // Hidden while it lay below: skipped as the stack unwinds, back on top when shown again.
  Screen& d = Show("D");
  a.object->SetActive(false);
  d.handler->SetEnabled(false);
  EXPECT_EQ(Top(), nullptr);
  a.object->SetActive(true);
  EXPECT_EQ(Top(), a.handler);
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{2, 0, 0, 0}));

  // Enabled again from below: it moves to the top.
  Screen& e = Show("E");
  a.handler->SetEnabled(true);
  EXPECT_EQ(Top(), a.handler);
  EXPECT_EQ(a.handler->previousBackButtonHandler.get(), e.handler);
  a.handler->SetEnabled(false);
  EXPECT_EQ(Top(), e.handler);
}

TEST_F(BackKeyTest, OnePressMakesOneClickEvenWhenTheClickUncoversAnotherHandler) {
  // The window's object updates before the panel's, and its button closes it at once: the
  // panel's handler is enabled again inside the click, before its own update of that frame.
  Object* windowObject = Object::Create("Window");
  Screen& panel = Show("Panel");
  Screen& window = Show("Window", windowObject);
  window.button->onClick.Add([&window] { window.object->SetActive(false); });
  engine::Host::Frame();
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Top(), panel.handler);
  Press();
  EXPECT_EQ(Clicks(), (std::vector<int>{1, 1}));
}

}  // namespace
