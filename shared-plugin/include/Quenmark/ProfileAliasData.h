// The profile alias file "ProfileAliases.xml" of the support folder: which name stands
// for the internal name of an ICC profile in the catalog.
#pragma once

#include "Quenmark/ProfileAlias.h"
#include "Quenmark/QuenmarkExport.h"

#include <QList>
#include <QObject>
#include <QString>

class QXmlStreamReader;

class QUENMARK_EXPORT ProfileAliasData : public QObject {
    Q_OBJECT

public:
    // Reads the alias file at once.
    explicit ProfileAliasData(QObject* parent);

    // The first alias of the first record for that internal name (ignoring case); the
    // name itself when there is no such record or it has no alias.
    QString GetSubstitutionName(QString name) const;

public slots:
    // Drops all records and reads the alias file again.
    void slotUpdateContent();

private:
    void Load();
    void ReadProfilesAliasesXml(QXmlStreamReader* reader);
    void ReadOriginalXml(QXmlStreamReader* reader);
    void ReadAliasXml(QXmlStreamReader* reader, ProfileAlias* alias);
    void SkipUnknownElement(QXmlStreamReader* reader);

    bool loaded = false;
    QList<ProfileAlias> profileAliases;
};
