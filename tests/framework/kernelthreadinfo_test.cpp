/*
 * Checks the text of a thread record, first with its default values at an indent of one tab, then
 * with values that strain the number formats.
 */
#include "framework/kernelthreadinfo.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard
{
namespace
{

TEST(KernelThreadInfo, DefaultsAndDump)
{
    KernelThreadInfo info;
    std::ostringstream out;
    info.Dump(out, 1);
    EXPECT_EQ(out.str(), "\tThreadHandle.......: 0x0\n"
                         "\tThreadID...........: 0\n"
                         "\tPriority...........: 0\n"
                         "\tEnablePriorityBoost: true\n");

    info.ThreadHandle = reinterpret_cast<platform::ThreadHandle>(0x1234abcd);
    // Above 2147483647, so the id would come out negative if it were printed as a signed 32-bit
    // number.
    info.ThreadID = 4000000000u;
    info.Priority = -15;
    info.EnablePriorityBoost = false;
    // Empties the stream, or the second text would follow the first.
    out.str("");
    info.Dump(out, 0);
    EXPECT_EQ(out.str(), "ThreadHandle.......: 0x1234abcd\n"
                         "ThreadID...........: 4000000000\n"
                         "Priority...........: -15\n"
                         "EnablePriorityBoost: false\n");
}

} // namespace
} // namespace quillomard
