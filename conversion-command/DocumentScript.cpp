// The common frame of the document-script readers: the script and exchange paths, the log
// lines around each play, and the reading of the result file.
#include "DocumentScript.h"

#include "PhotoShopHelper.h"

#include "Quenmark/Environment.h"
#include "Quenmark/Logger.h"
#include "Quenmark/ModuleLoadPath.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// The script's path: in the sub-folder "Plug-ins" of the folder that holds the shared
// library, or in that folder itself when it has no such sub-folder.
QString ScriptPath(const QString& scriptName)
{
    QDir folder = orv::Kestrow::GetThisModuleLoadPath();
    folder.cd(QStringLiteral("Plug-ins"));
    return folder.absoluteFilePath(scriptName);
}

// A file of the support folder, where scripts and the command exchange their files.
QString ExchangeFilePath(const QString& fileName)
{
    return Environment::GetTempDir().absoluteFilePath(fileName);
}

} // namespace

void DocumentScript::Run(const QString& scriptName)
{
    const QString path = ScriptPath(scriptName);
    Logger::WriteToLog(QStringLiteral("Start ") + scriptName);
    // The host returns once the script has run to its end; whether it did shows in its file.
    PhotoShopHelper::PlayAdobeScript(path.toUtf8().toStdString());
    Logger::WriteToLog(QStringLiteral("Finish ") + scriptName);
}

QStringList DocumentScript::RunAndRead(const QString& scriptName, const QString& resultFileName)
{
    const QString resultPath = ExchangeFilePath(resultFileName);
    QFile::remove(resultPath);
    Run(scriptName);

    QFile file(resultPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}

bool DocumentScript::WriteExchangeFile(const QString& fileName, const QString& text)
{
    const QString path = ExchangeFilePath(fileName);
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    return file.write(text.toUtf8()) >= 0;
}
