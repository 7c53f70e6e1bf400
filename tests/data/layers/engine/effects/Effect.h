/*
 * Middle layer, depending only on the core layer and passing on its 1.
 */
#pragma once

#include "engine/core/Core.h"

inline int Effect() { return Core(); }
