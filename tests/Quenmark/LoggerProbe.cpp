// Writes each argument as one message through the suite's logger. The logger reads its
// setting once per process, so the logger tests run this program as a fresh process.
#include "Quenmark/Logger.h"

#include <QString>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        Logger::WriteToLog(QString::fromLocal8Bit(argv[i]));
    return 0;
}
