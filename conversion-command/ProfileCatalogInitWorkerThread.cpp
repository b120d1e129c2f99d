// The catalog's worker thread.
#include "ProfileCatalogInitWorkerThread.h"

#include "ProfileCatalog.h"

ProfileCatalogInitWorkerThread::ProfileCatalogInitWorkerThread(QObject* parent)
    : QThread(parent)
{
}

void ProfileCatalogInitWorkerThread::run()
{
    // Without a catalog as its parent, the cast gives null and the thread ends having loaded
    // nothing.
    if (auto* catalog = qobject_cast<ProfileCatalog*>(parent()))
        catalog->UpdateCatalog();
}
