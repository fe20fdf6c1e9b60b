/*
 * Registers the data assets of the cross-promotion pop-up and builds its window: a dimmed root, a
 * box, and in it a video with a countdown and a close cross, with a sound switch below. One video
 * player is shared by the window, the picture and the sound switch, and one set of corner anchors
 * by the countdown and the cross. Options and banners are loaded by path, so they have to be
 * registered before the template loads them; CrossPromoBanners does that on the way.
 */
#include "app/CrossPromoTemplate.h"

#include <cmath>

#include "ads/CrossPromoManager.h"
#include "ads/CrossPromoSoundSettings.h"
#include "ads/CrossPromoTimer.h"
#include "ads/CrossPromoWindow.h"
#include "ads/ElementPosition.h"
#include "app/InterstitialWindows.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace app {

namespace {

namespace IM = GameDev::InterstitialManager;
namespace CP = GameDev::InterstitialManager::Extensions;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using layout::Place;

// Each id yields one banner asset, and the order here is the order of the list CrossPromoBanners
// returns.
const char* const kBannerIds[] = {"trails", "postcards"};
constexpr int kPictureWidth = 640, kPictureHeight = 360;  // the placeholder frame's pixels
constexpr float kPad = 40;                                 // inside the box
constexpr float kCornerInset = 75;                         // an anchor from the video's corner
constexpr float kSoundSide = 88;

// Registration and loading both build the path here, so the two cannot drift apart.
std::string BannerPath(const std::string& id) { return "DataAssets/CrossPromo/Banners/" + id; }

// The clip's name and both addresses derive from the id: "trails" gives the clip trails.mp4.
std::shared_ptr<CP::BannerInfo> MakeBanner(const std::string& id) {
  auto banner = std::make_shared<CP::BannerInfo>();
  banner->videoClip = std::make_shared<engine::VideoClip>(id + ".mp4", 1280, 720, 30.0);
  banner->url = "https://" + id + ".globeledger.example/";
  banner->storeURL = "https://" + id + ".globeledger.example/get";
  return banner;
}

// A loudspeaker, white on clear (the image's colour tints it), with sound waves or a cross.
std::shared_ptr<engine::Sprite> SpeakerSprite(bool on) {
  constexpr int kSide = 64;
  auto texture = std::make_shared<engine::Texture2D>(kSide, kSide);
  const engine::Color32 white(255, 255, 255, 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Tests pixel centres, 0.5 to 63.5. The shapes mirror about the middle at 32, so the picture
      // is the same whichever way the texture's rows run.
      const float px = x + 0.5f, py = y + 0.5f, dy = std::fabs(py - 32);
      // The cone widens by one pixel each way per column: its half height grows from 9 at px 20 to
      // 23 at px 34.
      bool ink = (px >= 8 && px <= 20 && dy <= 9) ||             // the box
                 (px > 20 && px <= 34 && dy <= 9 + (px - 20));    // the cone
      const float r = std::hypot(px - 30, py - 32);
      if (on) {
        // Two arcs, of radius 13 to 17 and 23 to 27 round (30, 32), cut to a wedge of about 42
        // degrees above and below the middle line. The pixel centre (45.5, 32.5) has r of about
        // 15.5 and is inked.
        ink = ink || (px > 38 && ((r >= 13 && r <= 17) || (r >= 23 && r <= 27)) && dy <= (px - 30) * 0.9f);
      } else {
        // A cross centred on (49, 32), reaching 10 each way. A point belongs to a stroke when u
        // and v, or u and -v, differ by at most 3.2: u 5.5 and v 3.5 differ by 2, so it is inked.
        const float u = px - 49, v = py - 32;
        ink = ink || (std::fabs(u) <= 10 && std::fabs(v) <= 10 && (std::fabs(u - v) <= 3.2f || std::fabs(u + v) <= 3.2f));
      }
      if (ink) texture->SetPixel32(x, y, white);
    }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, kSide, kSide}, {0.5f, 0.5f});
}

// A corner anchor of the video, kCornerInset inside its corner (x, y in 0 or 1).
engine::RectFrame* Corner(Object* video, const std::string& name, float x, float y) {
  // A point of size 0. The inset's sign turns with the side so that it always leads inwards:
  // TopLeft is (0, 1) and gets the offset (75, -75).
  Object* o = ui::Rect(video, name, {x, y}, {x, y}, {0.5f, 0.5f},
                       {x == 0 ? kCornerInset : -kCornerInset, y == 0 ? kCornerInset : -kCornerInset}, {0, 0});
  // The frame belongs to a child of the video, so the pointer is good only as long as that child
  // lives.
  return &engine::RectFrame::Of(*o);
}

