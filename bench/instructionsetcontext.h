// The benchmarks whose loops come in versions for several instruction sets
// name the one taken in the run's context (instruction_set), as their speed
// depends on it; QM_INSTRUCTION_SET picks a lower one.
#pragma once

#include "platform/instructionsets.h"

#include <benchmark/benchmark.h>

namespace quillomard::bench
{

// Once per program; before the benchmarks run.
inline void RecordInstructionSet()
{
    namespace sets = quillomard::platform::instruction_sets;
    static const bool recorded = []
    {
        benchmark::AddCustomContext("instruction_set", sets::NameOf(sets::ActivePath()));
        return true;
    }();
    (void)recorded;
}

} // namespace quillomard::bench
