// The reference-counted Qt application inside the host.
#include "Quenmark/Application.h"

#include "Quenmark/Logger.h"
#include "Quenmark/PluginSettings.h"

#include <QApplication>

int Application::_refCount = 0;

namespace {

// Qt keeps a reference to the argument count for the application's whole life.
int s_argc = 0;

void WriteDefaultWhenMissing(PluginSettings& settings, const QString& key, bool value)
{
    if (!settings.contains(key))
        settings.setValue(key, value);
}

} // namespace

QApplication* Application::GetApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        ++_refCount;
        // Another component may have made a plain core or GUI application; that is no
        // widget application and is not handed out as one.
        return qobject_cast<QApplication*>(existing);
    }

    auto* application = new QApplication(s_argc, nullptr);
    _refCount = 1;
    Logger::WriteToLog(QStringLiteral("QT Application created"));

    QCoreApplication::setOrganizationName(QStringLiteral("ORV"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(ORV_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("ORV PhotoShop Plugin"));

    PluginSettings settings;
    WriteDefaultWhenMissing(settings, QStringLiteral("BrackwellCleanUp"), true);
    WriteDefaultWhenMissing(settings, QStringLiteral("EnableLogging"), false);
    return application;
}

void Application::DeleteApplication()
{
    --_refCount;
    if (_refCount >= 1 || !QCoreApplication::instance())
        return;
    delete QCoreApplication::instance();
    Logger::WriteToLog(QStringLiteral("QT Application deleted"));
}
