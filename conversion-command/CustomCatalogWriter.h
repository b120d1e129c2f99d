// Writing the custom catalog: one empty "VZ4Profile" element per custom profile under the
// root "VZ4Profiles".
#pragma once

#include "Quenmark/Vz4ProfileInfo.h"

#include <QList>
#include <QString>

namespace CustomCatalogWriter {

// Writes `profiles` as the catalog document at `path`. The document is written beside
// it and takes its place only when it was written whole, so a failed or interrupted
// write leaves the previous file as it was; a link at `path` is replaced, never written
// through. Where the folder takes no new file, a regular file at `path` is written in
// place. Returns whether the document is in place.
bool Write(const QString& path, QList<Vz4ProfileInfo> profiles);

} // namespace CustomCatalogWriter
