// The custom catalog writer, on Qt's stream writer: UTF-8 with an XML declaration, one
// element a line, four blanks of indent per level, attributes in a fixed order. The
// document is made in memory and written beside the file in one piece.
#include "CustomCatalogWriter.h"

#include "CatalogEntry.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace CustomCatalogWriter {
namespace {

void WriteEntry(QXmlStreamWriter& writer, Vz4ProfileInfo& profile)
{
    namespace Attribute = CatalogEntry::Attribute;
    const IccProfileInfo source = profile.GetSourceIcc();
    const IccProfileInfo target = profile.GetTargetIcc();
    writer.writeEmptyElement(QStringLiteral("VZ4Profile"));
    writer.writeAttribute(Attribute::Url, profile.GetFileName());
    writer.writeAttribute(Attribute::FileSize, QString::number(profile.GetSize()));
    writer.writeAttribute(Attribute::IccSourceUrl, source.GetFileName());
    writer.writeAttribute(Attribute::IccSourceDescription, source.GetInternalName());
    writer.writeAttribute(Attribute::IccSourceColorSpace, source.GetColorSpace());
    writer.writeAttribute(Attribute::IccTargetUrl, target.GetFileName());
    writer.writeAttribute(Attribute::IccTargetDescription, target.GetInternalName());
    writer.writeAttribute(Attribute::IccTargetColorSpace, target.GetColorSpace());
    writer.writeAttribute(Attribute::Description, profile.GetDescription());
    writer.writeAttribute(Attribute::ProfileType, profile.GetProfileType());
}

} // namespace

bool Write(const QString& path, QList<Vz4ProfileInfo> profiles)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("VZ4Profiles"));
    for (Vz4ProfileInfo& profile : profiles)
        WriteEntry(writer, profile);
    writer.writeEndElement();
    writer.writeEndDocument();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    // The explicit flush: the commit alone does not notice buffered bytes that never
    // reached the disk, and would put a cut-off document in place.
    if (file.write(document) != document.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace CustomCatalogWriter
