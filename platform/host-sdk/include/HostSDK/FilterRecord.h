/* The filter plug-in interface: the entry point, its selectors, the filter record
   through which the host hands a filter the image tile by tile, and the about record. */
#pragma once

#include "HostSDK/BasicSuite.h"
#include "HostSDK/HandleProcs.h"
#include "HostSDK/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Selectors of the entry point. For one run the host calls Prepare, Start, then Continue
   until the filter asks for no more rectangles, then Finish. */
enum {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* imageMode values. */
enum {
    imageModeGrayScale = 1,
    imageModeRGBColor = 3,
    imageModeCMYKColor = 4,
    imageModeLabColor = 9,
    imageModeGray16 = 10,
    imageModeRGB48 = 11,
    imageModeCMYK64 = 13,
    imageModeLab48 = 14
};

/* channelType values of a composite channel. */
enum {
    channelTypeRed = 1,
    channelTypeGreen = 2,
    channelTypeBlue = 3,
    channelTypeCyan = 4,
    channelTypeMagenta = 5,
    channelTypeYellow = 6,
    channelTypeBlack = 7
};

/* One composite channel of the document, in a list linked through next. */
typedef struct ChannelDescription {
    struct ChannelDescription* next;
    int16_t channelType;
    HostBoolean enabled;
    HostBoolean target;
} ChannelDescription;

typedef struct DocumentInfo {
    /* The composite channels of the target, in plane order. */
    ChannelDescription* targetCompositeChannels;
} DocumentInfo;

/* Rectangles in 32-bit coordinates, for documents whose size does not fit 16 bits. The
   host reads and writes these instead of the record's 16-bit rectangles once the plug-in
   sets PluginUsing32BitCoordinates. */
typedef struct BigDocumentData {
    HostBoolean PluginUsing32BitCoordinates;
    HostRect32 filterRect32;
    HostRect32 inRect32;
    HostRect32 outRect32;
    HostRect32 maskRect32;
} BigDocumentData;

/* The scripting parameters of a run. */
typedef struct DescriptorParameters {
    /* 0 display when needed, 1 display, 2 silent. */
    int16_t playInfo;
    /* Handle of the event's descriptor on the way in; the filter may replace it with its
       reply. Whatever it holds when the run ends belongs to the host. */
    HostHandle descriptor;
} DescriptorParameters;

/* Requests the planes of inRect and outRect (and maskRect with haveMask) in inData,
   outData and maskData; writes the previous outData back into the image first. */
typedef HostError (*AdvanceStateProc)(void);
/* True when the user asked to cancel. */
typedef HostBoolean (*TestAbortProc)(void);
typedef void (*ProgressProc)(int32_t done, int32_t total);

typedef struct FilterRecord {
    const HostBasicSuite* basicSuite;
    const HandleProcs* handleProcs;

    /* Bytes the filter may use beyond the host's buffers, and the bytes it asks for. */
    int32_t maxSpace;
    int32_t bufferSpace;

    int16_t imageMode;
    int16_t planes;
    int16_t depth; /* bits per sample: 8 or 16 */
    DocumentInfo* documentInfo;

    /* Samples: 8 bits 0..255; 16 bits 0..32768; CMYK 0 means full ink. */
    HostRect16 filterRect;
    HostRect16 inRect;
    HostRect16 outRect;
    HostRect16 maskRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    int16_t outLoPlane;
    int16_t outHiPlane;
    HostFixed inputRate;
    HostFixed maskRate;
    /* The host's preferred output tile size. */
    int16_t outTileWidth;
    int16_t outTileHeight;

    /* Planes interleaved, rows rowBytes apart. */
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    HostBoolean haveMask;
    void* maskData;

    AdvanceStateProc advanceState;
    TestAbortProc abortProc;
    ProgressProc progressProc;

    DescriptorParameters* descriptorParameters;
    /* Where the filter writes the message of an errReportString result. */
    HostStr255* errorString;

    /* Null when the host does not offer 32-bit coordinates. */
    BigDocumentData* bigDocumentData;
} FilterRecord;

/* The parameter block of filterSelectorAbout, passed in place of the filter record. */
typedef struct AboutRecord {
    const HostBasicSuite* basicSuite;
} AboutRecord;

/* The one export of a filter module. data is the host's word of per-plug-in data; result
   is noErr unless the filter sets an error. */
typedef void (*FilterEntryProc)(int16_t selector, FilterRecord* filterRecord, intptr_t* data,
                                int16_t* result);
#define kFilterEntryName "PluginMain"

#ifdef __cplusplus
}
#endif
