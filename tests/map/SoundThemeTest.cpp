// Sound groups over the mixer, the groups' switch in the settings window, the sound
// player's list, and the night theme with the graphics that follow it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PrefsFileProbe.h"
#include "engine/ui/Animator.h"
#include "engine/media/Audio.h"
#include "engine/ui/Graphic.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/World.h"
#include "map/SoundController.h"
#include "map/SoundPlayer.h"
#include "map/SoundSliderController.h"
#include "map/ThemeSwitcher.h"
#include "map/UISoundPlayer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Object;
using engine::Prefs;
using Sound::SoundController;
using Sound::SoundGroup;
using Sound::SoundGroupType;

// Music is a child of General, and each group's volume is exposed under its own parameter name,
// which is how the tests address it. Every call builds a separate mixer, so no level set on an
// earlier one carries over; Restart relies on that.
std::shared_ptr<engine::AudioMixer> MakeMixer() {
  auto mixer = engine::AudioMixer::Create("Main");
  auto general = mixer->AddGroup("General");
  auto music = mixer->AddGroup("Music", general);
  mixer->ExposeVolume("GeneralVol", general);
  mixer->ExposeVolume("MusicVol", music);
  return mixer;
}

// The start value 999 is no level any test expects, so if the lookup fails, the caller's own
// comparison fails too instead of passing on a leftover number. EXPECT_TRUE records the failure
// but lets the test go on.
float Db(const engine::AudioMixer& mixer, const std::string& parameter) {
  float v = 999;
  EXPECT_TRUE(mixer.GetFloat(parameter, v));
  return v;
}

class SoundTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::Open(prefsPath);
  }
  // The mixer has to be assigned between AddComponent and the first frame, because that frame is
  // when the stored levels are put on it. Prefs a test wants the controller to load must therefore
  // be written before this call.
  SoundController* StartController() {
    auto* c = Object::Create("SoundController")->AddComponent<SoundController>();
    c->audioMixer = mixer;
    Frames(1);
    return c;
  }
  // Ends one run and begins another over the same preferences file. The mixer is replaced as well,
  // so decibels seen afterwards can only come from what was stored. Component pointers taken
  // before the call are dead after the Reset.
  void Restart() {
    engine::World::Quit();
    Prefs::Close();
    engine::World::Reset();
    Prefs::Open(prefsPath);
    mixer = MakeMixer();
  }
  testsupport::ScratchDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string prefsPath = dir / "prefs.sqlite";
  std::shared_ptr<engine::AudioMixer> mixer = MakeMixer();
};

