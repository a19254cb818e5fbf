// The font configuration library keeps a few hundred bytes of its parsed
// configuration where no pointer reaches them, once per process. The leak
// checker of sanitized builds is told to pass over that library's allocations.

#if defined(__SANITIZE_ADDRESS__)

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

#endif
