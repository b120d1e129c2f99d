// Plays one of the suite's document scripts (they lie in "Plug-ins" beside the shared
// library) and hands back the lines of the text file it leaves in the support folder. A
// result file from an earlier run is deleted before the script runs, so that only what
// this play wrote is ever read.
#pragma once

#include <QString>
#include <QStringList>

class DocumentScript {
public:
    DocumentScript() = delete;

    // Deletes the result file of the support folder, plays the script and reads the file's
    // lines (without their line ends); no lines when the script left no file that can be
    // opened.
    static QStringList RunAndRead(const QString& scriptName, const QString& resultFileName);
    // Plays the script; what it leaves is not read.
    static void Run(const QString& scriptName);
    // Writes the text as the whole of a file of the support folder, made anew; false when it
    // cannot be made.
    static bool WriteExchangeFile(const QString& fileName, const QString& text);
};
