/*
 * Finds, picks, loads and saves pictures under one gallery folder, and answers Java-style picker
 * calls with the same functions. All state sits in one struct that a static reset replaces. A pick
 * is opened by one call and finished by a frame-start system in a later frame, which takes a
 * queued answer or the user's choice in the chooser and hands a path to the callback, with an
 * empty path meaning cancelled. Loading reads the header from a growing prefix first, so an
 * oversized or unreadable picture is refused before the whole file is read and decoded. Where the
 * Java bridge is built in, the picker calls must be registered once through the function at the
 * end.
 */
#include "engine/base/AsciiText.h"
#include "engine/media/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/DataFolder.h"
#include "engine/gui/Gui.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegMarkers.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/scene/World.h"

// The Java side of the picker route needs the Java-bridge stand-in; it is built in when
// that is part of the tree.
#if __has_include("engine/device/NativePlugins.h")
#include "engine/device/NativePlugins.h"
#define GL_GALLERY_JAVA_SIDE 1
#else
#define GL_GALLERY_JAVA_SIDE 0
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemName = "Gallery.Pick";
constexpr const char* kOverlayName = "Gallery.Chooser";
constexpr int kChooserWindowId = 0x6A11E;

// The header prefix starts here and grows fourfold up to the maximum below: 64 KB, 256 KB, 1 MB, 4
// MB, 16 MB. A header that has not ended by then is given up on.
constexpr std::size_t kFirstHeaderRead = 64 * 1024;
constexpr std::size_t kMaxHeaderRead = 16 * 1024 * 1024;

// One pick at a time is described here. The pick fields mean something only while `picking` is
// true; the folder, size limit, mode and queued answers outlive a pick.
struct State {
  std::string folder;  // as set; "" for the default
  std::uint64_t maxFileBytes = Gallery::kDefaultMaxFileBytes;
  Gallery::PickMode mode = Gallery::PickMode::Scripted;
  bool picking = false;
  Gallery::PickCallback callback;
  std::string title;
  long pickFrame = 0;
  std::deque<std::string> answers;
  // Kept apart from the path because an empty chosenPath with this set means the user cancelled,
  // while false means no choice yet.
  bool chosen = false;
  std::string chosenPath;
  std::vector<std::string> chooserImages;
  Vector2 chooserScroll;
};

State& S() {
  static State s;
  return s;
}

// A reset in the middle of a pick drops its callback without calling it, and also restores the
// default folder, mode and size limit. A frame-start system left registered then finds `picking`
// false and returns.
GL_STATIC_RESET([] { S() = State(); });

