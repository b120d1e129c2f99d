// The process-wide Qt application that every plug-in of the suite shares, counted by
// reference: the first user creates it, the last one to give it back deletes it.
#pragma once

#include "Quenmark/QuenmarkExport.h"

class QApplication;

class QUENMARK_EXPORT Application {
public:
    Application() = delete;

    // The Qt application of the process, created on the first call unless another
    // component made one already; each call takes one reference. Null when the one that
    // another component made is no widget application.
    static QApplication* GetApplication();
    // Gives one reference back; below one the application object is deleted.
    static void DeleteApplication();

private:
    static int _refCount;
};
