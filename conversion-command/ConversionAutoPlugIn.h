// The command object of the automation plug-in: one per loaded plug-in, made on the
// host's reload and deleted on its shutdown. It answers the command's messages and carries
// the linear ICC profiles that colour-mode changes go through.
#pragma once

#include "HostSDK/AutomationPlugin.h"

#include <QObject>

class AwsBucketDownloader;
class ProfileAliasData;
class QWidget;

class ConversionAutoPlugIn : private QObject {
    Q_OBJECT

public:
    ConversionAutoPlugIn();
    ~ConversionAutoPlugIn() override;
    ConversionAutoPlugIn(const ConversionAutoPlugIn&) = delete;
    ConversionAutoPlugIn& operator=(const ConversionAutoPlugIn&) = delete;

    // One message of the host; a host error code. Nothing thrown below passes: a thrown
    // int is the result, anything else 'Parm'.
    int Main(const char* caller, const char* selector, AutomationMessage* message);

    // Copies each linear ICC profile that the system ICC profile folder lacks into it;
    // a profile that cannot be copied stays missing, without a report.
    static void CopyMissingIccProfiles();

private:
    int DoIt(AutomationMessage* message);

    // The Do It message's action parameters, borrowed while it is handled.
    ActionParameters* actionParameters = nullptr;
    // Qt children, made when the profile catalog is first set up.
    ProfileAliasData* profileAliasData = nullptr;
    AwsBucketDownloader* awsBucketDownloader = nullptr;
    // The parent of every message box and dialog: none.
    QWidget* parentWidget = nullptr;
};
