// The walk that every reader of a catalog document shares: the document as a stream of
// XML tokens, matched by name whatever their kind or depth, ended silently by its first
// error.
#pragma once

#include <QString>

#include <functional>

class QXmlStreamReader;

namespace CatalogDocumentReader {

// Hands every token of the document at `path` whose name equals `tokenName`, ignoring
// case, to `handleToken` with the reader positioned on it, until the document ends, an
// XML error occurs or `handleToken` returns false. A file that is missing, cannot be
// opened or is no regular file reads as an empty document.
void ReadTokens(const QString& path, const QString& tokenName,
                const std::function<bool(QXmlStreamReader&)>& handleToken);

} // namespace CatalogDocumentReader
