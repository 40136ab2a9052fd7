// Fontconfig keeps its font cache for the life of the process on purpose, and the desktop
// bus library (which SDL opens for the screen saver and input methods) keeps its
// connection data the same way; neither is ours to free, so sanitizer builds neither
// report them nor list the suppressions at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
