// Plays one of the suite's document scripts and hands back the lines of the text file it
// leaves in the support folder. A result file from an earlier run is deleted before the
// script runs, so that only what this play wrote is ever read.
#pragma once

#include <QString>
#include <QStringList>

class DocumentScript {
public:
    DocumentScript() = delete;

    // The script's path: in the sub-folder "Plug-ins" of the folder that holds the shared
    // library, or in that folder itself when it has no such sub-folder.
    static QString ScriptPath(const QString& scriptName);
    // A file of the support folder, where scripts and the command exchange their files.
    static QString ExchangeFilePath(const QString& fileName);

    // Deletes the result file, plays the script and reads the file's lines (without their
    // line ends); no lines when the script left no file that can be opened.
    static QStringList RunAndRead(const QString& scriptName, const QString& resultFileName);
    // Plays the script; what it leaves is not read.
    static void Run(const QString& scriptName);
    // Writes the text as the whole of an exchange file, made anew; false when it cannot be made.
    static bool WriteExchangeFile(const QString& fileName, const QString& text);
};
