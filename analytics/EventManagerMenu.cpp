// The analytics library's test menu and random event generator: every reporting operation
// fired by hand with fixed test values, and a generator that fires a random one every
// 0.1 s of scaled time once started. Both only call the static reporting API, which holds,
// drops or sends as it always does.
#include <memory>

#include "analytics/EventManager.h"
#include "engine/base/Random.h"

namespace EventTally {

namespace {

using UI::Menu;
using UI::MenuFolder;
using Folders = std::vector<std::shared_ptr<MenuFolder>>;

// The repeating call is scheduled and cancelled by this name, so GenerateEventsStart and
// GenerateEventsStop must both use it. With differing names a stop would leave the events running.
constexpr const char* kRandomGenerate = "RandomGenerate";

// Leaves and folders are made before their parent, which copies their clicks.
constexpr auto Leaf = &MenuFolder::Leaf;

// Makes a new dictionary on each call. A custom event held before the start keeps the caller's
// dictionary, so sharing one between clicks would tie the queued events together. Two keys also
// stay under the 8-key trim, so test events arrive whole.
QBUtils::StringDictionaryPtr TestKeys() { return QBUtils::MakeStringDictionary({{"key1", "value1"}, {"key2", "value2"}}); }

// Lays out the whole tree bottom-up and returns its root; the Menu receives this function from
// MakeTestMenu. The leaves call the static reporting API, so they work without a started
// component, except the two generator leaves, which need an instance.
std::shared_ptr<MenuFolder> BuildTree(Menu& menu) {
  using EM = EventManager;
  // One back entry is shared by the subfolders, each of which lists it first.
  const std::shared_ptr<MenuFolder>& back = menu.BackFolder();
  auto generate = menu.SubFolder("Generate Events", {back,
                                                     Leaf("Generate Events\nStart",
                                                          [] {
                                                            // Instance() is null before the start and after the
                                                            // started component is destroyed; the click then
                                                            // does nothing instead of dereferencing null.
                                                            if (EM* started = EM::Instance())
                                                              started->GenerateEventsStart();
                                                          }),
                                                     Leaf("Generate Events\nStop", [] {
                                                       if (EM* started = EM::Instance()) started->GenerateEventsStop();
                                                     })});
  // The timed pair uses the same name, "TestTimedEvent", in both leaves, so the end refers to the
  // event that the other leaf began. Clicked before the start, both are queued and replayed in
  // click order.
  auto custom =
      menu.SubFolder("Custom Events", {back, Leaf("Log Event", [] { EM::LogEvent("LogEvent", TestKeys()); }),
                                       Leaf("Log Timed Event", [] { EM::LogTimedEvent("TestTimedEvent", TestKeys()); }),
                                       Leaf("End Timed Event", [] { EM::EndTimedEvent("TestTimedEvent"); })});
  auto regular = menu.SubFolder("Regular Events", {back, Leaf("Start Scene", [] { EM::StartScene(404, "TestScene"); }),
                                                   Leaf("Button Click", [] { EM::ButtonClick("TestClick"); }),
                                                   Leaf("Game Over", [] { EM::GameOver("TestMode"); })});
  auto level =
      menu.SubFolder("Level Events", {back, Leaf("Start Level", [] { EM::StartLevel("TestLevel", "TestMode"); }),
                                      Leaf("Level Win", [] { EM::LevelWin("TestLevel", "TestMode"); }),
                                      Leaf("Level Lose", [] { EM::LevelLose("TestLevel", "TestMode"); })});
  auto loot = menu.SubFolder("Loot Events",
                             {back, Leaf("Loot Consume", [] { EM::LootConsume("TestLoot", 666, "waste_of_money"); }),
                              Leaf("Loot Append", [] { EM::LootAppend("TestLoot", 777); })});
  auto inapp = menu.SubFolder(
      "InApp Events", {back, Leaf("InApp Shop\nBtn Click", [] { EM::InappShopButtonClick(); }),
                       Leaf("InApp Shop\nItem Click", [] { EM::InappItemButtonClick("TestNameInApp", "TestInappID"); }),
                       Leaf("InApp Purchase\nCompleted", [] { EM::InappPurchaseCompleted("TestInappID"); }),
                       Leaf("InApp Purchase\nFailed", [] { EM::InappPurchaseFailed("TestInappID"); }),
                       Leaf("InApp Purchase\nCancelled", [] { EM::InappPurchaseCancelled("TestInappID"); }),
                       Leaf("InApp Purchase\nRefunded", [] { EM::InappPurchaseRefunded("TestInappID"); }),
                       Leaf("InApp Purchase\nRestored", [] { EM::InappPurchaseRestored(true); })});
  auto inner = menu.SubFolder("Inner Events", {back, regular, level, loot, inapp});
  // The root is built directly and has no back entry, since nothing lies above it.
  return std::make_shared<MenuFolder>(
      "Main", Folders{Leaf("Set Custom\nData",
                           [] {
                             // Custom data is not queued like events: before the start a second
                             // click replaces the first, and one set of these three values is
                             // applied after the replay.
                             EM::SetCustomData(QBUtils::MakeStringDictionary(
                                 {{"player_name", "username"}, {"player_level", "11"}, {"own_gold", "1000"}}));
                           }),
                      generate, custom, inner});
}

}  // namespace

namespace detail {
// Stands outside the unnamed namespace, so it has external linkage and other source files can call
// it, while BuildTree stays private to this one.
std::unique_ptr<UI::Menu> MakeTestMenu() {
  return std::make_unique<UI::Menu>("EventTally", Menu::BtnIdxOutOf<EventManager>(), BuildTree);
}
}  // namespace detail

void EventManager::DrawDebugMenu() { newMenu().Show(); }

// The switch belongs to the started component but the menu is static, so the reset runs even when
// there is no instance to switch off.
void EventManager::CloseDebugMenu() {
  if (EventManager* started = Instance()) started->DebugMenu = false;
  newMenu().Reset();
}

// The first event comes after 0.3 s, then at 0.4, 0.5 and so on. Calling this twice without a stop
// gives two events per 0.1 s step, because the flag is set but not tested here. The callback
// captures this, so it runs on the copy that was asked to start.
void EventManager::GenerateEventsStart() {
  isGenerateEvent = true;
  CallRepeating(kRandomGenerate, [this] { RandomGenerate(); }, 0.3, 0.1);
}

// Cancels by name on this same object, so one stop ends the runs of several starts.
void EventManager::GenerateEventsStop() {
  isGenerateEvent = false;
  CancelCall(kRandomGenerate);
}

void EventManager::RandomGenerate() {
  // The result indexes the array without a bounds check, so the upper bound has to be exclusive:
  // 26 names give 0 to 25. Taking the size from the array keeps the draw right when names are
  // added.
  const int index = engine::Random::Range(0, static_cast<int>(listGenerateEvents.size()));
  GenerateEvent(listGenerateEvents[static_cast<std::size_t>(index)]);
}

// Picks the operation by exact text, so a name here must match its entry in listGenerateEvents
// letter for letter; an unmatched name falls through silently. Of the 26 names 19 have a branch,
// so about 7 ticks in 26 send nothing. The custom event is called "LogEventName" here but
// "LogEvent" in the menu, which tells the two sources apart in a log.
void EventManager::GenerateEvent(const std::string& name) {
  if (name == "StartScene") StartScene(404, "TestScene");
  else if (name == "ButtonClick") ButtonClick("TestClick");
  else if (name == "LootAppend") LootAppend("TestLoot", 777);
  else if (name == "LootConsume") LootConsume("TestLoot", 666, "waste_of_money");
  else if (name == "StartLevel") StartLevel("TestLevel", "TestMode");
  else if (name == "LevelWin") LevelWin("TestLevel", "TestMode");
  else if (name == "LevelLose") LevelLose("TestLevel", "TestMode");
  else if (name == "GameOver") GameOver("TestMode");
  else if (name == "InappShopButtonClick") InappShopButtonClick();
  else if (name == "InappItemButtonClick") InappItemButtonClick("TestNameInApp", "TestInappID");
  else if (name == "InappPurchaseCompleted") InappPurchaseCompleted("TestInappID");
  else if (name == "InappPurchaseFailed") InappPurchaseFailed("TestInappID");
  else if (name == "InappPurchaseCancelled") InappPurchaseCancelled("TestInappID");
  else if (name == "InappPurchaseRefunded") InappPurchaseRefunded("TestInappID");
  else if (name == "InappPurchaseRestored") InappPurchaseRestored(true);
  else if (name == "LogEvent") LogEvent("LogEventName", TestKeys());
  else if (name == "ETlogRevenue") ETlogRevenue("TestProductID", 1.0f, 1);
  else if (name == "ETlogRevenueWithData")
    ETlogRevenueWithData("TestProductID", 1.0f, 1, "TestType", "TestReceipt", "TestData");
  else if (name == "SetProperty") SetProperty("TestProperty", "TestValue");
  // SetPropertyOnce, UnsetProperty, AddValue, AppendProperty, PrependProperty,
  // SetUserProperties and ClearUserProperties are drawn but send nothing.
}

}  // namespace EventTally
