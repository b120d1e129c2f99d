// Marks the class interface that the folder cache library exports to its users.
#pragma once

#define FELDSPIN_EXPORT __attribute__((visibility("default")))
