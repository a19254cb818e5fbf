// Three system libraries keep memory where no pointer reaches it, once per
// process: the font configuration library some of its parsed configuration,
// the X11 client library its keyboard maps (XKB) when the display
// connection ends with the process, and Mesa the off-screen buffers that
// OSMesaMakeCurrent creates (in its own list until the process ends), in a
// kernel that runs an OpenGL video plug-in. The leak checker of sanitized builds is
// told to pass over their allocations.

// GCC says a build is sanitized with __SANITIZE_ADDRESS__, clang only
// through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_LEAKS_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_LEAKS_CHECKED
#endif

#if defined(QM_LEAKS_CHECKED)

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libX11.so\n"
           "leak:libOSMesa.so\n";
}

#endif
