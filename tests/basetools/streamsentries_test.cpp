/*
 * Exercises two scope guards for standard streams: one swaps the exception mask, the other saves
 * the format flags, and both put the old setting back when the scope ends. The mask tests run a
 * guard against a stream whose state matches the new or the old mask, because setting a matching
 * mask makes the stream throw at once.
 */
#include "basetools/streamsentries.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillomard
{
namespace
{

TEST(StreamSentries, MaskConstantsAreTheLibrarysBits)
{
    EXPECT_EQ(StreamExceptionSentry::Eof, static_cast<short>(std::ios::eofbit));
    EXPECT_EQ(StreamExceptionSentry::Fail, static_cast<short>(std::ios::failbit));
    EXPECT_EQ(StreamExceptionSentry::Bad, static_cast<short>(std::ios::badbit));
    EXPECT_EQ(StreamExceptionSentry::All, 7);
}

TEST(StreamSentries, ExceptionMaskHoldsForTheScope)
{
    std::istringstream in("x");
    {
        StreamExceptionSentry sentry(in, StreamExceptionSentry::Fail);
        EXPECT_EQ(in.exceptions(), std::ios::failbit);
        int number = 0;
        EXPECT_THROW(in >> number, std::ios_base::failure);
    }
    EXPECT_EQ(in.exceptions(), std::ios::goodbit);
    EXPECT_TRUE(in.fail());
}

TEST(StreamSentries, ExceptionMaskThatTheStateMatchesThrowsAndIsUndone)
{
    std::ostringstream os;
    os.exceptions(std::ios::eofbit);
    os.setstate(std::ios::failbit);
    // No destructor runs for a sentry whose constructor throws, so the constructor itself has to
    // put the eofbit mask back.
    EXPECT_THROW(StreamExceptionSentry(os, StreamExceptionSentry::All), std::ios_base::failure);
    EXPECT_EQ(os.exceptions(), std::ios::eofbit);
}

TEST(StreamSentries, EndOfScopeDoesNotThrowWhenTheOldMaskMatchesTheState)
{
    std::ostringstream os;
    os.exceptions(std::ios::failbit);
    {
        // Mask 0 lets failbit be set quietly. Putting the failbit mask back then meets a set
        // failbit, and an exception leaving the destructor would end the program.
        StreamExceptionSentry sentry(os, 0);
        os.setstate(std::ios::failbit);
    }
    EXPECT_EQ(os.exceptions(), std::ios::failbit);
    EXPECT_TRUE(os.fail());
}

TEST(StreamSentries, FormatFlagsComeBackButPrecisionStays)
{
    std::ostringstream os;
    const std::ios::fmtflags before = os.flags();
    {
        StreamFormatFlagsSentry sentry(os);
        os << std::hex << std::showbase << std::fixed;
        os.precision(2);
        os << 255 << " " << 1.0;
    }
    EXPECT_EQ(os.flags(), before);
    EXPECT_EQ(os.precision(), 2);
    os << " " << 255;
    EXPECT_EQ(os.str(), "0xff 1.00 255");
}

} // namespace
} // namespace quillomard
