// The resources made at build time, compiled into the program.
#pragma once

#include "platform/resources.h"

namespace resources {
// Makes the embedded images, palettes, sounds and music findable by type and id.
void installEmbedded();
} // namespace resources
