// Two system libraries keep memory where no pointer reaches it, once per
// process: the font configuration library some of its parsed configuration,
// and the X11 client library its keyboard maps (XKB) when the display
// connection ends with the process. The leak checker of sanitized builds is
// told to pass over their allocations.

#if defined(__SANITIZE_ADDRESS__)

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libX11.so\n";
}

#endif
