// The events component's test menu: the plug-in's banner, interstitial and rewarded-video
// calls and listener channels, the banner's close cross, and the two social profile
// records, each fired by hand. What a call makes visible is the bridge's debug line.
#include <memory>

#include "events/Ad.h"
#include "events/NativeBridge.h"
#include "events/QBEvents.h"
#include "events/QBSocialAPI.h"

namespace QBEvents {

namespace {

using UI::Menu;
using UI::MenuFolder;
using Folders = std::vector<std::shared_ptr<MenuFolder>>;

// Leaves and folders are made before their parent, which copies their clicks.
constexpr auto Leaf = &MenuFolder::Leaf;

// "Add\nListener " and "Remove\nListener " of one channel; the name is read at the press
// (empty before the component has started).
std::shared_ptr<MenuFolder> AddListener(const char* channel) {
  return Leaf("Add\nListener ", [channel] { NativeBridge::AddAdListener(QBEvents::currentSceneObjectName, channel); });
}
std::shared_ptr<MenuFolder> RemoveListener(const char* channel) {
  return Leaf("Remove\nListener ",
              [channel] { NativeBridge::RemoveAdListener(QBEvents::currentSceneObjectName, channel); });
}

std::shared_ptr<MenuFolder> BuildTree(Menu& menu) {
  using Banner = Ad::Banner;
  using Interstitial = Ad::Interstitial;
  using Rewarded = Ad::RewardedVideo;
  const std::shared_ptr<MenuFolder>& back = menu.BackFolder();

  auto social = menu.SubFolder(
      "Social API",
      {back,
       Leaf(
           "FB API",
           [] {
             SocialAPI::FB().SetBirthday("10/02/2000").SetGender("male").SetMaritalStatus("single").ConfigureFinished();
           }),
       Leaf("VK API",
            [] { SocialAPI::VK().SetBirthday("20.02.1990").SetGender(1).SetMaritalStatus(6).ConfigureFinished(); })});
  auto banner = menu.SubFolder("Banner", {back, AddListener("banner"), RemoveListener("banner"),
                                          Leaf("Get\nWidth", [] { Banner::GetBannerWidth(); }),
                                          Leaf("Get\nHeight", [] { Banner::GetBannerHeight(); }),
                                          Leaf("Show\nBanner", [] { Banner::SetBannerVisible(true); }),
                                          Leaf("Hide\nBanner", [] { Banner::SetBannerVisible(false); })});
  auto interstitial = menu.SubFolder(
      "Interstitial", {back, AddListener("interstitial"), RemoveListener("interstitial"),
                       Leaf("Is Ready", [] { Interstitial::IsReady(); }), Leaf("Show ", [] { Interstitial::Show(); }),
                       Leaf("Time After\nInterstitial ", [] { Interstitial::TimeAfterInterstitial(); })});
  auto rewarded = menu.SubFolder("Rewarded", {back, AddListener("rewardedVideo"), RemoveListener("rewardedVideo"),
                                              Leaf("Show ",
                                                   [] {
                                                     if (Rewarded::IsReady()) Rewarded::Show();
                                                   }),
                                              Leaf("Is Ready", [] { Rewarded::IsReady(); })});
  auto adApi = menu.SubFolder(
      "AD API", {back, Leaf("Enable\nCross", [] { Ad::EnableCross(false); }), banner, interstitial, rewarded});
  // "Main" has no Back and no click of its own.
  return std::make_shared<MenuFolder>("Main", Folders{social, adApi});
}

}  // namespace

namespace detail {
std::unique_ptr<UI::Menu> MakeTestMenu() {
  return std::make_unique<UI::Menu>("QB Events", Menu::BtnIdxOutOf<QBEvents>(), BuildTree);
}
}  // namespace detail

}  // namespace QBEvents
