// Reading the values of one catalog entry. A catalog comes from outside, so its file
// names are checked before anything is read, written or fetched under them.
#include "CatalogEntry.h"

#include "Quenmark/IccProfileInfo.h"

#include <QXmlStreamAttributes>

#include <array>

namespace CatalogEntry {
namespace {

// The table holds addresses rather than copies, so it does not depend on the strings being
// constructed before it. An attribute added to the header must be entered here too, with the array
// size raised, or IsComplete will not ask for it.
const std::array<const QString*, 10> kAllAttributes = {
    &Attribute::Url,          &Attribute::FileSize,           &Attribute::IccSourceUrl,
    &Attribute::IccSourceDescription, &Attribute::IccSourceColorSpace, &Attribute::IccTargetUrl,
    &Attribute::IccTargetDescription, &Attribute::IccTargetColorSpace, &Attribute::Description,
    &Attribute::ProfileType,
};

QString Value(const QXmlStreamAttributes& attributes, const QString& name)
{
    return attributes.value(name).toString();
}

} // namespace

QString FileName(const QXmlStreamAttributes& attributes)
{
    const QStringRef url = attributes.value(Attribute::Url);
    // Without a slash lastIndexOf gives -1, so the text from index 0, the whole value, is the
    // name. "a/b/x" has its last slash at 3 and yields "x"; "a/b/" yields an empty name, which
    // IsSafeFileName refuses.
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1).toString();
}

bool IsSafeFileName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    for (const QChar character : fileName) {
        // Other_Control holds NUL and every other C0 and C1 control character.
        if (character == QLatin1Char('\\') || character == QLatin1Char('/')
            || character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool IsComplete(const QXmlStreamAttributes& attributes)
{
    for (const QString* name : kAllAttributes) {
        // Only presence counts: an attribute with an empty value passes, except "URL", whose file
        // name must not be empty.
        if (!attributes.hasAttribute(*name))
            return false;
    }
    return IsSafeFileName(FileName(attributes));
}

qint64 ReadFileSize(QStringRef text)
{
    QString digits = text.toString();
    // Blanks go wherever they stand, so "1 024" reads as 1024.
    digits.remove(QLatin1Char(' '));
    // Only digits after an optional sign: toLongLong alone would also pass over other
    // white space.
    const int start = digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')) ? 1 : 0;
    // Nothing is left, or a sign alone.
    if (digits.size() == start)
        return 0;
    for (int i = start; i < digits.size(); ++i) {
        if (digits[i] < QLatin1Char('0') || digits[i] > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 size = digits.toLongLong(&ok, 10);
    // A number beyond the range of qint64 clears `ok` and reads as 0, so a caller cannot tell it
    // from a written "0".
    return ok ? size : 0;
}

// Nothing is checked here: a missing attribute would come through as an empty string or a size of
// 0, and an unsafe name would go into the path. IsComplete has to have accepted the attributes
// first.
Vz4ProfileInfo BuildRecord(const QXmlStreamAttributes& attributes, const QString& profileFolderPath)
{
    const IccProfileInfo sourceIcc(Value(attributes, Attribute::IccSourceUrl),
                                   Value(attributes, Attribute::IccSourceDescription),
                                   Value(attributes, Attribute::IccSourceColorSpace));
    const IccProfileInfo targetIcc(Value(attributes, Attribute::IccTargetUrl),
                                   Value(attributes, Attribute::IccTargetDescription),
                                   Value(attributes, Attribute::IccTargetColorSpace));
    return Vz4ProfileInfo(profileFolderPath + QLatin1Char('/') + FileName(attributes),
                          ReadFileSize(attributes.value(Attribute::FileSize)),
                          Value(attributes, Attribute::ProfileType), Value(attributes, Attribute::Description),
                          sourceIcc, targetIcc);
}

} // namespace CatalogEntry
