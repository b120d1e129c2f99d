// The colour types are linked statically into the shared library, which exports them
// with its own interface.
#pragma once

#define COLORTYPES_EXPORT __attribute__((visibility("default")))