TEST_F(SoundTest, GroupsFollowTheirSwitchAndLevel) {
  struct Case {
    const char* name;
    // An empty optional leaves the key missing, which is a different case from a stored 0: a
    // missing level starts at 1, a stored 0 stays 0.
    std::optional<float> storedValue;
    std::optional<int> storedEnabled;
    std::function<void(SoundGroup&)> act;
    float db;
    float value;
    bool enabled;
  };
  // A level maps to decibels as 20 * log10(level): 0.5 gives 20 * -0.30103 = -6.0206, and 1 gives
  // 0. Level 0 has no finite logarithm, so the rows for it expect kOffDb.
  const float kHalfDb = 20.0f * std::log10(0.5f);  // -6.0206
  const Case cases[] = {
      {"first run: level 1, on", std::nullopt, std::nullopt, [](SoundGroup&) {}, 0.0f, 1.0f, true},
      {"level 0, switched: level 1 and on", 0.0f, 0, [](SoundGroup& g) { EXPECT_TRUE(g.SwitchState()); }, 0.0f, 1.0f,
       true},
      {"level 0.5 switched off keeps its level", 0.5f, 1, [](SoundGroup& g) { EXPECT_FALSE(g.SwitchState()); },
       SoundGroup::kOffDb, 0.5f, false},
      {"and on again", 0.5f, 0, [](SoundGroup& g) { EXPECT_TRUE(g.SwitchState()); }, kHalfDb, 0.5f, true},
      {"slider to 0 switches off", 0.8f, 1, [](SoundGroup& g) { EXPECT_FALSE(g.SliderChange(0)); }, SoundGroup::kOffDb,
       0.0f, false},
      {"then a switch restores level 1", 0.8f, 1,
       [](SoundGroup& g) {
         g.SliderChange(0);
         EXPECT_TRUE(g.SwitchState());
       },
       0.0f, 1.0f, true},
      {"slider above 0 switches on", 0.3f, 0, [](SoundGroup& g) { EXPECT_TRUE(g.SliderChange(0.5f)); }, kHalfDb, 0.5f,
       true},
      {"a missing switch with a stored level 0 is off", 0.0f, std::nullopt, [](SoundGroup&) {}, SoundGroup::kOffDb,
       0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one preferences file, so the keys are cleared to make a missing value really
    // missing. The mixer is not reset: the last row starts at the -6.02 dB left by the row before
    // it and expects kOffDb with no action, which shows that constructing a group already sets the
    // mixer.
    Prefs::DeleteAll();
    if (c.storedValue) Prefs::SetFloat("V", *c.storedValue);
    if (c.storedEnabled) Prefs::SetInt("E", *c.storedEnabled);
    SoundGroup group(mixer, "MusicVol", "V", "E", 1.0f);
    c.act(group);
    EXPECT_NEAR(Db(*mixer, "MusicVol"), c.db, 1e-4);
    EXPECT_FLOAT_EQ(group.value, c.value);
    EXPECT_EQ(group.enabled, c.enabled);
    // The slider shows 0 while the group is off even though the level is kept: switching off at
    // 0.5 leaves value at 0.5 and sliderValue() at 0.
    EXPECT_FLOAT_EQ(group.sliderValue(), c.enabled ? c.value : 0.0f);
    // Both keys hold the group's state (written when missing, and by every change).
    EXPECT_FLOAT_EQ(Prefs::GetFloat("V", -1), c.value);
    // The default -1 is neither of the two valid states, so a missing key fails here instead of
    // passing as off.
    EXPECT_EQ(Prefs::GetInt("E", -1), c.enabled ? 1 : 0);
  }
  EXPECT_NEAR(kHalfDb, -6.0206, 1e-4);
}

TEST_F(SoundTest, AnUnchangedSliderWritesNothingAndChangesNoSaveOfItsOwn) {
  SoundGroup group(mixer, "GeneralVol", "V", "E", 1.0f);
  // The constructor has just written both missing keys. Deleting them turns HasKey into a detector
  // for any later write.
  Prefs::DeleteKey("V");
  Prefs::DeleteKey("E");
  // The group already stands at level 1, so this is a change to the same value: it reports on, and
  // neither key comes back.
  EXPECT_TRUE(group.SliderChange(1.0f));
  EXPECT_FALSE(Prefs::HasKey("V"));
  EXPECT_FALSE(Prefs::HasKey("E"));
  group.SwitchState();
  // SwitchState has changed E for readers of Prefs, but the probe looks in the file at prefsPath
  // and finds no number there yet. The theme differs: its tests find the value in the file right
  // after a change.
  EXPECT_FALSE(prefsprobe::SavedNumber(prefsPath, "E").has_value()) << "no explicit save";
}

TEST_F(SoundTest, TheControllerBuildsGeneralThenMusicAndARestartKeepsTheDecibels) {
  // Only General's level is stored. Its missing switch is filled in as 1 because the level is
  // above 0, and Music, with nothing stored, starts at level 1 and 0 dB.
  Prefs::SetFloat("SOUND_GENERAL_VALUE", 0.5f);
  SoundController* c = StartController();
  EXPECT_EQ(SoundController::Instance(), c);
  EXPECT_NEAR(Db(*mixer, "GeneralVol"), -6.0206f, 1e-4);
  EXPECT_FLOAT_EQ(Db(*mixer, "MusicVol"), 0.0f);
  EXPECT_EQ(Prefs::GetInt("SOUND_GENERAL_ENABLED", -1), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SOUND_MUSIC_VALUE", -1), 1.0f);
  // Comparing addresses proves that GetGroup hands out the controller's own group and not a copy,
  // so the SwitchState below really changes the controller's state.
  EXPECT_EQ(&c->GetGroup(SoundGroupType::Music), &*c->musicGroup);
  EXPECT_EQ(&c->GetGroup(SoundGroupType::General), &*c->generalGroup);
  c->GetGroup(SoundGroupType::Music).SwitchState();
  EXPECT_FLOAT_EQ(Db(*mixer, "MusicVol"), -80.0f);

  Restart();
  // The mixer is set in the first frame, before any component's update.
  auto* again = Object::Create("SoundController")->AddComponent<SoundController>();
  again->audioMixer = mixer;
  // Starts at 0, which differs from the expected -80, so the test also fails if the probe never
  // runs.
  float seenInFirstUpdate = 0;
  struct Probe : engine::Component {
    std::function<void()> f;
    void Update() override {
      // Runs the callback once and then empties it, so later frames cannot overwrite the value
      // seen in the first update.
      if (f) f(), f = {};
    }
  };
  Object::Create("Probe")->AddComponent<Probe>()->f = [&] { seenInFirstUpdate = Db(*mixer, "MusicVol"); };
  Frames(1);
  EXPECT_FLOAT_EQ(seenInFirstUpdate, -80.0f);
  EXPECT_NEAR(Db(*mixer, "GeneralVol"), -6.0206f, 1e-4);
  EXPECT_FALSE(again->GetGroup(SoundGroupType::Music).enabled);
}

// The settings window's switch of one group, with the click sound's player beside it.
class SwitchTest : public SoundTest {
 protected:
  // The pointers belong to the world's objects and are valid only until the next World::Reset.
  struct Parts {
    Sound::SoundSliderController* controller;
    Sound::SoundSliderSwitch* button;
    engine::Animator* animator;
  };
  // Controller and button point at each other, and both links must be set before the frame at the
  // end, in which the switch takes on the group's look. A SoundController has to be running by
  // then. The animator shares the knob with the button, so its history shows the triggers of both
  // the first run and the clicks.
  Parts BuildSwitch(SoundGroupType type) {
    Object* area = Object::Create("MusicSwitch");
    auto* controller = area->AddComponent<Sound::SoundSliderController>();
    controller->groupType = type;
    controller->IconON = Object::Create("On", area);
    controller->IconOFF = Object::Create("Off", area);
    Object* knob = Object::Create("Knob", area);
    auto* animator = knob->AddComponent<engine::Animator>();
    auto* button = knob->AddComponent<Sound::SoundSliderSwitch>();
    button->sliderController = controller;
    controller->switcher = button;
    Frames(1);
    return {controller, button, animator};
  }
  // 4800 samples at 48000 Hz make a clip of 0.1 s. UISoundPlayer offers its source only after a
  // frame has run, so call this before BuildSwitch, which runs one.
  void AddClickPlayer() {
    Object* player = Object::Create("UISoundPlayer");
    auto* source = player->AddComponent<engine::AudioSource>();
    std::vector<float> samples(4800, 0.1f);
    source->clip = engine::AudioClip::Create("click", samples, 1, 48000);
    player->AddComponent<UISoundPlayer>();
  }
};

TEST_F(SwitchTest, FirstRunJumpsToTheOffLookOnlyWhenOff) {
  struct Case {
    const char* name;
    std::optional<float> music;
    std::optional<int> musicOn;
    bool fastClick;
  };
  // The last row stores the switch as on but the level as 0, and the group still has to look off:
  // the level counts as well as the switch.
  for (const Case& c : {Case{"on", std::nullopt, std::nullopt, false}, Case{"switched off", 1.0f, 0, true},
                        Case{"level 0", 0.0f, 1, true}}) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's controller and switch, so each row gets a true first run. The
    // preferences stay open and are emptied separately.
    engine::World::Reset();
    Prefs::DeleteAll();
    if (c.music) Prefs::SetFloat("SOUND_MUSIC_VALUE", *c.music);
    if (c.musicOn) Prefs::SetInt("SOUND_MUSIC_ENABLED", *c.musicOn);
    StartController();
    Parts p = BuildSwitch(SoundGroupType::Music);
    EXPECT_EQ(p.animator->TriggerCount("FastClick"), c.fastClick ? 1 : 0);
    EXPECT_EQ(p.controller->IconON->activeOwn(), !c.fastClick);
    EXPECT_EQ(p.controller->IconOFF->activeOwn(), c.fastClick);
  }
}

TEST_F(SwitchTest, AClickFiresClickAndSwitchesWithoutTheClickSound) {
  StartController();
  // With a working player present, the silence checked below means the click did not ask for the
  // sound, not that nothing could play it.
  AddClickPlayer();
  Parts p = BuildSwitch(SoundGroupType::Music);
  ASSERT_NE(UISoundPlayer::source(), nullptr);
  engine::PointerEventData click;
  p.button->OnPointerClick(click);
  // The whole history is compared, so a FastClick from the first run or a second trigger would
  // fail here too.
  EXPECT_EQ(p.animator->history(), (std::vector<std::string>{"SetTrigger Click"}));
  EXPECT_FLOAT_EQ(Db(*mixer, "MusicVol"), -80.0f);
  EXPECT_FLOAT_EQ(Db(*mixer, "GeneralVol"), 0.0f);
  EXPECT_FALSE(p.controller->IconON->activeOwn());
  EXPECT_TRUE(p.controller->IconOFF->activeOwn());
  EXPECT_FALSE(UISoundPlayer::source()->isPlaying());
  p.button->OnPointerClick(click);
  EXPECT_FLOAT_EQ(Db(*mixer, "MusicVol"), 0.0f);
  EXPECT_TRUE(p.controller->IconON->activeOwn());
  // A drag or a click on the area only shows the state; a release does nothing.
  SoundController::Instance()->GetGroup(SoundGroupType::Music).SwitchState();  // off behind the icons' back
  p.controller->OnPointerUp(click);
  // The group is off by now but the icon still says on, which proves the release did not refresh
  // it.
  EXPECT_TRUE(p.controller->IconON->activeOwn());
  p.controller->OnDrag(click);
  EXPECT_FALSE(p.controller->IconON->activeOwn());
  SoundController::Instance()->GetGroup(SoundGroupType::Music).SwitchState();
  // The group is on and the icons are stale. Had this click switched the group as the knob does,
  // it would go off and the ON icon would stay hidden.
  p.controller->OnPointerClick(click);
  EXPECT_TRUE(p.controller->IconON->activeOwn());
}

// A sound type picks the child at its position under the root: Tap is child 3 and GiveCards child
// 7. Reordering the children or the enum without the other would play the wrong sound.
TEST(SoundPlayerList, ChildrenStandInSoundTypeOrder) {
  engine::World::Reset();
  Object* root = Object::Create("SoundPlayer");
  std::vector<engine::AudioSource*> sources;
  std::vector<float> samples(480, 0.2f);
  for (int i = 0; i < 8; ++i) {
    Object* child = Object::Create("Sound" + std::to_string(i), root);
    auto* s = child->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClip::Create("s" + std::to_string(i), samples, 1, 48000);
    sources.push_back(s);
  }
  // Added after the children, so the list they form is complete when the component starts.
  root->AddComponent<Sound::SoundPlayer>();
  Sound::SoundPlayer::PlaySound(Sound::SoundType::Tap, true, true);
  EXPECT_TRUE(sources[3]->isPlaying());
  EXPECT_TRUE(sources[3]->loop);
  // Exactly one source is playing, so Tap started no neighbour as well.
  EXPECT_EQ(engine::Audio::PlayingCount(), 1u);
  Sound::SoundPlayer::SetVolume(Sound::SoundType::GiveCards, 0.25f);
  EXPECT_FLOAT_EQ(sources[7]->volume, 0.25f);
  Sound::SoundPlayer::PlaySound(Sound::SoundType::Tap, false, false);
  EXPECT_FALSE(sources[3]->isPlaying());
  // This test has no fixture, so it clears the world itself at both ends.
  engine::World::Reset();
}

// ---------------------------------------------------------------------------- theme

class ThemeTest : public SoundTest {
 protected:
  struct Scene {
    GLD::UI::ThemeSwitcher* switcher;
    engine::Toggle* toggle;
    engine::Image* graphic;
    std::vector<bool>* raised;
  };
  // The switcher with its toggle and one themed graphic, built as a scene is.
  Scene Build() {
    // The template fills s through a reference while Instantiate runs. The listener is added
    // inside the template so that it is in place for the theme raised during Build; added after
    // Build, it would miss that first event.
    Scene s{};
    s.raised = &raised;
    engine::Object::Instantiate(engine::Template{"Map", [&](Object& root) {
                                  Object* t = Object::Create("ThemeToggle", &root);
                                  s.toggle = t->AddComponent<engine::Toggle>();
                                  s.switcher = t->AddComponent<GLD::UI::ThemeSwitcher>();
                                  s.switcher->themeToggle = s.toggle;
                                  s.switcher->ThemeSwithed.Add(this, this, [this](bool night) { raised.push_back(night); });
                                  Object* g = Object::Create("Back", &root);
                                  s.graphic = g->AddComponent<engine::Image>();
                                  auto* themed = g->AddComponent<GLD::UI::UIWiewController>();
                                  themed->currentGraphic = s.graphic;
                                  themed->defaultColor = engine::Color(1, 1, 1, 1);
                                  themed->nightColor = engine::Color(0.1f, 0.1f, 0.2f, 1);
                                  themed->themeSwitcher = s.switcher;
                                }});
    Frames(1);
    return s;
  }
  std::vector<bool> raised;
};

TEST_F(ThemeTest, AMissingThemeGivesDayRaisedOnceAndSaved) {
  Scene s = Build();
  EXPECT_FALSE(s.toggle->isOn());
  EXPECT_EQ(raised, (std::vector<bool>{false}));
  // The day default is written to the file itself, not just held in memory, so the next start
  // finds a stored theme.
  EXPECT_EQ(prefsprobe::SavedNumber(prefsPath, "UserTheme"), 0.0);
  EXPECT_EQ(s.graphic->color(), engine::Color(1, 1, 1, 1));
}

TEST_F(ThemeTest, TheNightThemeFollowsTheToggleAndSurvivesARestart) {
  Scene s = Build();
  s.toggle->SetIsOn(true);
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));
  EXPECT_EQ(prefsprobe::SavedNumber(prefsPath, "UserTheme"), 1.0);
  EXPECT_EQ(s.graphic->color(), engine::Color(0.1f, 0.1f, 0.2f, 1));

  Restart();
  // The list still holds the first run's events. Cleared, it shows that the second run raises
  // night once, with no day event before it.
  raised.clear();
  Scene again = Build();
  EXPECT_TRUE(again.toggle->isOn());
  EXPECT_EQ(raised, (std::vector<bool>{true}));
  EXPECT_EQ(again.graphic->color(), engine::Color(0.1f, 0.1f, 0.2f, 1));

  // Disabled, the switcher stops listening; enabled again, it reads the stored theme.
  again.switcher->SetEnabled(false);
  // This change is neither raised nor stored, so the stored theme is still night when the switcher
  // is enabled again. That pulls the toggle back on and raises true a second time.
  again.toggle->SetIsOn(false);
  EXPECT_EQ(raised, (std::vector<bool>{true}));
  again.switcher->SetEnabled(true);
  EXPECT_TRUE(again.toggle->isOn());
  EXPECT_EQ(raised, (std::vector<bool>{true, true}));
}

TEST_F(ThemeTest, AThemedGraphicStopsFollowingOnceDestroyed) {
  Scene s = Build();
  auto* themed = s.graphic->gameObject().GetComponent<GLD::UI::UIWiewController>();
  // The count includes the fixture's own listener, so the test compares the difference and not a
  // fixed number.
  const size_t before = s.switcher->ThemeSwithed.Count();
  engine::Object::Destroy(themed);
  // Destroy takes effect at the end of the frame, so the listener count is checked only after one
  // has run.
  Frames(1);
  EXPECT_EQ(s.switcher->ThemeSwithed.Count(), before - 1);
  s.toggle->SetIsOn(true);
  // Only the following component was destroyed. The image lives on and keeps its day colour
  // although the toggle has gone to night.
  EXPECT_EQ(s.graphic->color(), engine::Color(1, 1, 1, 1));
}

}  // namespace
