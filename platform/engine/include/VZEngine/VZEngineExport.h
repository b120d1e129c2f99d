// Export macro of the colour-engine and profile library: its class interface is what
// the plug-ins link against; everything else stays hidden.
#pragma once

#define VZENGINE_EXPORT __attribute__((visibility("default")))
