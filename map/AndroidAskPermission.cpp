/*
 * Start hands each listed permission to AskSinglePermission, which checks the grant first, so a
 * granted one causes no request.
 */
#include "map/AndroidAskPermission.h"

#include "engine/device/Device.h"

void AndroidAskPermission::Start() {
  for (const char* permission : kPermissions) AskSinglePermission(permission);
}

void AndroidAskPermission::AskSinglePermission(const std::string& permission) {
  if (!engine::Device::HasUserAuthorizedPermission(permission)) engine::Device::RequestUserPermission(permission);
}
