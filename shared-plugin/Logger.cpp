// The process-wide log file of the suite.
#include "Quenmark/Logger.h"

#include "Quenmark/Environment.h"
#include "Quenmark/PluginSettings.h"

#include <QDateTime>
#include <QTextStream>

namespace {

const QString kEnableLoggingKey = QStringLiteral("EnableLogging");

// A file above this size is started anew when a process begins; within one process it
// grows without limit.
constexpr qint64 kMaximumLogSize = 10241024;

} // namespace

Logger::Logger()
{
    PluginSettings settings;
    if (settings.contains(kEnableLoggingKey))
        enabled = settings.value(kEnableLoggingKey, false).toBool();
    else
        settings.setValue(kEnableLoggingKey, false);
    if (!enabled)
        return;

    logFile.setFileName(Environment::GetTempDir().absoluteFilePath(QStringLiteral("PsPluginLog.txt")));
    if (logFile.size() > kMaximumLogSize)
        logFile.remove();
    enabled = logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

Logger& Logger::GetInstance()
{
    // Made once, safely against concurrent first use, and destroyed at exit.
    static Logger instance;
    return instance;
}

void Logger::WriteToLog(const QString& message)
{
    GetInstance().WriteLogMessage(message);
}

void Logger::WriteLogMessage(const QString& message)
{
    if (!enabled)
        return;
    QTextStream stream(&logFile);
    stream << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss:zzz  - "))
           << message << '\n';
    stream.flush();
}
