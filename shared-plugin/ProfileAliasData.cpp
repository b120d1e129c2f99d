// Reading the profile alias file and answering substitution names from it.
#include "Quenmark/ProfileAliasData.h"

#include "Quenmark/Environment.h"
#include "Quenmark/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

bool IsNamed(const QXmlStreamReader& reader, const char* name)
{
    return reader.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileAliasData::ProfileAliasData(QObject* parent)
    : QObject(parent)
{
    Load();
}

void ProfileAliasData::slotUpdateContent()
{
    profileAliases.clear();
    Load();
}

QString ProfileAliasData::GetSubstitutionName(QString name) const
{
    if (!loaded)
        return name;
    for (const ProfileAlias& record : profileAliases) {
        if (record.GetInternalName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList aliases = record.GetAliases();
        return aliases.isEmpty() ? name : aliases.first();
    }
    return name;
}

void ProfileAliasData::Load()
{
    QDir folder(Environment::GetProfilePath());
    if (!folder.exists() || !folder.cdUp())
        return;
    // Only a regular file: a pipe under the file's name would hold the run up.
    QFile file;
    const QString path = folder.filePath(QStringLiteral("ProfileAliases.xml"));
    if (OpenRegularFile(path, &file, nullptr) != RegularFileStatus::Opened)
        return;

    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        // The file needs no document type; refusing one keeps entity declarations
        // (expansion bombs, outside references) from ever being used.
        if (reader.tokenType() == QXmlStreamReader::DTD)
            reader.raiseError(QStringLiteral("a document type declaration is not allowed"));
        else if (reader.isStartElement() && reader.name() == QLatin1String("ProfileAliases"))
            ReadProfilesAliasesXml(&reader);
    }
    loaded = true;
}

// Each reader below ends on the end tag of the element it was called for, so that the
// caller's next read steps past it.
void ProfileAliasData::ReadProfilesAliasesXml(QXmlStreamReader* reader)
{
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->isEndElement())
            return;
        if (!reader->isStartElement())
            continue;
        if (IsNamed(*reader, "Original"))
            ReadOriginalXml(reader);
        else
            SkipUnknownElement(reader);
    }
}

void ProfileAliasData::ReadOriginalXml(QXmlStreamReader* reader)
{
    const QXmlStreamAttributes attributes = reader->attributes();
    if (!attributes.hasAttribute(QLatin1String("name"))) {
        SkipUnknownElement(reader);
        return;
    }

    ProfileAlias record(attributes.value(QLatin1String("name")).toString());
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->isEndElement())
            break;
        if (!reader->isStartElement())
            continue;
        if (IsNamed(*reader, "Alias"))
            ReadAliasXml(reader, &record);
        else
            SkipUnknownElement(reader);
    }
    profileAliases.append(record);
}

void ProfileAliasData::ReadAliasXml(QXmlStreamReader* reader, ProfileAlias* alias)
{
    const QXmlStreamAttributes attributes = reader->attributes();
    if (attributes.hasAttribute(QLatin1String("name")))
        alias->AddAlias(attributes.value(QLatin1String("name")).toString());
    // An alias is expected to be empty: whatever it holds, the next end tag closes it.
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->isEndElement())
            return;
    }
}

void ProfileAliasData::SkipUnknownElement(QXmlStreamReader* reader)
{
    // Counted rather than recursive, so that deep nesting cannot exhaust the stack.
    int depth = 1;
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->isStartElement())
            ++depth;
        else if (reader->isEndElement() && --depth == 0)
            return;
    }
}
