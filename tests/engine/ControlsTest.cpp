#include <gtest/gtest.h>

#include "HostedTestSupport.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace visualtest;
using Log = std::vector<std::string>;

class Controls : public HostedTest {
 protected:
  void SetUp() override {
    HostedTest::SetUp();
    canvas = MakeOverlayCanvas();
  }
  Toggle* MakeToggle(const std::string& name, float x, ToggleGroup* group, Log* log) {
    Image* img = MakeImage(&canvas->gameObject(), name, x, 10, 30, 30, Color::white);
    auto* t = img->gameObject().AddComponent<Toggle>();
    t->graphic = MakeImage(&img->gameObject(), "Check", 5, 5, 20, 20, Color::black);
    t->SetGroup(group);
    t->onValueChanged.Add([log, name](bool on) { log->push_back(name + (on ? ":on" : ":off")); });
    return t;
  }
  Canvas* canvas = nullptr;
};

TEST_F(Controls, ToggleGroupKeepsOneOnAndRaisesValueChanged) {
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  Log log;
  Toggle* a = MakeToggle("a", 10, group, &log);
  Toggle* b = MakeToggle("b", 50, group, &log);
  Toggle* c = MakeToggle("c", 90, group, &log);
  Step();  // the group starts: with none on, the first is turned on
  EXPECT_TRUE(a->isOn());
  EXPECT_EQ(log, (Log{"a:on"}));
  log.clear();
  // Clicking another: the old one reports off before the new one reports on.
  Tap({60, 20});
  EXPECT_EQ(log, (Log{"a:off", "b:on"}));
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(c->isOn());
  // The checkmark shows only on the toggle that is on.
  EXPECT_EQ(b->graphic->crossFadeAlpha(), 1.0f);
  EXPECT_EQ(a->graphic->crossFadeAlpha(), 0.0f);
  log.clear();
  // The one that is on cannot be switched off, by click or by code, without allowSwitchOff.
  Tap({60, 20});
  b->SetIsOn(false);
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(log.empty());
  // Setting a value raises value-changed; without notify it is silent but still exclusive.
  c->SetIsOn(true);
  EXPECT_EQ(log, (Log{"b:off", "c:on"}));
  log.clear();
  a->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(c->isOn());
  // SetAllTogglesOff can empty the group; with allowSwitchOff a click can too.
  group->SetAllTogglesOff();
  EXPECT_EQ(log, (Log{"a:off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  group->allowSwitchOff = true;
  log.clear();
  Tap({20, 20});
  Tap({20, 20});
  EXPECT_EQ(log, (Log{"a:on", "a:off"}));
}

TEST_F(Controls, ToggleWithoutGroupFlipsOnClick) {
  Log log;
  Toggle* t = MakeToggle("solo", 10, nullptr, &log);
  Tap({20, 20});
  Tap({20, 20});
  t->SetIsOn(false);  // already off: no event
  EXPECT_EQ(log, (Log{"solo:on", "solo:off"}));
}

TEST_F(Controls, InputFieldTypingFocusAndSetWithoutNotify) {
  Image* back = MakeImage(&canvas->gameObject(), "Field", 10, 50, 180, 40, Color::white);
  auto* field = back->gameObject().AddComponent<InputField>();
  Object* textObj = MakeRect(&back->gameObject(), "Text", 5, 5, 170, 30);
  auto* text = textObj->AddComponent<Text>();
  field->textComponent = text;
  field->characterLimit = 8;
  Log changes, ends, submits;
  field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });
  field->onSubmit.Add([&](const std::string& s) { submits.push_back(s); });

  field->SetTextWithoutNotify("quiet");
  EXPECT_EQ(field->text(), "quiet");
  EXPECT_EQ(text->text(), "quiet");
  EXPECT_TRUE(changes.empty());
  field->SetText("");
  EXPECT_EQ(changes, (Log{""}));
  changes.clear();

  // Typing does nothing until the field has focus.
  Input::InjectText("x");
  Step();
  EXPECT_EQ(field->text(), "");
  Tap({50, 70});
  EXPECT_TRUE(field->isFocused());
  Input::InjectText("Привет");
  Step();
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectKey(KeyCode::Backspace, false);
  Step();
  Input::InjectText("!! over the limit");
  Step();
  EXPECT_EQ(field->text(), "Приве!! ");  // eight characters at most
  EXPECT_EQ(changes, (Log{"Привет", "Приве", "Приве!! "}));
  Input::InjectKey(KeyCode::Return, true);
  Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(submits, (Log{"Приве!! "}));
  EXPECT_EQ(ends, (Log{"Приве!! "}));
  // A press elsewhere ends an edit too; Escape restores the text from its start.
  Tap({50, 70});
  Input::InjectKey(KeyCode::Backspace, true);
  Step();
  Input::InjectKey(KeyCode::Escape, true);
  Step();
  EXPECT_EQ(field->text(), "Приве!! ");
  Tap({50, 70});
  Tap({5, 140});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 3u);
  // Single line drops line breaks; multi-line keeps them and Return adds one.
  field->SetTextWithoutNotify("a\nb");
  EXPECT_EQ(field->text(), "ab");
  field->lineType = InputField::LineType::MultiLineNewline;
  field->characterLimit = 0;
  field->SetTextWithoutNotify("a\nb");
  Tap({50, 70});
  Input::InjectKey(KeyCode::Return, true);
  Step();
  EXPECT_EQ(field->text(), "a\nb\n");
  EXPECT_TRUE(field->isFocused());
  // The teardown ends the edit; the logs above do not outlive this body.
  field->onEndEdit.Clear();
  field->onValueChanged.Clear();
}

