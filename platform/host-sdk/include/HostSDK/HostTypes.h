/* Basic types shared by every part of the host's plug-in interface: result codes,
   booleans, fixed-point numbers, four-character IDs, handles and rectangles. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result of a host callback or a suite call: 0 for success, else a negative code. */
typedef int16_t HostError;
/* Result of a basic-suite call: wider, as the suite layer is shared with other hosts. */
typedef int32_t SuiteError;

typedef unsigned char HostBoolean;

/* 16.16 fixed point: 0x10000 is 1.0. */
typedef int32_t HostFixed;

/* Four-character IDs are 32-bit numbers whose most significant byte is the first
   character: FOUR_CHAR_ID("OK  ") is 0x4F4B2020. Written from a string literal,
   because multi-character constants are implementation-defined. */
typedef uint32_t FourCharID;
#define FOUR_CHAR_ID(text)                                                       \
    ((FourCharID)(((uint32_t)(unsigned char)(text)[0] << 24) |                    \
                  ((uint32_t)(unsigned char)(text)[1] << 16) |                    \
                  ((uint32_t)(unsigned char)(text)[2] << 8) |                     \
                  (uint32_t)(unsigned char)(text)[3]))

/* A block of host memory. Only the host looks inside; plug-ins pass it back. */
typedef struct HostHandleOpaque* HostHandle;

/* The host's Unicode string, reference-counted; released through the Z-string suite. */
typedef struct ZStringOpaque* ZStringRef;

/* The host's reference to a loaded plug-in, handed to it with every message. */
typedef struct PluginOpaque* PluginRef;

/* A length-prefixed string: the first byte holds the length, up to 255 bytes follow. */
typedef unsigned char HostStr255[256];

/* Rectangles: top and left inside, bottom and right just outside. */
typedef struct HostRect16 {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} HostRect16;

typedef struct HostRect32 {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} HostRect32;

#ifdef __cplusplus
}
#endif
