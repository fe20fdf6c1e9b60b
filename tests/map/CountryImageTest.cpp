// The country image's component on its own: the colour rule over the store and the scheme
// signals, what disabling detaches, and the tap's timing and signal order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/storage/Prefs.h"
#include "engine/scene/World.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"
#include "map/MapBackGroundController.h"
#include "map/StoreTestSupport.h"

namespace {

using engine::Color;
using engine::Object;
using GLD::CountryDataHolderAndHandler;
using GLD::DataBase;
using GLD::UI::MapBackGroundController;

const Color kSchemeCountry{0.2f, 0.3f, 0.4f, 1};
const Color kOwn{0.9f, 0.1f, 0.1f, 1};

class CountryImageTest : public storetest::StoreTest {
 protected:
  // An image with its handler over the store's record of `key`; `record` given when the
  // store has not run yet.
  CountryDataHolderAndHandler* MakeCountry(const std::string& key, std::shared_ptr<GLD::CountryData> record = {}) {
    Object* o = Object::Create("Country " + key);
    auto* img = o->AddComponent<engine::Image>();
    img->SetColor(Color::white);
    o->SetActive(false);  // the template sets the record before the image is enabled
    auto* h = o->AddComponent<CountryDataHolderAndHandler>();
    h->_Data = record ? record : DataBase::Instance()->GetCountryData(key);
    o->SetActive(true);
    return h;
  }
  static Color Shown(const CountryDataHolderAndHandler* h) { return h->image->color(); }
};

TEST_F(CountryImageTest, FlagZeroFollowsTheSchemeAndFlagOneKeepsItsOwnColour) {
  DataBase* store = StartStore();
  store->SavePlayerCountryColor("US", kOwn);  // flag 1
  auto* fr = MakeCountry("FR");
  auto* us = MakeCountry("US");
  EXPECT_EQ(Shown(fr), store->DefaultCountryColor);
  EXPECT_EQ(Shown(us), kOwn);
  EXPECT_EQ(fr->image->alphaHitTestMinimumThreshold, 0.5f);

  MapBackGroundController::ChangeDefaultCountriesColour().Raise(kSchemeCountry);
  EXPECT_EQ(Shown(fr), kSchemeCountry);
  EXPECT_EQ(Shown(us), kOwn);

  // The flag is read at each call: clearing it lets the scheme in again.
  engine::Prefs::SetInt(store->GetCountryData("US")->IsColorDefaultKey(), 0);
  MapBackGroundController::ChangeDefaultCountriesColour().Raise(kSchemeCountry);
  EXPECT_EQ(Shown(us), kSchemeCountry);
}

TEST_F(CountryImageTest, ColourPicksAndResetsShowTheRecordsColourAtOnce) {
  DataBase* store = StartStore();
  auto* fr = MakeCountry("FR");
  auto* de = MakeCountry("DE");
  auto record = store->GetCountryData("FR");
  record->color = kOwn;
  record->SendColorEvent();
  EXPECT_EQ(Shown(fr), kOwn);

  store->SavePlayerCountryColor("DE", kOwn);
  store->ClearPrefsForCountry("DE");  // record back to the scheme colour, raises the reset for DE only
  EXPECT_EQ(Shown(de), store->CountryColor());
  EXPECT_EQ(Shown(fr), kOwn);
}

TEST_F(CountryImageTest, AnImageMadeBeforeTheStoreTakesTheSchemeColourWhenItLoads) {
  auto record = std::make_shared<GLD::CountryData>("FR");
  auto* waiting = MakeCountry("FR", record);
  auto* disabled = MakeCountry("FR", record);
  disabled->gameObject().SetActive(false);  // detaches its wait for the store too
  disabled->image->SetColor(kOwn);
  EXPECT_EQ(Shown(waiting), Color::white);
  DataBase* store = StartStore();
  EXPECT_EQ(Shown(waiting), store->CountryColor());
  EXPECT_EQ(Shown(disabled), kOwn);
  EXPECT_EQ(DataBase::OnInit().Count(), 0u);  // the waiter left with its call
}

TEST_F(CountryImageTest, ADisabledImageHearsNothing) {
  DataBase* store = StartStore();
  auto* fr = MakeCountry("FR");
  auto record = store->GetCountryData("FR");
  fr->gameObject().SetActive(false);
  fr->image->SetColor(kOwn);
  int moves = 0;
  CountryDataHolderAndHandler::MoveToCountry().Add(std::function<void(engine::RectFrame&)>([&](auto&) { ++moves; }));
  MapBackGroundController::ChangeDefaultCountriesColour().Raise(kSchemeCountry);
  record->color = Color::black;
  record->SendColorEvent();
  DataBase::SendRequestCountryToRefresh("FR");
  record->SendMoveEvent();
  EXPECT_EQ(Shown(fr), kOwn);
  EXPECT_EQ(moves, 0);
}

TEST_F(CountryImageTest, AWhiteOwnColourIsUnsetSoReEnablingKeepsTheColourShown) {
  DataBase* store = StartStore();
  auto* fr = MakeCountry("FR");
  store->SavePlayerCountryColor("FR", Color::white);  // flag 1, colour white
  fr->image->SetColor(kOwn);                          // what the map showed before
  fr->gameObject().SetActive(false);
  fr->gameObject().SetActive(true);
  EXPECT_EQ(Shown(fr), kOwn);
}

TEST_F(CountryImageTest, MoveCameraRaisesTheRectangleThenTheKeyAndTheRecordTakesTheSamePath) {
  DataBase* store = StartStore();
  auto* fr = MakeCountry("FR");
  std::vector<std::string> order;
  CountryDataHolderAndHandler::MoveToCountry().Add(std::function<void(engine::RectFrame&)>(
      [&](engine::RectFrame& rt) { order.push_back("move " + rt.gameObject().name()); }));
  CountryDataHolderAndHandler::CountryToShow().Add(
      std::function<void(const std::string&)>([&](const std::string& key) { order.push_back("show " + key); }));
  fr->MoveCamera();
  store->GetCountryData("FR")->SendMoveEvent();
  EXPECT_EQ(order, (std::vector<std::string>{"move Country FR", "show FR", "move Country FR", "show FR"}));
}

TEST_F(CountryImageTest, OnlyAClickWithinATenthOfASecondOfGameTimeAfterThePressFlies) {
  StartStore();
  auto* fr = MakeCountry("FR");
  int shows = 0, actions = 0;
  CountryDataHolderAndHandler::CountryToShow().Add(std::function<void(const std::string&)>([&](auto&) { ++shows; }));
  fr->Action.Add(std::function<void()>([&] { ++actions; }));
  engine::PointerEventData e;
  const struct {
    double held;
    int shows;
  } cases[] = {{0.09, 1}, {0.1, 0}, {0.5, 0}, {0.0, 1}};
  for (const auto& c : cases) {
    shows = 0;
    fr->OnPointerDown(e);
    if (c.held > 0) engine::World::Step(c.held);
    fr->OnPointerClick(e);
    EXPECT_EQ(shows, c.shows) << "held " << c.held;
  }
  EXPECT_EQ(actions, 4);

  // Time stands still at time scale 0: a press of any real length is a tap.
  engine::Time::SetTimeScale(0);
  fr->OnPointerDown(e);
  Frames(60);
  shows = 0;
  fr->OnPointerClick(e);
  EXPECT_EQ(shows, 1);
}

}  // namespace