TEST_F(Controls, ColourPickerRaisesTheRebuiltOpaqueColour) {
  Object* o = MakeRect(&canvas->gameObject(), "Picker", 10, 10, 120, 100);
  auto* picker = o->AddComponent<ColorPicker>();
  std::vector<Color> got;
  picker->onValueChanged.Add([&](Color c) { got.push_back(c); });
  picker->SetColor(Color(1, 0, 0, 0.3f));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Color(1, 0, 0, 1));
  picker->SetColorWithoutNotify(Color(0, 0, 1, 1));
  EXPECT_EQ(got.size(), 1u);
  EXPECT_NEAR(picker->hue(), 2.0f / 3.0f, 1e-4);
  // A press in the square sets saturation (across) and value (up) of the current hue.
  Step();
  Tap({10 + 0.5f * 0.82f * 120, 10 + 0.25f * 100});
  ASSERT_GE(got.size(), 2u);
  EXPECT_NEAR(picker->saturation(), 0.5f, 0.02f);
  EXPECT_NEAR(picker->value(), 0.25f, 0.02f);
  EXPECT_EQ(got.back(), Color::HSVToRGB(picker->hue(), picker->saturation(), picker->value(), false));
  // A press in the strip sets the hue.
  Tap({10 + 0.95f * 120, 10 + 0.5f * 100});
  EXPECT_NEAR(picker->hue(), 0.5f, 0.02f);
  EXPECT_EQ(got.back().a, 1.0f);
}

TEST_F(Controls, AnimatorRecordsCallsAndFollowsTriggers) {
  auto* anim = canvas->gameObject().AddComponent<Animator>();
  anim->AddState("Hidden");
  anim->AddTransition("Hidden", "Reveal", "Shown");
  anim->AddTransition("", "Hide", "Hidden");
  anim->SetTrigger("Reveal");
  EXPECT_EQ(anim->currentState(), "Shown");
  EXPECT_FALSE(anim->IsTriggerSet("Reveal"));  // consumed
  anim->SetTrigger("Reveal");                  // no transition from Shown: stays set
  EXPECT_TRUE(anim->IsTriggerSet("Reveal"));
  anim->SetBool("Open", true);
  anim->SetFloat("Speed", 0.5f);
  anim->SetTrigger("Hide");  // Hidden, then the pending Reveal applies again
  EXPECT_EQ(anim->currentState(), "Shown");
  EXPECT_EQ(anim->history(), (Log{"SetTrigger Reveal", "SetTrigger Reveal", "SetBool Open true", "SetFloat Speed 0.5",
                                  "SetTrigger Hide"}));
  EXPECT_EQ(anim->TriggerCount("Reveal"), 2);
  anim->SetEnabled(false);
  anim->SetTrigger("Hide");
  EXPECT_EQ(anim->currentState(), "Shown");
  EXPECT_EQ(anim->TriggerCount("Hide"), 2);
}

}  // namespace