// Goes by the extension alone, in any case: "A.JPG" counts, and the contents are not looked at.
bool IsImageName(const fs::path& p) {
  const std::string ext = AsciiLower(p.extension().string());
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// With separators and the dot names refused, joining the name to a folder gives an entry directly
// in that folder. A NUL is refused because system calls would end the name there.
bool IsSingleName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Makes the file at `target` hold exactly `bytes`, or leaves it as it was.
bool WriteAtomic(const fs::path& target, std::span<const std::uint8_t> bytes, std::string& why) {
  const std::error_code error =
      WriteFileAtomically(target, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (error) why = error.message();
  return !error;
}

// An empty answer (cancel) and an absolute path pass through unchanged. A relative one is placed
// under the gallery folder: with the folder /data/Gallery, "cats/../a.png" becomes
// /data/Gallery/a.png. Whether the file exists is not checked here.
std::string Resolve(const std::string& answer) {
  if (answer.empty() || answer.front() == '/') return answer;
  const std::string folder = Gallery::Folder();
  return folder.empty() ? answer : (fs::path(folder) / answer).lexically_normal().string();
}

void CloseChooser() {
  Gui::RemoveOverlay(kOverlayName);
  S().chooserImages.clear();
}

// Only records the choice in the state. DeliverPending picks it up at a later frame start and
// removes this overlay, so the user's callback never runs from inside the drawing. The tests of
// `chosen` make the first click the one that counts.
void DrawChooser() {
  auto& s = S();
  if (!s.picking || s.chosen) return;
  const Vector2 screen = Gui::ScreenSize();
  // A fortieth of the screen height, but at least 14: a height of 1080 gives 27, a height of 480
  // would give 12 and is raised to 14.
  const int fontSize = std::max(14, static_cast<int>(screen.y / 40));
  // The styles are copies, so the sizes and alignment set below do not change the shared skin.
  GUIStyle button = GUI::skin().button;
  button.fontSize = fontSize;
  button.alignment = TextAnchor::MiddleLeft;
  GUIStyle label = GUI::skin().label;
  label.fontSize = fontSize;
  GUIStyle window = GUI::skin().window;
  window.fontSize = fontSize;
  window.padding.top = fontSize + 12;
  const Rect rect(screen.x * 0.2f, screen.y * 0.15f, screen.x * 0.6f, screen.y * 0.7f);
  const std::string folder = Gallery::Folder();
  GuiRows::Window(
      kChooserWindowId, rect,
      [&](int) {
        s.chooserScroll = GuiRows::BeginScrollView(s.chooserScroll);
        if (s.chooserImages.empty()) GuiRows::Label("No images in " + folder, label);
        for (const auto& path : s.chooserImages) {
          std::string shown = path;
          // Only the label is shortened: /data/Gallery/cats/a.png is shown as cats/a.png, while
          // the full path is what gets chosen.
          if (!folder.empty() && shown.rfind(folder + "/", 0) == 0) shown = shown.substr(folder.size() + 1);
          if (GuiRows::Button(shown, button) && !s.chosen) {
            s.chosen = true;
            s.chosenPath = path;
          }
        }
        GuiRows::EndScrollView();
        GUIStyle cancel = button;
        cancel.alignment = TextAnchor::MiddleCenter;
        if (GuiRows::Button("Cancel", cancel) && !s.chosen) {
          s.chosen = true;
          s.chosenPath.clear();
        }
      },
      s.title.empty() ? GUIContent("Gallery") : GUIContent(s.title), window);
}

}  // namespace

// ---------------------------------------------------------------------------- folder

void Gallery::SetFolder(const std::string& path) { S().folder = path; }

// Computed on each call, so a data folder that becomes known later is picked up. An empty result
// means there is no folder yet, and callers have to test for it before building paths.
std::string Gallery::Folder() {
  if (!S().folder.empty()) return S().folder;
  const std::string& data = DataFolder::Path();
  return data.empty() ? std::string() : (fs::path(data) / "Gallery").string();
}

// Searches subfolders too and returns paths that begin with the folder. A missing folder gives an
// empty list, not an error.
std::vector<std::string> Gallery::Images() {
  std::vector<std::string> out;
  const std::string folder = Folder();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return out;
  // The error-code forms keep a failing directory from throwing; an error ends the walk and what
  // was found up to then is returned.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // The dot test looks at the file's own name only, so pictures inside a folder whose name
    // starts with a dot are still listed.
    if (it->is_regular_file(fileEc) && IsImageName(it->path()) && it->path().filename().string().front() != '.')
      out.push_back(it->path().string());
  }
  // Directory order is unspecified, so sorting is what makes the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------------------- picking

void Gallery::SetPickMode(PickMode mode) { S().mode = mode; }
Gallery::PickMode Gallery::GetPickMode() { return S().mode; }
bool Gallery::IsPicking() { return S().picking; }
size_t Gallery::QueuedAnswerCount() { return S().answers.size(); }

// True means the pick was opened, not that something was picked. When one is already open the new
// callback is dropped uncalled and the open pick goes on undisturbed.
bool Gallery::PickImage(PickCallback callback, const std::string& title, const std::string& mimeType) {
  (void)mimeType;
  auto& s = S();
  if (s.picking) {
    Debug::LogWarning("Gallery: a pick is already open");
    return false;
  }
  s.picking = true;
  s.callback = std::move(callback);
  s.title = title;
  s.pickFrame = Time::frameCount();
  s.chosen = false;
  s.chosenPath.clear();
  s.chooserScroll = Vector2();
  // Systems run over a copy of their list, so adding one here is safe at any time.
  World::RemoveSystem(kSystemName);
  // The system stays registered after a pick ends, so it is removed by name first; otherwise each
  // pick would add another.
  World::AddSystem(World::Phase::FrameStart, kSystemName, [] { Gallery::DeliverPending(); });
  if (s.mode == PickMode::Chooser) {
    // The list is taken once, at opening; files added while the chooser is up do not appear in it.
    s.chooserImages = Images();
    Gui::AddOverlay(kOverlayName, DrawChooser);
  }
  return true;
}

// Answers are used first in, first out, one for each pick, and may be queued before the pick
// opens. They serve in either mode; an empty one cancels.
void Gallery::QueuePickAnswer(const std::string& pathOrEmpty) { S().answers.push_back(pathOrEmpty); }

void Gallery::DeliverPending() {
  auto& s = S();
  // A pick is never answered in the frame that opened it: opened in frame 10, it is answered in
  // frame 11 at the earliest, even with an answer already waiting.
  if (!s.picking || Time::frameCount() <= s.pickFrame) return;
  std::string answer;
  // A queued answer wins over a click in the chooser. With neither, the pick stays open and is
  // looked at again next frame.
  if (!s.answers.empty()) {
    answer = Resolve(s.answers.front());
    s.answers.pop_front();
  } else if (s.chosen) {
    answer = s.chosenPath;
  } else {
    return;
  }
  // The pick is closed and its callback moved out before the call, so the callback may open the
  // next pick at once. Clearing afterwards would wipe out that new pick.
  s.picking = false;
  CloseChooser();
  PickCallback callback = std::move(s.callback);
  s.callback = nullptr;
  if (!callback) return;
  try {
    callback(answer);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// ---------------------------------------------------------------------------- loading

namespace {

// Appends bytes of `in` to `bytes` until it holds `size` of them or the file ends.
void ReadUpTo(std::ifstream& in, std::vector<std::uint8_t>& bytes, std::size_t size) {
  // The stream must stand right after the bytes already held, so that each call continues the
  // last: with 64 KB held and 256 KB asked for, 192 KB are read.
  const std::size_t had = bytes.size();
  if (size <= had) return;
  bytes.resize(size);
  in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(size - had));
  // Cuts off the part a short read did not fill, so a caller can tell the file's end by a size
  // below the one asked for.
  bytes.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
}

// The header of the file, from a prefix that grows only while the header runs past it.
// The prefix read stays in `bytes`.
ImageInfo ReadHeader(std::ifstream& in, std::uint64_t fileSize, std::vector<std::uint8_t>& bytes) {
  const std::size_t limit = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kMaxHeaderRead));
  std::size_t want = std::min(limit, kFirstHeaderRead);
  for (;;) {
    ReadUpTo(in, bytes, want);
    ImageInfo info = ImageCodec::ReadInfo(bytes);
    const bool knownType = info.format == ImageFormat::Png || info.format == ImageFormat::Jpeg;
    // Stops when the size is known, the type is neither PNG nor JPEG, the file ended early, or the
    // limit is reached; more bytes are worth reading only otherwise. A 3,000,000-byte file is
    // tried at 65,536, 262,144, 1,048,576 and then 3,000,000 bytes.
    if (info.width > 0 || !knownType || bytes.size() < want || want >= limit) return info;
    want = std::min(limit, want * 4);
  }
}

// The picture at `path` decoded upright, or null with `why`. `stored` gets the header.
std::shared_ptr<Texture2D> LoadUpright(const std::string& path,
                                       const std::function<ImageDecodeOptions(int, int)>& decodeFor,
                                       ImageInfo& stored, std::string& why) {
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return std::shared_ptr<Texture2D>();
  };
  std::error_code ec;
  if (path.empty()) return fail("no path");
  if (!fs::is_regular_file(path, ec)) return fail(fs::exists(path, ec) ? "not a file" : "no such file");
  const std::uint64_t size = fs::file_size(path, ec);
  if (ec) return fail("cannot be read: " + ec.message());
  // Tested on the size on disk, before any of the contents are read into memory.
  if (size > Gallery::MaxFileBytes())
    return fail("the file is " + std::to_string(size) + " bytes, above the gallery's limit of " +
                std::to_string(Gallery::MaxFileBytes()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::vector<std::uint8_t> bytes;
  // The full-size limit does not count yet: the decode may be scaled down.
  stored = ReadHeader(in, size, bytes);
  if (stored.width <= 0 || stored.height <= 0) return fail(stored.error);
  ImageDecodeOptions options;
  if (decodeFor) {
    options = decodeFor(stored.uprightWidth(), stored.uprightHeight());
    // The callback sees and answers in upright sides, but the decoder works on the sides as
    // stored. For a picture stored 4000x3000 with a quarter turn it is given 3000x4000; a minimum
    // of 300x400 then goes to the decoder as 400x300.
    if (OrientationSwapsSides(stored.orientation)) std::swap(options.minWidth, options.minHeight);
  }
  // Saved now because the next line overwrites `stored`, and the turn after decoding needs it.
  const int orientation = stored.orientation;
  // Checks the header again under the chosen options, using only the prefix already read, so a
  // refusal here costs neither the rest of the file nor a decode.
  stored = ImageCodec::ReadInfo(bytes, options);
  if (!stored.ok()) return fail(stored.error);
  ReadUpTo(in, bytes, static_cast<std::size_t>(size));
  DecodedImage image = ImageCodec::Decode(bytes, options);
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(bytes);  // the file's bytes go before a turn needs its buffer
  if (!image.ok()) return fail(image.error);
  ImageCodec::TurnUpright(image, orientation);
  auto texture = std::make_shared<Texture2D>(image.width, image.height, std::move(image.pixels));
  texture->Apply();
  return texture;
}

}  // namespace

void Gallery::SetMaxFileBytes(std::uint64_t bytes) { S().maxFileBytes = bytes; }
std::uint64_t Gallery::MaxFileBytes() { return S().maxFileBytes; }

std::shared_ptr<Texture2D> Gallery::LoadImageAtPath(const std::string& path, int maxSize) {
  ImageInfo stored;
  std::string why;
  auto texture = LoadUpright(path, nullptr, stored, why);
  if (!texture) {
    Debug::LogError("Gallery: cannot load the image at " + path + ": " + why);
    return nullptr;
  }
  const int width = texture->width(), height = texture->height();
  // Only shrinks, and zero or less means no limit. For 4000x3000 and a maxSize of 1024 the scale
  // is 0.256, giving 1024x768. The lower bound of 1 keeps a very thin picture from rounding to
  // nothing: 5000x1 at 100 becomes 100x1.
  if (maxSize > 0 && (width > maxSize || height > maxSize)) {
    const double scale = static_cast<double>(maxSize) / std::max(width, height);
    const int w = std::max(1, static_cast<int>(width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(height * scale + 0.5));
    TextureScale::Bilinear(*texture, std::min(w, maxSize), std::min(h, maxSize));
  }
  return texture;
}

std::shared_ptr<Texture2D> Gallery::LoadImageAtPath(
    const std::string& path, const std::function<ImageDecodeOptions(int width, int height)>& decodeFor,
    ImageInfo* stored) {
  ImageInfo header;
  std::string why;
  auto texture = LoadUpright(path, decodeFor, header, why);
  // Filled in on failure as well, with as much as the header gave; it holds defaults when loading
  // failed before the header was read.
  if (stored) *stored = header;
  if (!texture) Debug::LogError("Gallery: cannot load the image at " + path + ": " + why);
  return texture;
}

// ---------------------------------------------------------------------------- saving

bool Gallery::SaveImageToAlbum(std::span<const std::uint8_t> bytes, const std::string& album,
                               const std::string& fileName) {
  auto fail = [&](const std::string& why) {
    Debug::LogError("Gallery: cannot save " + album + "/" + fileName + ": " + why);
    return false;
  };
  // Both names are checked before anything is created, so a refused call leaves no album folder
  // behind.
  if (!IsSingleName(album)) return fail("the album must be one folder name");
  if (!IsSingleName(fileName)) return fail("the file name must be one name");
  const std::string folder = Folder();
  if (folder.empty()) return fail("there is no gallery folder (no data folder yet)");
  const fs::path dir = fs::path(folder) / album;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) return fail("the album folder cannot be made: " + ec.message());
  const fs::path target = dir / fileName;
  if (fs::is_directory(target, ec)) return fail("a folder of that name is in the album");
  std::string why;
  // A file of that name already in the album is replaced; if writing fails, the earlier one stays.
  if (!WriteAtomic(target, bytes, why)) return fail(why);
  return true;
}

// ---------------------------------------------------------------------------- Java side

#if GL_GALLERY_JAVA_SIDE
namespace {

// A plain object the simulation hands out (an activity; a file).
class SimpleJavaObject : public JavaInstance {
 public:
  explicit SimpleJavaObject(std::string path = {}) : path_(std::move(path)) {}
  JavaValue Call(const std::string& method, const JavaArgs& args) override {
    // An object made without a path, such as the activity, has no getAbsolutePath and throws as
    // for an unknown method.
    if (method == "getAbsolutePath" && args.empty() && !path_.empty()) return path_;
    throw JavaException("java.lang.NoSuchMethodError: " + method);
  }

 private:
  std::string path_;
};

// The map still belongs to the Java object in `args`, so the pointer must not be kept past the
// call; selectImage copies the map for that reason. Missing, null and wrongly typed settings each
// throw their own Java exception.
JavaHashMap* SettingsOf(const JavaArgs& args, size_t index) {
  if (args.size() <= index) throw JavaException("java.lang.IllegalArgumentException: settings missing");
  const JavaObject* o = std::get_if<JavaObject>(&args[index]);
  if (!o || o->IsNull()) throw JavaException("java.lang.NullPointerException: settings");
  auto* map = dynamic_cast<JavaHashMap*>(o->Instance().get());
  if (!map) throw JavaException("java.lang.ClassCastException: settings are not a java.util.HashMap");
  return map;
}

std::string TextArg(const JavaArgs& args, size_t index) {
  if (args.size() <= index) throw JavaException("java.lang.IllegalArgumentException: argument missing");
  if (const std::string* s = std::get_if<std::string>(&args[index])) return *s;
  throw JavaException("java.lang.IllegalArgumentException: argument " + std::to_string(index) + " is not a String");
}

// `key` names the setting that holds the method name, not the method itself. A script that left
// out that setting or the object gets no message.
void Answer(const JavaHashMap& settings, const char* key, const std::string& text) {
  const std::string object = settings.GetText("gameObject");
  const std::string method = settings.GetText(key);
  if (object.empty() || method.empty()) return;  // nobody to tell
  NativeMessages::Send(object, method, text);
}

// selectImage and openFile return nothing and report through messages to the script's object; the
// other two return their text directly.
JavaValue PickerStatic(const std::string& method, const JavaArgs& args) {
  if (method == "selectImage") {
    JavaHashMap* settings = SettingsOf(args, 0);
    // The settings stay alive with the pick: the map is copied into the callback.
    JavaHashMap copy = *settings;
    // A cancelled pick goes to cancelCallback when the script set one, otherwise to callback with
    // an empty text, so a script with only one handler still hears of it.
    const bool opened = Gallery::PickImage([copy](const std::string& path) {
      if (!path.empty())
        Answer(copy, "callback", path);
      else if (!copy.GetText("cancelCallback").empty())
        Answer(copy, "cancelCallback", "User cancelled");
      else
        Answer(copy, "callback", "");
    });
    if (!opened) Answer(*settings, "errorCallback", "A pick is already open");
    return {};
  }
  if (method == "openFile") {
    JavaHashMap* settings = SettingsOf(args, 0);
    const std::string raw = TextArg(args, 1);
    std::error_code ec;
    // Answers during the call itself, unlike selectImage, whose answer comes in a later frame.
    if (fs::is_regular_file(raw, ec))
      Answer(*settings, "callback", raw);
    else
      Answer(*settings, "errorCallback", "File not found: " + raw);
    return {};
  }
  if (method == "getPicturesDir") return (fs::path(Gallery::Folder()) / "pictures").string();
  if (method == "addImageToGallery") {
    const std::string path = TextArg(args, 0);
    const std::string folder = Gallery::Folder();
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(path, ec)) return std::string();
    // Both paths are made canonical, so that links and dot parts do not hide that a file already
    // lies in the gallery.
    const fs::path full = fs::weakly_canonical(path, ec);
    const fs::path root = fs::weakly_canonical(folder, ec);
    // With the gallery at /data/Gallery, /data/Gallery/cats/a.png gives cats/a.png and is returned
    // as it is, while /tmp/a.png gives ../../tmp/a.png and is copied to /data/Gallery/a.png.
    const std::string rel = full.lexically_relative(root).string();
    if (!rel.empty() && rel.rfind("..", 0) != 0) return full.string();  // already in the gallery
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::create_directories(folder, ec);
    std::string why;
    const fs::path target = fs::path(folder) / full.filename();
    if (!WriteAtomic(target, bytes, why)) {
      Debug::LogError("Gallery: cannot add " + path + " to the gallery: " + why);
      return std::string();
    }
    return target.string();
  }
  throw JavaException("java.lang.NoSuchMethodError: no method " + std::string(kImagePickerJavaClass) + "." + method);
}

}  // namespace

