// Suites that run each test on every instruction-set path: a path the
// processor lacks is skipped, and the path active before the test is active
// again after it.
#pragma once

#include "platform/instructionsets.h"

#include <gtest/gtest.h>

#include <string>

namespace quillomard::testing_support
{

class InstructionPathTest : public ::testing::TestWithParam<platform::instruction_sets::ePath>
{
protected:
    void SetUp() override
    {
        namespace paths = platform::instruction_sets;
        if (!paths::IsSupported(GetParam()))
            GTEST_SKIP() << "the processor has no " << paths::NameOf(GetParam());
        m_previous = paths::ActivePath();
        paths::SelectPath(GetParam());
    }
    void TearDown() override { platform::instruction_sets::SelectPath(m_previous); }

private:
    platform::instruction_sets::ePath m_previous = platform::instruction_sets::e_baseline;
};

// The values and the test names for INSTANTIATE_TEST_SUITE_P.
inline auto EveryInstructionPath()
{
    namespace paths = platform::instruction_sets;
    return ::testing::Values(paths::e_baseline, paths::e_avx2, paths::e_avx512);
}

inline std::string
InstructionPathName(const ::testing::TestParamInfo<platform::instruction_sets::ePath>& info)
{
    return platform::instruction_sets::NameOf(info.param);
}

} // namespace quillomard::testing_support
