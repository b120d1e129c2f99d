// Reading the result files' lines, field by field.
#include "ScriptResultFiles.h"

namespace ScriptResultFiles {

namespace {

std::uint8_t Flag(const QString& text)
{
    return IsScriptFlag(text) ? 1 : 0;
}

} // namespace

bool IsScriptFlag(const QString& text)
{
    // The match is exact, with no trimming or case folding, so "True" and " 1" both count as
    // false.
    return text == QLatin1String("true") || text == QLatin1String("1");
}

std::vector<int32_t> SmartFilterLayers(const QStringList& lines, bool hasBackground)
{
    std::vector<int32_t> layers;
    for (const QString& line : lines) {
        // Empty fields count: "3,true," has three.
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 2 || !IsScriptFlag(fields[1]))
            continue;
        // The line "7,true" gives 7 with a background layer and 8 without one; "x,1" gives 0 or 1,
        // because toInt returns 0 for text that is no number.
        layers.push_back(fields[0].toInt(nullptr, 10) + (hasBackground ? 0 : 1));
    }
    return layers;
}

std::vector<Locks> LayerLocks(const QStringList& lines, bool hasBackground)
{
    std::vector<Locks> locks;
    // Takes index 0, so that the record of the first accepted line lands at index 1.
    if (!hasBackground) {
        Locks placeholder;
        placeholder.composite = 1;
        placeholder.all = 1;
        locks.push_back(placeholder);
    }
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 5)
            continue;
        Locks record;
        // The line "5,true,0,1,false" sets all and position to 1, composite and transparency to 0;
        // the 5 only counts towards the five fields.
        record.all = Flag(fields[1]);
        record.composite = Flag(fields[2]);
        record.position = Flag(fields[3]);
        record.transparency = Flag(fields[4]);
        locks.push_back(record);
    }
    return locks;
}

bool HasSelection(const QStringList& lines)
{
    // The emptiness test must come first, since front() needs a non-empty list; no lines means no
    // selection.
    return !lines.isEmpty() && IsScriptFlag(lines.front());
}

QString DocumentPath(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.front();
}

} // namespace ScriptResultFiles
