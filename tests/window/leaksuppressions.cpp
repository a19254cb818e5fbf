// Fontconfig keeps its font caches for the life of the process, which the
// leak checker would report at exit; painting text loads them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
