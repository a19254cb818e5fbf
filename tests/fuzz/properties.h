// How a fuzz target reports a broken property: the property's text on
// standard error, then an abort, which libFuzzer takes as a finding and
// keeps the input of.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace quillomard::fuzzing
{

[[noreturn]] inline void Fault(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what)
{
    if (!condition)
        Fault(what);
}

} // namespace quillomard::fuzzing
