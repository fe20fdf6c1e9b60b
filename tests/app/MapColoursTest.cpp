// The map's colours as drawn: the headless frame written as PNG and read back: first-run
// colours, a country with its own colour, a scheme switch through the scheme bar, and
// the scheme kept across a restart with its switch on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "MapSceneSupport.h"
#include "support/ImageFiles.h"
#include "support/UiTestSupport.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Selectable.h"
#include "map/MapBackGroundController.h"

namespace {

using namespace maptest;
using engine::Color32;

const Color32 kFirstRunCountry{134, 183, 124, 255};
const Color32 kFirstRunSea{209, 245, 255, 255};
const Color32 kSpainsOwn{200, 40, 60, 255};
// Scheme 2 of the resource "schemes".
const Color32 kScheme2Country{230, 196, 146, 255};
const Color32 kScheme2Sea{220, 236, 245, 255};

class MapColoursTest : public MapSceneTest {
 protected:
  // Draws a frame, writes it as PNG, reads the file back.
  engine::DecodedImage Shot() {
    engine::Host::SetCaptureFrames(true);
    Step();
    const std::string file = dir / "frame.png";
    EXPECT_TRUE(engine::Host::SaveScreenshot(file));
    engine::DecodedImage image = testsupport::DecodeImageFile(file);
    EXPECT_TRUE(image.ok()) << image.error;
    return image;
  }
  static Color32 At(const engine::DecodedImage& image, Vector2 map) {
    const Vector2 s = Screen(map);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);  // bottom row first, as the screen
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  }
  // Spain with its own colour: stored, flagged and on the saved-country list.
  static void GiveSpainItsOwnColour() {
    engine::Prefs::SetString("UserCountryColorES", "{\"r\":0.78431374,\"g\":0.15686275,\"b\":0.23529412,\"a\":1}");
    engine::Prefs::SetInt("ESIsColorDefUserCountryStatus", 1);
    engine::Prefs::SetString("DEFAULT_SAVE_USER_DATA_LIST", "{\"SavedCountry\":[\"ES\"]}");
    engine::Prefs::Save();
  }
  static void TapSwitch(int id) {
    Object* sw = Object::Find("Scheme " + std::to_string(id));
    ASSERT_NE(sw, nullptr);
    const Vector2 middle = testsupport::CentreOf(*sw);
    MoveTo(middle);
    Press(middle);
    Release(middle);
  }
  static engine::Toggle* Switch(int id) { return Object::Find("Scheme " + std::to_string(id))->GetComponent<engine::Toggle>(); }
};

TEST_F(MapColoursTest, FirstRunColoursAnOwnColourAndASchemeSwitchAsDrawn) {
  GiveSpainItsOwnColour();
  StartMap();
  engine::DecodedImage first = Shot();
  EXPECT_EQ(At(first, Places::France), kFirstRunCountry);
  EXPECT_EQ(At(first, Places::OpenSea), kFirstRunSea);
  EXPECT_EQ(At(first, Places::Spain), kSpainsOwn);
  EXPECT_TRUE(Switch(1)->isOn());

  TapSwitch(2);
  EXPECT_TRUE(Switch(2)->isOn());
  EXPECT_FALSE(Switch(1)->isOn());
  engine::DecodedImage second = Shot();
  EXPECT_EQ(At(second, Places::France), kScheme2Country);
  EXPECT_EQ(At(second, Places::OpenSea), kScheme2Sea);
  EXPECT_EQ(At(second, Places::Spain), kSpainsOwn);
  EXPECT_EQ(GLD::DataBase::Instance()->CurrentToggle.Id, 2);  // saved on the colour signal
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(MapColoursTest, TheSchemeOfTheLastRunComesBackWithItsSwitchOn) {
  StartMap();
  TapSwitch(2);
  ASSERT_EQ(GLD::DataBase::Instance()->CurrentToggle.Id, 2);
  Restart();
  EXPECT_EQ(GLD::DataBase::Instance()->CurrentToggle.Id, 2);
  EXPECT_TRUE(Switch(2)->isOn());
  for (int id : {1, 3, 4, 5}) EXPECT_FALSE(Switch(id)->isOn()) << id;
  engine::DecodedImage shot = Shot();
  EXPECT_EQ(At(shot, Places::France), kScheme2Country);
  EXPECT_EQ(At(shot, Places::OpenSea), kScheme2Sea);
}

TEST_F(MapColoursTest, SetDefaultToggleGoesBackToSchemeOneAndWhileNoSwitchIsOnNothingIsRaised) {
  StartMap();
  auto* bar = Object::FindFirst<GLD::UI::MapBackGroundController>();
  ASSERT_NE(bar, nullptr);
  // A bar whose group lets every switch go off, so SetDefaultToggle passes through "none on".
  Object::Find("SchemeBar")->GetComponent<engine::ToggleGroup>()->allowSwitchOff = true;
  TapSwitch(3);
  ASSERT_EQ(bar->CurrentToggle.Id, 3);
  std::vector<engine::Color> raised;
  GLD::UI::MapBackGroundController::ChangeMapColour().Add(
      std::function<void(engine::Color)>([&](engine::Color c) { raised.push_back(c); }));
  bar->SetDefaultToggle();
  EXPECT_EQ(bar->CurrentToggle.Id, 1);
  ASSERT_EQ(raised.size(), 1u);  // only for scheme 1: nothing while every switch was off
  EXPECT_EQ(raised[0], bar->mapToggles[0].BackColor);
  EXPECT_EQ(GLD::DataBase::Instance()->CurrentToggle.Id, 1);

  raised.clear();
  Switch(1)->SetIsOn(false);  // none on: the scheme stays
  EXPECT_EQ(bar->CurrentToggle.Id, 1);
  EXPECT_TRUE(raised.empty());
}

}  // namespace
