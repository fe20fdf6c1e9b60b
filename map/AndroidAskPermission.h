// AndroidAskPermission: asks for the gallery's storage permission when the map first runs.
//
// At its first run, each permission of its fixed list ("android.permission.READ_EXTERNAL_STORAGE"
// alone) that the user has not granted is requested once; the answer is not awaited (the
// platform shows its dialog), and a refusal is not followed up here: the gallery then
// fails its own way. AskSinglePermission does the same for one named permission.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Object.h"

class AndroidAskPermission : public engine::Component {
 public:
  static constexpr std::array<const char*, 1> kPermissions = {"android.permission.READ_EXTERNAL_STORAGE"};

  void AskSinglePermission(const std::string& permission);

 protected:
  void Start() override;
};
