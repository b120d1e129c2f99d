// The suite's optional text log "PsPluginLog.txt" in the support folder, one instance
// per process. Whether it writes is read from the setting "EnableLogging" once, when
// the first message of the process arrives.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QFile>
#include <QString>

class QUENMARK_EXPORT Logger {
public:
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Writes one line through the process's logger, creating it on the first call.
    static void WriteToLog(const QString& message);
    // When enabled, one line "dd.MM.yyyy hh:mm:ss:zzz  - <message>", flushed at once.
    void WriteLogMessage(const QString& message);

private:
    Logger();
    static Logger& GetInstance();

    QFile logFile;
    bool enabled = false;
};
