// A profile alias record.
#include "Quenmark/ProfileAlias.h"

#include <utility>

// Holds one internal name and its aliases in the order they were first added, with exact repeats
// dropped.
ProfileAlias::ProfileAlias() = default;

ProfileAlias::ProfileAlias(QString internalName)
    : internalName(std::move(internalName))
{
}

void ProfileAlias::SetInternalName(QString name)
{
    internalName = std::move(name);
}

QString ProfileAlias::GetInternalName() const
{
    return internalName;
}

void ProfileAlias::AddAlias(QString alias)
{
    if (known.contains(alias))
        return;
    // Must precede the append, which moves the string out of alias.
    known.insert(alias);
    aliases.append(std::move(alias));
}

QStringList ProfileAlias::GetAliases() const
{
    return aliases;
}

void ProfileAlias::Clear()
{
    internalName.clear();
    aliases.clear();
    known.clear();
}
