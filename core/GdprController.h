// GdprController: a component without fields or operations of its own, which scenes may
// carry as a marker.
#pragma once

#include "engine/scene/Object.h"

namespace GameDev::Extensions {

class GdprController : public engine::Component {};

}  // namespace GameDev::Extensions
