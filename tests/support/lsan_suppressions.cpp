// Leaks that belong to system libraries, not to us: SDL's start-up opens a D-Bus connection under a
// display and D-Bus keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