void RegisterImagePickerNatives() {
  NativeClass picker;
  picker.callStatic = PickerStatic;
  NativeRegistry::Register(kImagePickerJavaClass, std::move(picker));

  NativeClass environment;
  // Asks for the folder at each call, so a later SetFolder shows up without registering again.
  environment.callStatic = [](const std::string& method, const JavaArgs&) -> JavaValue {
    if (method == "getExternalStorageDirectory")
      return JavaObject::Wrap(std::make_shared<SimpleJavaObject>(Gallery::Folder()), "java.io.File", false);
    throw JavaException("java.lang.NoSuchMethodError: no method android.os.Environment." + method);
  };
  NativeRegistry::Register(kEnvironmentJavaClass, std::move(environment));

  NativeRegistry::Register(kPlayerJavaClass, NativeClass{});
  // Gives scripts a non-null activity to pass on; RefreshGallery below insists on one.
  NativeRegistry::SetStaticField(kPlayerJavaClass, "currentActivity",
                                 JavaObject::Wrap(std::make_shared<SimpleJavaObject>(), "android.app.Activity", false));

  NativeClass refresh;
  refresh.callStatic = [](const std::string& method, const JavaArgs& args) -> JavaValue {
    if (method != "RefreshGallery")
      throw JavaException("java.lang.NoSuchMethodError: no method " + std::string(kRefreshGalleryJavaClass) + "." +
                          method);
    const JavaObject* activity = args.empty() ? nullptr : std::get_if<JavaObject>(&args[0]);
    if (!activity || activity->IsNull()) throw JavaException("java.lang.NullPointerException: activity");
    // Called only for its exception when the second argument is missing or not a string. There is
    // nothing to refresh, since Images reads the folder anew each time.
    TextArg(args, 1);
    return {};
  };
  NativeRegistry::Register(kRefreshGalleryJavaClass, std::move(refresh));
}
#else
// Keeps callers linking in a build without the bridge; picking, loading and saving do not depend
// on it.
void RegisterImagePickerNatives() {
  Debug::LogWarning("Gallery: the Java bridge stand-in is not in this build; the picker route is not registered");
}
#endif

}  // namespace engine
