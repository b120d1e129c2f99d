// Writes test conversion profile files.
#include "Vz4xFixture.h"

#include <QXmlStreamWriter>

namespace orv::test {

namespace {

// Writes one side of the conversion. The Colorants and ICCProfile elements are written even when
// nothing goes into them; an empty value leaves out just its own element, so a test can tell an
// absent value from a blank one.
void WriteSide(QXmlStreamWriter& xml, const char* name, const Vz4xSide& side)
{
    xml.writeStartElement(name);
    xml.writeStartElement("Colorants");
    for (const QString& colorant : side.colorants)
        xml.writeTextElement("Colorant", colorant);
    xml.writeEndElement();
    xml.writeStartElement("ICCProfile");
    if (!side.descTag.isEmpty())
        xml.writeTextElement("ICCDescTag", side.descTag);
    if (!side.url.isEmpty())
        xml.writeTextElement("URL", side.url);
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    if (!side.iccData.isEmpty())
        xml.writeTextElement("Data", QString::fromLatin1(side.iccData.toBase64()));
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray Vz4xText(const Vz4xContent& content)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    // The declaration written here is 38 characters long, and a test of broken files cuts it off
    // by that length.
    xml.writeStartDocument();
    xml.writeStartElement("VZ4Profile");
    xml.writeAttribute("formatVersion", "1");
    xml.writeTextElement("VZ4ProfileType", content.type);
    // Leaving the element out lets tests reach the fallback to the file name.
    if (!content.description.isEmpty())
        xml.writeTextElement("Description", content.description);
    WriteSide(xml, "Source", content.source);
    WriteSide(xml, "Target", content.target);
    xml.writeStartElement("Conversion");
    xml.writeTextElement("Method", "ICCProfiles");
    xml.writeTextElement("RenderingIntent", "Perceptual");
    xml.writeTextElement("BlackPointCompensation", "false");
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

} // namespace orv::test
