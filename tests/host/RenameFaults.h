// Faults in the renames that this test program makes: its own rename() and renameat2()
// stand in for the C library's and pass every call on, but for the one chosen, which fails
// with an error or takes a signal, as a full disk or a kill would at that step.
#pragma once

namespace orv::test {

// From now on, the nth rename (counted from 1) fails with the error and leaves both names
// as they were.
void FailRename(int nth, int error);
// From now on, the nth rename raises the signal first; should the process live on, it renames.
void SignalAtRename(int nth, int signal);
// Passes every rename on again; the count starts anew.
void ClearRenameFaults();
// The renames since the last of the calls above.
int RenameCalls();

} // namespace orv::test
