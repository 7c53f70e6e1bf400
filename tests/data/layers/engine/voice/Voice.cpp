/*
 * Top layer, including both lower layers; Voice returns 1 + 1 = 2.
 */
#include "engine/core/Core.h"
#include "engine/effects/Effect.h"

int Voice() { return Core() + Effect(); }
