/*
 * Connects image picking in Java with events in C++. Calls go out through Initialize and Guarded,
 * carrying the settings record in data; answers arrive later as named messages that OnCreated has
 * bound to the events. SetParameters therefore has to run before StartImagePicker or ManualLoad,
 * since they pass data as it stands.
 */
#include "map/CustomImagePicker.h"

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/media/Gallery.h"

namespace {

bool gJavaVmAttachable = true;
GL_STATIC_RESET([] { gJavaVmAttachable = true; });

// The plug-in's mode for a pick of one image into a file.
constexpr int kPickMode = 4;

}  // namespace

void CustomImagePicker::SetJavaVmAttachableForTests(bool attachable) { gJavaVmAttachable = attachable; }

void CustomImagePicker::OnCreated() {
  // These names must match the callback strings that SetParameters puts in the record, or an
  // answer finds no handler.
  RegisterMessage("LiteCallback", [this](const std::string& t) { LiteCallback(t); });
  RegisterMessage("OnCancel", [this](const std::string& t) { onCancel.Raise(t); });
  RegisterMessage("OnError", [this](const std::string& t) { onError.Raise(t); });
  RegisterMessage("OnWarning", [this](const std::string& t) { onWarning.Raise(t); });
  RegisterMessage("OnVerbose", [this](const std::string& t) { onVerbose.Raise(t); });
}

void CustomImagePicker::OnDestroy() { data.Dispose(); }

template <class F>
auto CustomImagePicker::Guarded(F&& call) -> decltype(call(*imagePicker)) {
  // Dereferences imagePicker, so callers run Initialize first. After a Java exception the caller
  // gets a default value: an empty string from the string calls, nothing from the void ones. Other
  // exception types pass through.
  try {
    return call(*imagePicker);
  } catch (const engine::JavaException& e) {
    onError.Raise(e.what());
    return decltype(call(*imagePicker))();
  }
}

// The result is inverted: true means failure, so callers write "if (Initialize()) return". A
// failure leaves initialized false, and the next call tries again.
bool CustomImagePicker::Initialize() {
  if (initialized) return false;
  if (!gJavaVmAttachable) {
    engine::Debug::LogError("No Java VM to JNI with");
    return true;
  }
  imagePicker.reset();
  try {
    engine::JavaClass handle(engine::kImagePickerJavaClass);
    handle.SetStatic("debug", debug);
    // Assigned only after SetStatic succeeded, so a class that rejects the debug value also counts
    // as not loaded. Such a failure raises onError twice, first with the reason and then with
    // kNoJni. Once initialized, later changes to debug no longer reach the class.
    imagePicker = handle;
  } catch (const engine::JavaException& e) {
    onError.Raise(std::string("Error loading plugin: ") + e.what());
  }
  if (!imagePicker) {
    engine::Debug::LogError(kNoJni);
    onError.Raise(kNoJni);
    return true;
  }
  initialized = true;
  return false;
}

void CustomImagePicker::StartImagePicker() {
  if (Initialize()) return;
  Guarded([&](const engine::JavaClass& picker) { picker.CallStatic("selectImage", data); });
}

void CustomImagePicker::ManualLoad(const std::string& rawpath) {
  engine::Debug::Log("9999 ManualLoad 1");
  if (Initialize()) return;
  Guarded([&](const engine::JavaClass& picker) { picker.CallStatic("openFile", data, rawpath); });
}

std::string CustomImagePicker::GetPicturesDirectory() {
  if (Initialize()) return {};
  return Guarded([](const engine::JavaClass& picker) { return picker.CallStaticString("getPicturesDir"); });
}

std::string CustomImagePicker::AddToGallery(const std::string& path, const std::string& title,
                                            const std::string& description) {
  if (Initialize()) return {};
  return Guarded([&](const engine::JavaClass& picker) {
    return picker.CallStaticString("addImageToGallery", path, title, description);
  });
}

void CustomImagePicker::SetParameters(const std::string& fileName, const std::string& subDir, int maxWidth,
                                      int maxHeight, bool bestFit, bool showCamera, bool useDefault) {
  if (Initialize()) return;
  try {
    engine::JavaObject record("java.util.HashMap");
    record.Call("put", "bestFit", bestFit);
    record.Call("put", "showCamera", showCamera);
    record.Call("put", "useDefault", useDefault);
    record.Call("put", "fileName", fileName);
    record.Call("put", "fileSubDir", subDir);
    record.Call("put", "maxWidth", maxWidth);
    record.Call("put", "maxHeight", maxHeight);
    // The name is read now; if the object is renamed afterwards, SetParameters must run again for
    // answers to find it.
    record.Call("put", "gameObject", gameObject().name());
    record.Call("put", "callback", "LiteCallback");
    record.Call("put", "cancelCallback", "OnCancel");
    record.Call("put", "mode", kPickMode);
    record.Call("put", "errorCallback", "OnError");
    record.Call("put", "warningCallback", "OnWarning");
    record.Call("put", "verboseCallback", "OnVerbose");
    // The old record is released only once the new one is complete, so an exception in any put
    // above leaves the previous settings in use.
    data.Dispose();
    data = record;
  } catch (const engine::JavaException& e) {
    onError.Raise(e.what());
  }
}

void CustomImagePicker::LiteCallback(const std::string& result) {
  if (result.empty())
    onNull.Raise(kNullAnswer);
  else
    onSuccessfulPhoto.Raise(result);
}
