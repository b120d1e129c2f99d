// One record of the profile alias file: an ICC profile's internal name and the names
// that the catalog uses for it.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QUENMARK_EXPORT ProfileAlias {
public:
    ProfileAlias();
    explicit ProfileAlias(QString internalName);

    void SetInternalName(QString internalName);
    QString GetInternalName() const;
    // Appends the alias unless the same text (with case) is there already.
    void AddAlias(QString alias);
    QStringList GetAliases() const;
    void Clear();

private:
    QString internalName;
    QStringList aliases;
    // The same texts as `aliases`, so that each new alias is checked in constant time:
    // an alias file may hold many thousands under one name.
    QSet<QString> known;
};
