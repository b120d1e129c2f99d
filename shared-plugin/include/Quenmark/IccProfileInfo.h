// The description of one ICC profile: its bytes when at hand, its internal name (the
// description text), its colour space "RGB", "CMYK" or empty, and the file name it was
// given. Made from catalog values, from profile bytes or from a profile file; a value.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QByteArray>
#include <QString>

class QUENMARK_EXPORT IccProfileInfo {
public:
    IccProfileInfo();
    // From catalog values: nothing is opened.
    IccProfileInfo(const QString& fileName, const QString& internalName, const QString& colorSpace);
    // Keeps the bytes and learns internal name and colour space from them; bytes that are
    // no readable ICC profile leave both empty.
    IccProfileInfo(const QString& fileName, QByteArray data);
    // fileName is a path: the file is loaded to learn internal name and colour space (both
    // stay empty when it cannot be); the bytes stay empty.
    explicit IccProfileInfo(const QString& fileName);
    IccProfileInfo(const IccProfileInfo& other);
    IccProfileInfo& operator=(const IccProfileInfo& other);

    QByteArray GetIccData() const;
    QString GetInternalName() const;
    QString GetColorSpace() const;
    QString GetFileName() const;
    // The internal name, or the file name when there is none.
    QString GetDisplayName() const;

    // Equal display names, comparing case.
    bool operator==(const IccProfileInfo& other) const;

private:
    void ExtractInternalName();
    void ExtractColorSpace();
    void ExtractInfoFromFile();

    QByteArray iccData;
    QString internalName;
    QString colorSpace;
    QString fileName;
};
