// Leaks of the platform that no test can avoid, kept out of the sanitizer build's reports
// (linked into every test binary, so that CTest's listing of the cases sees them too):
// Qt 5.15's offscreen platform plug-in never frees the screen it makes for an application.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
