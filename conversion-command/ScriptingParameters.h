// The parameters of one conversion as the host's actions record them: held by the command
// object, copied into the conversion dialog and filled from its choice.
#pragma once

#include <QString>

struct ScriptingParameters {
    bool useCustomProfile = false;    // the profile is a custom file chosen by path
    QString customProfilePath;        // full path of the custom profile; empty for a catalog profile
    QString profileFileName;          // file name of the conversion profile
    QString sourceIccName;            // display name of the source ICC profile (recorded only)
    QString targetIccName;            // display name of the target ICC profile (recorded only)
    bool replaceIcc = false;          // replace the assigned ICC profile after CMYK to CMYK
    bool processHidden = false;       // convert hidden layers too
    bool processLocked = false;       // convert locked layers too
    bool applyToProofColors = false;  // set the proof colours to the target ICC profile afterwards
};
