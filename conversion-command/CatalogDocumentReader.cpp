// Walking a catalog document with Qt's stream reader, which keeps no tree: a huge or
// deeply nested document costs no more memory than its longest token, and entities
// are expanded only as far as the reader's own limit allows.
#include "CatalogDocumentReader.h"

#include "Quenmark/RegularFile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace CatalogDocumentReader {

void ReadTokens(const QString& path, const QString& tokenName,
                const std::function<bool(QXmlStreamReader&)>& handleToken)
{
    // Only a regular file: a pipe under the catalog's name would hold the run up.
    QFile file;
    if (OpenRegularFile(path, &file, nullptr) != RegularFileStatus::Opened)
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // An error token ends the loop; the document start has no name to match.
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::StartDocument)
            continue;
        if (reader.name().compare(tokenName, Qt::CaseInsensitive) == 0 && !handleToken(reader))
            return;
    }
}

} // namespace CatalogDocumentReader