// The video's four corner anchors, which the countdown and the cross are placed at.
struct Corners {
  engine::RectFrame *topLeft, *topRight, *bottomLeft, *bottomRight;

  // Constructing this adds four children to the video, so build it once per video and pass it on.
  explicit Corners(Object* video)
      : topLeft(Corner(video, "TopLeft", 0, 1)),
        topRight(Corner(video, "TopRight", 1, 1)),
        bottomLeft(Corner(video, "BottomLeft", 0, 0)),
        bottomRight(Corner(video, "BottomRight", 1, 0)) {}
  // Works for any component with these four fields. Only pointers are copied, so all receivers
  // follow the same four frames.
  template <class E>
  void GiveTo(E* element) const {
    element->topLeft = topLeft;
    element->topRight = topRight;
    element->bottomLeft = bottomLeft;
    element->bottomRight = bottomRight;
  }
};

// The countdown: the seconds on an accent square, the rest of the countdown as a bar.
void Countdown(Object* video, const Corners& corners) {
  Object* timer = ui::Rect(video, kCrossPromoTimerName, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
  timer->AddComponent<engine::CanvasGroup>();
  ui::Box(timer, palette::kAccent, false);
  auto* ticker = timer->AddComponent<CP::CrossPromoTimerManager>();
  ticker->timerOptions = engine::Resources::LoadData<CP::TimerOptions>(kTimerOptionsPath);
  // The text area begins 18 units up, just above the bar, which covers 10 to 18.
  ticker->timerText = ui::Label(ui::Fill(timer, "Seconds", {0, 18}, {0, 0}), "Text", "", layout::kTitleSize,
                                TextAnchor::MiddleCenter, palette::kOnColour);
  // Stretched across the square less 24, so 86 units wide with 12 free on either side.
  auto* bar = ui::AddImage(ui::Rect(timer, "Rest", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-24, 8}),
                           palette::kOnColour.day, false);
  // A filled image shows a fraction of itself, so the bar can shorten while its frame keeps its
  // size.
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  ticker->timerFillerText = bar;
  auto* place = timer->AddComponent<CP::TimerElementPosition>();
  // Handed on from the ticker, so counting and placing use the same options.
  place->timerOptions = ticker->timerOptions;
  corners.GiveTo(place);
}

