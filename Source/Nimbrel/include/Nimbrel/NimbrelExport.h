// Marks the class interface that the XML utility library exports to other libraries.
#pragma once

#define NIMBREL_EXPORT __attribute__((visibility("default")))
