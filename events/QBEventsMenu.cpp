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

std::shared_ptr<MenuFolder> Leaf(const std::string& name, std::function<void()> call) {
  auto leaf = std::make_shared<MenuFolder>(name, Folders{});
  leaf->click = std::move(call);
  return leaf;
}

// A folder whose button opens it; made before its parent, which copies that click.
std::shared_ptr<MenuFolder> SubFolder(Menu& menu, const std::string& name, Folders children) {
  auto folder = std::make_shared<MenuFolder>(name, std::move(children));
  menu.OpensOnClick(folder);
  return folder;
}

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

  auto social = SubFolder(menu, "Social API",
                          {back, Leaf("FB API",
                                      [] {
                                        SocialAPI::FB()
                                            .SetBirthday("10/02/2000")
                                            .SetGender("male")
                                            .SetMaritalStatus("single")
                                            .ConfigureFinished();
                                      }),
                           Leaf("VK API", [] {
                             SocialAPI::VK().SetBirthday("20.02.1990").SetGender(1).SetMaritalStatus(6).ConfigureFinished();
                           })});
  auto banner = SubFolder(menu, "Banner",
                          {back, AddListener("banner"), RemoveListener("banner"),
                           Leaf("Get\nWidth", [] { Banner::GetBannerWidth(); }),
                           Leaf("Get\nHeight", [] { Banner::GetBannerHeight(); }),
                           Leaf("Show\nBanner", [] { Banner::SetBannerVisible(true); }),
                           Leaf("Hide\nBanner", [] { Banner::SetBannerVisible(false); })});
  auto interstitial = SubFolder(menu, "Interstitial",
                                {back, AddListener("interstitial"), RemoveListener("interstitial"),
                                 Leaf("Is Ready", [] { Interstitial::IsReady(); }),
                                 Leaf("Show ", [] { Interstitial::Show(); }),
                                 Leaf("Time After\nInterstitial ", [] { Interstitial::TimeAfterInterstitial(); })});
  auto rewarded = SubFolder(menu, "Rewarded",
                            {back, AddListener("rewardedVideo"), RemoveListener("rewardedVideo"),
                             Leaf("Show ",
                                  [] {
                                    if (Rewarded::IsReady()) Rewarded::Show();
                                  }),
                             Leaf("Is Ready", [] { Rewarded::IsReady(); })});
  auto adApi = SubFolder(menu, "AD API",
                         {back, Leaf("Enable\nCross", [] { Ad::EnableCross(false); }), banner, interstitial, rewarded});
  // "Main" has no Back and no click of its own.
  return std::make_shared<MenuFolder>("Main", Folders{social, adApi});
}

}  // namespace

namespace detail {
std::unique_ptr<UI::Menu> MakeTestMenu() {
  return std::make_unique<UI::Menu>(
      "QB Events",
      [] {
        const QBEvents* started = QBEvents::Instance();
        return started ? started->btnIdxOut : std::string();
      },
      BuildTree);
}
}  // namespace detail

}  // namespace QBEvents
