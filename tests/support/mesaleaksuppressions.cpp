// The sanitized build's leak check, told about Mesa: the off-screen buffers that
// OSMesaMakeCurrent creates stay in Mesa's own list after their context is
// destroyed, until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa.so\n";
}
