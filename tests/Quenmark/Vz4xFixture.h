// Conversion profile files (*.vz4x) for tests, written in the documented format with
// exactly the values a test needs: a side may embed ICC bytes with or without a URL, or
// name its profile by description only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orv::test {

struct Vz4xSide {
    QStringList colorants = {"Cyan", "Magenta", "Yellow", "Black"};
    QByteArray iccData;   // no Data element when empty
    QString url;          // no URL element when empty
    QString descTag;      // no ICCDescTag element when empty
};

struct Vz4xContent {
    QString type = "CMYK2CMYK";
    QString description;
    Vz4xSide source;
    Vz4xSide target;
};

QByteArray Vz4xText(const Vz4xContent& content);

} // namespace orv::test
