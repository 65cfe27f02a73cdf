#pragma once

// The core may use itself; the scene graph stands above it.
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
