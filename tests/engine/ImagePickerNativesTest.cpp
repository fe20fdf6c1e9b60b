// The Java side of the picker route, as a developer test screen reaches it through the
// Java bridge. Built when the Java-bridge stand-in is part of the tree.
#if __has_include("engine/device/NativePlugins.h")

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MediaTestSupport.h"
#include "engine/media/Gallery.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/NativePlugins.h"
#include "support/EngineFixture.h"

using engine::Gallery;
using engine::JavaClass;
using engine::JavaObject;
using engine::NativeMessages;
namespace fs = std::filesystem;

namespace {

// Drives the image picker through Java-bridge calls made by class and method name, with Gallery
// pointed at a temporary folder. Picks and file opens answer through messages addressed to the
// object and callbacks named in a settings map, which the tests read back as text. Folder lookups
// and gallery copies return their path directly from the call. Object references obtained from the
// bridge are released by hand with Dispose.
class ImagePickerNatives : public testsupport::EngineTest {
 protected:
  media_test::TempDir dir;
  std::string folder;
  void SetUp() override {
    EngineTest::SetUp();
    // A subfolder of the temp directory, so a file placed directly in dir counts as outside the
    // gallery; the copy test depends on that.
    folder = dir / "Gallery";
    fs::create_directories(folder);
    Gallery::SetFolder(folder);
    engine::RegisterImagePickerNatives();
  }
  // The caller owns the returned map and must Dispose it. The three callbacks have different
  // names, so a message shows which outcome was reported.
  static JavaObject Settings() {
    JavaObject map("java.util.HashMap");
    map.Call("put", "gameObject", "Picker");
    map.Call("put", "callback", "LiteCallback");
    map.Call("put", "cancelCallback", "OnCancel");
    map.Call("put", "errorCallback", "OnError");
    map.Call("put", "maxWidth", 1920);
    map.Call("put", "showCamera", false);
    return map;
  }
  // Flattens each pending message to object.method(text), for example "Picker.OnCancel(User
  // cancelled)". It does not clear the queue, so a test clears it before checking a later answer.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& m : NativeMessages::Pending()) out.push_back(m.objectName + "." + m.methodName + "(" + m.text + ")");
    return out;
  }
};

TEST_F(ImagePickerNatives, SelectImageAnswersThroughMessagesToTheSettingsObject) {
  JavaClass picker(engine::kImagePickerJavaClass);
  picker.SetStatic("debug", 3);
  JavaObject settings = Settings();
  // The answer is queued before the pick starts. A bare file name comes back as a full path under
  // the gallery folder.
  Gallery::QueuePickAnswer("a.png");
  picker.CallStatic("selectImage", settings);
  EXPECT_TRUE(Messages().empty()) << "the answer comes later";
  Frames(1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Picker.LiteCallback(" + folder + "/a.png)"});
  NativeMessages::Clear();

  Gallery::QueuePickAnswer("");
  picker.CallStatic("selectImage", settings);
  Frames(1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Picker.OnCancel(User cancelled)"});
  NativeMessages::Clear();

  // No frame runs between these two calls, so the first pick is still open when the second
  // arrives. The refusal is there at once, without waiting for a frame.
  picker.CallStatic("selectImage", settings);
  picker.CallStatic("selectImage", settings);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Picker.OnError(A pick is already open)"});
  settings.Dispose();
}

TEST_F(ImagePickerNatives, OpenFileAndFoldersAnswerFromTheGallery) {
  JavaClass picker(engine::kImagePickerJavaClass);
  JavaObject settings = Settings();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before openFile looks for it.
  std::ofstream(folder + "/b.png") << "x";
  picker.CallStatic("openFile", settings, folder + "/b.png");
  picker.CallStatic("openFile", settings, "/no/such.png");
  // Unlike selectImage, openFile has answered without a frame, and the messages keep the order of
  // the calls.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Picker.LiteCallback(" + folder + "/b.png)",
                                                  "Picker.OnError(File not found: /no/such.png)"}));
  EXPECT_EQ(picker.CallStaticString("getPicturesDir"), folder + "/pictures");

  JavaClass environment(engine::kEnvironmentJavaClass);
  JavaObject root = environment.CallStaticObject("getExternalStorageDirectory");
  EXPECT_EQ(root.CallString("getAbsolutePath"), folder);
  root.Dispose();
  settings.Dispose();
}

TEST_F(ImagePickerNatives, AddImageToGalleryCopiesOutsideImagesIn) {
  JavaClass picker(engine::kImagePickerJavaClass);
  const std::string outside = dir / "shot.png";
  std::ofstream(outside) << "png";
  EXPECT_EQ(picker.CallStaticString("addImageToGallery", outside, "title", "description"), folder + "/shot.png");
  EXPECT_TRUE(fs::exists(folder + "/shot.png"));
  // An image already inside the gallery keeps its path.
  EXPECT_EQ(picker.CallStaticString("addImageToGallery", folder + "/shot.png", "t", "d"), folder + "/shot.png");
  EXPECT_EQ(picker.CallStaticString("addImageToGallery", dir / "none.png", "t", "d"), "");
}

TEST_F(ImagePickerNatives, RefreshGalleryWantsTheActivity) {
  JavaClass player(engine::kPlayerJavaClass);
  JavaObject activity = player.GetStaticObject("currentActivity");
  ASSERT_FALSE(activity.IsNull());
  JavaClass refresh(engine::kRefreshGalleryJavaClass);
  refresh.CallStatic("RefreshGallery", activity, folder + "/pictures/screenshots");
  // Counted before the throwing call below, so the result does not depend on whether a failed call
  // is recorded.
  EXPECT_EQ(engine::NativeRegistry::CallsOf(engine::kRefreshGalleryJavaClass, "RefreshGallery").size(), 1u);
  EXPECT_THROW(refresh.CallStatic("RefreshGallery", JavaObject(), std::string("x")), engine::JavaException);
  activity.Dispose();
  // The JavaClass objects are still in scope here, so zero means they hold no counted reference;
  // only the activity had to be disposed.
  EXPECT_EQ(engine::NativeRegistry::LiveReferenceCount(), 0);
}

}  // namespace

#endif
