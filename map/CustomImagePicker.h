// CustomImagePicker: the bridge to the phone's image-picker plug-in, whose Java class
// (engine::kImagePickerJavaClass) is reached through the Java bridge; its answers come back
// as messages to this component's object and become events.
//
// - Initialize() answers false when the bridge is ready (at once once it was), true when it
//   is not: when this thread cannot attach to the Java VM (error line "No Java VM to JNI
//   with", no event; the phone's runtime needs the attach, this system has none, so the
//   branch is reached only through SetJavaVmAttachableForTests); when the class cannot be
//   had ("Error loading plugin: <reason>" on onError, then the error line and onError
//   "JNI seems to be non-functional, ..."). Ready: the class's static int "debug" is set
//   to `debug`.
// - StartImagePicker() ("selectImage" with the settings record), ManualLoad(path)
//   ("9999 ManualLoad 1" in the log, then "openFile" with the record and the path),
//   GetPicturesDirectory() and AddToGallery(...) each initialize first and do nothing (or
//   answer "") when that fails. A Java call that throws raises onError with its message.
// - SetParameters(...) makes a new settings record (engine/media/Gallery.h lists its keys):
//   the messages go to this object's name, by the methods LiteCallback, OnCancel, OnError,
//   OnWarning and OnVerbose, in mode 4. Messages find their object by name, so the object
//   carrying the picker needs a name no other object has.
// - Messages: LiteCallback(path) raises onSuccessfulPhoto(path), or onNull("Invalid file
//   selected or something went wrong, please try again.") for an empty path; OnCancel,
//   OnError, OnWarning, OnVerbose raise onCancel, onError, onWarning, onVerbose.
// Main thread only. The record's reference is released when the component is destroyed.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/device/JavaBridge.h"
#include "engine/scene/Object.h"

class CustomImagePicker : public engine::Component {
 public:
  using ReceiveString = engine::Event<const std::string&>;

  ReceiveString onSuccessfulPhoto;
  ReceiveString onCancel;
  ReceiveString onNull;
  ReceiveString onError;
  ReceiveString onWarning;
  ReceiveString onVerbose;

  std::optional<engine::JavaClass> imagePicker;  // the handle on the plug-in's class
  engine::JavaObject data;                        // the settings record (a java.util.HashMap)
  bool initialized = false;
  int debug = 3;  // the plug-in's log level

  static constexpr const char* kNullAnswer = "Invalid file selected or something went wrong, please try again.";
  static constexpr const char* kNoJni =
      "JNI seems to be non-functional, check the manifest and the editor log if it included the ImagePicker.jar file.";

  bool Initialize();
  void StartImagePicker();
  void ManualLoad(const std::string& rawpath);
  std::string GetPicturesDirectory();
  std::string AddToGallery(const std::string& path, const std::string& title, const std::string& description);
  void SetParameters(const std::string& fileName, const std::string& subDir, int maxWidth, int maxHeight, bool bestFit,
                     bool showCamera, bool useDefault);

  // The test seam of the thread attach (true unless a test says otherwise; reset between tests).
  static void SetJavaVmAttachableForTests(bool attachable);

 protected:
  void OnCreated() override;
  void OnDestroy() override;

 private:
  void LiteCallback(const std::string& result);
  // Runs a call on the class, turning a Java exception into onError.
  template <class F>
  auto Guarded(F&& call) -> decltype(call(*imagePicker));
};