// The close cross: hidden and not interactable until the countdown ends.
void CloseCross(Object* video, const Corners& corners) {
  Object* cross = ui::Rect(video, kCrossPromoCrossName, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
  auto* group = cross->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  ui::Box(cross, palette::kSoft);
  ui::Label(cross, "Text", "×", 52, TextAnchor::MiddleCenter, palette::kInk);
  cross->AddComponent<engine::Button>();
  auto* manager = cross->AddComponent<CP::CrossPromoCrossManager>();
  // The same path as the countdown's options, so both parts follow one asset.
  manager->timerOptions = engine::Resources::LoadData<CP::TimerOptions>(kTimerOptionsPath);
  manager->crossOptions = engine::Resources::LoadData<CP::CrossOptions>(kCrossOptionsPath);
  manager->offerPopupWindow = engine::Resources::LoadData<IM::InterstitialWindow>(InterstitialWindowPath(kOfferPhotosId));
  auto* place = cross->AddComponent<CP::CrossElementPosition>();
  place->crossOptions = manager->crossOptions;
  corners.GiveTo(place);
}

// The sound switch in the box's bottom-left corner, under the video.
void SoundSwitch(Object* box, engine::VideoPlayer* player) {
  // Takes the lower 40 to 128 units of the box, which leaves 20 free below the video.
  Object* button = ui::Rect(box, kCrossPromoSoundName, {0, 0}, {0, 0}, {0, 0}, {kPad, kPad}, {kSoundSide, kSoundSide});
  ui::Box(button, palette::kSoft);
  auto* click = button->AddComponent<engine::Button>();
  Object* icon = ui::Rect(button, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
  ui::Themed(ui::AddImage(icon, palette::kInk.day, false), palette::kInk);
  // The component sits on the icon, but the button around it takes the click, so the whole square
  // works as the switch.
  auto* sound = icon->AddComponent<CP::CrossPromoSoundSettings>();
  sound->videoPlayer = player;
  sound->soundOn = SpeakerSprite(true);
  sound->soundOff = SpeakerSprite(false);
  click->onClick.Add(sound, &CP::CrossPromoSoundSettings::SoundSwitch);
}

}  // namespace

// Runs again with every CrossPromoBanners call, so each registration here has to stay harmless
// when repeated.
void RegisterCrossPromoAssets() {
  using engine::Resources;
  // The three option assets are default-constructed: the values in use are the defaults of their
  // types.
  Resources::RegisterDataOnce<CP::VideoOptions>(kVideoOptionsPath, [] { return std::make_shared<CP::VideoOptions>(); });
  Resources::RegisterDataOnce<CP::TimerOptions>(kTimerOptionsPath, [] { return std::make_shared<CP::TimerOptions>(); });
  Resources::RegisterDataOnce<CP::CrossOptions>(kCrossOptionsPath, [] { return std::make_shared<CP::CrossOptions>(); });
  // The lambda keeps only the pointer. It stays valid for a later load because the ids are string
  // literals.
  for (const char* id : kBannerIds)
    Resources::RegisterDataOnce<CP::BannerInfo>(BannerPath(id), [id] { return MakeBanner(id); });
}

std::vector<std::shared_ptr<CP::BannerInfo>> CrossPromoBanners() {
  // Makes the loads below independent of whether anything registered the assets earlier.
  RegisterCrossPromoAssets();
  std::vector<std::shared_ptr<CP::BannerInfo>> banners;
  for (const char* id : kBannerIds) banners.push_back(engine::Resources::LoadData<CP::BannerInfo>(BannerPath(id)));
  return banners;
}

engine::Template CrossPromoWindowTemplate() {
  return {kCrossPromoId, [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // takes every pointer while it is up
            auto* manager = root.AddComponent<CP::CrossPromoManager>();
            manager->crossPromoInterstitialData =
                engine::Resources::LoadData<IM::InterstitialData>(InterstitialDataPath(kCrossPromoId));
            auto* window = root.AddComponent<CP::CrossPromoWindow>();
            auto* videos = root.AddComponent<CP::CrossPromoVideoManager>();
            // Also registers the video, timer and cross options, so it has to come before the
            // loads of those below.
            videos->bannersInfo = CrossPromoBanners();
            videos->videoOptions = engine::Resources::LoadData<CP::VideoOptions>(kVideoOptionsPath);
            window->crossPromoVideoManager = videos;

            // The box and the video keep 16:9 in each orientation: 1320 x 743 inside a
            // 1400-unit landscape box, 920 x 518 inside the 1000 units of a portrait one.
            const float landscapeVideo = 743, portraitVideo = 518;
            // The gap, the switch and the padding: 20 + 88 + 40 = 148. The landscape box is then
            // 40 + 743 + 148 = 931 high, the portrait one 706. A new kPad changes the video's
            // width but not its height constants, so those must be worked out again to keep 16:9.
            const float below = 20 + kSoundSide + kPad;
            Object* box = Object::Create("Box", &root);
            layout::Arrange(box, Place::Centre(1400, kPad + landscapeVideo + below),
                            {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {-2 * layout::kWindowMargin, kPad + portraitVideo + below}});
            ui::Box(box, palette::kBox);

            Object* video = Object::Create(kCrossPromoVideoName, box);
            layout::Arrange(video, Place::TopRow(kPad, kPad, kPad, landscapeVideo), Place::TopRow(kPad, kPad, kPad, portraitVideo));
            auto* player = video->AddComponent<engine::VideoPlayer>();
            // Player and picture share this one texture: what the player writes to it is what the
            // RawImage shows. It has to be set before the next line reads it.
            player->targetTexture = std::make_shared<engine::Texture2D>(kPictureWidth, kPictureHeight);
            video->AddComponent<engine::RawImage>()->texture = player->targetTexture;
            // The whole picture is the download button; the cross is a child of it with a button
            // of its own.
            video->AddComponent<engine::Button>()->onClick.Add(window, &CP::CrossPromoWindow::DownloadApplication);
            window->videoPlayer = player;

            // Made once and before both elements, which take their anchors from it.
            const Corners corners(video);
            Countdown(video, corners);
            CloseCross(video, corners);
            SoundSwitch(box, player);
          }};
}

}  // namespace app
