// Marks the class interface that the shared library exports to the plug-ins.
#pragma once

#define QUENMARK_EXPORT __attribute__((visibility("default")))
