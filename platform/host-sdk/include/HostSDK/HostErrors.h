/* The result codes that plug-ins and the host exchange. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum {
    noErr = 0,
    /* The user cancelled; the host shows no message. */
    userCanceledErr = -128,
    /* The plug-in wrote a message into the record's errorString for the host to show. */
    errReportString = -30904,
    filterBadParameters = -30100,
    /* The document's colour mode is not one the filter works on. */
    filterBadMode = -30101,

    /* Refusals of the host's suites and callbacks. */
    errHostBadArgument = -2801,   /* a null pointer, or a descriptor or handle the host does not know */
    errHostKeyMissing = -2802,    /* the descriptor has no such key */
    errHostWrongKeyType = -2803,  /* the key holds a value of another type */
    errHostBufferTooSmall = -2804,/* the caller's buffer cannot take the value */
    errHostBadHandle = -2805,     /* the handle holds no descriptor (or no alias) */
    errHostSuiteNotFound = -2806, /* no suite of that name and version */
    errHostOutOfMemory = -2807,
    errHostBadRequest = -2808,    /* a filter asked for a rectangle or plane outside the image */
    errHostNoSuchObject = -2809,  /* a reference names no object of the document, or there is no document */
    errHostCannotPlay = -2810,    /* the host cannot do what the event asks on this document */
    errHostUnknownEvent = -2811,  /* no event of that ID, or no plug-in answers it */
    errHostScriptFailed = -2812,  /* a script did not compile or threw */
    errHostFileFailed = -2813,    /* a file could not be read or written */
    errHostCallbackFailed = -2814 /* a callback result that is no HostError */
};

#ifdef __cplusplus
}
#endif
