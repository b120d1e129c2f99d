// The folder that holds the shared library itself, where the plug-ins find their Qt
// plug-ins and document scripts.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QDir>

namespace orv::Kestrow {

// The absolute folder of the file that the dynamic loader reports for this function;
// the current folder when the loader cannot tell.
QUENMARK_EXPORT QDir GetThisModuleLoadPath();

} // namespace orv::Kestrow
