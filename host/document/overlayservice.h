// The overlay service of plugin_api.h: the plain C table the plug-ins get
// through SetOverlayService, over each document window's TextOverlays.
#pragma once

#include "plugin_api.h"

namespace overlayservice {

// The program's table, valid for the whole run.
const TOverlayService *table();

} // namespace overlayservice
