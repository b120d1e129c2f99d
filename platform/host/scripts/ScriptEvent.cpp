// The script event: the JavaScript file that 'jsCt' names runs to its end before the play returns.
#include "Events.h"

#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "ScriptRunner.h"

namespace orv::Host {

HostError PlayScript(EventCall& call)
{
    const Alias* script = call.arguments.Get<Alias>(FOUR_CHAR_ID("jsCt"));
    if (!script)
        return errHostCannotPlay;
    const std::string error = ScriptRunner::Run(call.workspace, script->path);
    if (error.empty())
        return noErr;
    call.workspace.AddMessage(error);
    return errHostScriptFailed;
}

} // namespace orv::Host
