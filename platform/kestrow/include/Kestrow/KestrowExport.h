// Export macro of the system-tools library: its class interface is what other libraries
// of the suite link against; everything else stays hidden.
#pragma once

#define KESTROW_EXPORT __attribute__((visibility("default")))
