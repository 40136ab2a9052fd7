// Fontconfig keeps its font cache for the life of the process on purpose; it is not ours
// to free, so sanitizer builds neither report it nor list the suppression at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
