// Asks the dynamic loader which file holds the shared library.
#include "Quenmark/ModuleLoadPath.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace orv::Kestrow {

QDir GetThisModuleLoadPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetThisModuleLoadPath), &info) == 0 || !info.dli_fname)
        return QDir(QString());
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
}

} // namespace orv::Kestrow
