// A map scene in small for the country panel's tests: the store over the test catalogue,
// the panel and the window kit in a screen canvas that scales a 1920 x 1080 layout onto a
// 960 x 540 headless screen, and one tappable country image per catalogue key above the
// panel (on a lower canvas, as the world map lies under the screen canvas).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/CountryPanel.h"
#include "app/WindowKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/host/Host.h"
#include "engine/format/JsonNode.h"
#include "engine/storage/Prefs.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"
#include "map/StoreTestSupport.h"
#include "support/UiTestSupport.h"

namespace paneltest {

using engine::Color;
using engine::Object;
using engine::Vector2;
using GLD::CountryDisplay::CountryInfoPanelController;
using testsupport::Pointer;

// Screen points (y up) of the panel's controls, for the 0.5 scale of the screen canvas.
namespace at {
inline const Vector2 Visited{95, 121};
inline const Vector2 Want{95, 73};
inline const Vector2 NoteButton{385, 121};
inline const Vector2 Notes{470, 112};       // inside the input field
inline const Vector2 Close{929, 199};
inline const Vector2 PickerSquare{790, 110};  // saturation-value square of the picker
inline const Vector2 Empty{10, 500};          // open sea: no country there
}  // namespace at

class PanelTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    storetest::StoreTest::SetUp();
    // The app's word lists and click sound beside the test catalogue.
    for (const char* folder : {"Localization", "Sounds"})
      storetest::fs::copy(std::string(GL_ASSETS_DIR) + "/Resources/" + folder, dir / ("Resources/" + std::string(folder)),
                          storetest::fs::copy_options::recursive);
    BuildScene();
  }

  // The store's first run, then the scene's objects; the second frame runs their Start.
  void BuildScene() {
    StartStore();
    testsupport::OpenHeadlessUi(960, 540);
    // Built as a template, so each image's record is set before the image is enabled.
    Object* mapCanvas = Object::Instantiate(engine::Template{"Map", [this](Object& root) {
      root.AddComponent<engine::Canvas>()->drawOrder = -1;
      float x = 40;
      for (const std::string& key : storetest::CatalogueKeys()) {
        Object* o = Object::Create(key, &root);
        engine::RectFrame& rt = engine::RectFrame::Of(*o);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetExtraSize({160, 120});
        rt.SetOffset({x, 360});
        countries[key] = o->AddComponent<engine::Image>();
        o->AddComponent<GLD::CountryDataHolderAndHandler>()->_Data = GLD::DataBase::Instance()->GetCountryData(key);
        x += 220;
      }
    }});
    ASSERT_NE(mapCanvas, nullptr);
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScale>();
    scaler->uiScaleMode = engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    panel = app::BuildCountryPanel(*canvas);
    app::BuildWindowKit(*canvas);
    Pointer::Step();
  }

  // Where to tap a country of the little map.
  static Vector2 CountryPoint(const std::string& key) {
    const auto& keys = storetest::CatalogueKeys();
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return {120 + 220.0f * static_cast<float>(i), 420};
    return {};
  }
  void TapCountry(const std::string& key) { Pointer::Tap(CountryPoint(key)); }

  // The app ends and starts again over the same preferences file, with a new scene.
  void RestartApp() {
    engine::World::Quit();
    engine::Prefs::Close();
    engine::World::Reset();
    Roots();
    countries.clear();
    BuildScene();
  }

  GLD::CountryDisplay::CountryInfoLayoutSetter& View() { return *panel->layoutSetter; }
  std::string ShownName() { return View().countryName->text(); }
  static bool StoredVisited(const std::string& key) {
    return engine::Prefs::GetInt(GLD::CountryData::VisitedStrKeyOf(key), 0) == 1;
  }
  static bool StoredWanted(const std::string& key) {
    return engine::Prefs::GetInt(GLD::CountryData::WhantedStrKeyOf(key), 0) == 1;
  }
  static std::string StoredNotes(const std::string& key) {
    return engine::Prefs::GetString(key + GLD::DataBase::DEFAULT_USER_NOTES, "<none>");
  }
  static int OwnColourFlag(const std::string& key) {
    return engine::Prefs::GetInt(GLD::CountryData::IsColorDefaultKeyOf(key), -1);
  }
  static bool Listed(const std::string& key) {
    for (const auto& k : GLD::DataBase::Instance()->userSavedCountryData.SavedCountry)
      if (k == key) return true;
    return false;
  }
  // The colour stored under "UserCountryColor" + key (alpha 0 when none).
  static Color StoredColour(const std::string& key) {
    const engine::JsonNode c =
        engine::JsonNode::Parse(engine::Prefs::GetString(GLD::DataBase::DEFAULT_USER_COLOR_COUNTRY + key));
    return {c["r"].AsFloat(), c["g"].AsFloat(), c["b"].AsFloat(), c["a"].AsFloat()};
  }
  // A colour as the picker reports it: rebuilt from hue, saturation and value, opaque.
  static Color Rebuilt(const Color& c) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    return Color::HSVToRGB(h, s, v, false);
  }

  CountryInfoPanelController* panel = nullptr;
  std::map<std::string, engine::Image*> countries;
};

}  // namespace paneltest
