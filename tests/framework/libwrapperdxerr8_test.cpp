#include "framework/libwrapperdxerr8.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillomard
{
namespace
{

const char* Texts(std::int32_t code)
{
    return code == 1 ? "one" : "other";
}

const char* OtherTexts(std::int32_t)
{
    return "replaced";
}

// A wrapper that lends whichever function the test names.
class Wrapper : public LibWrapperDXErr8
{
public:
    explicit Wrapper(ErrorDescriptionFunction function) : m_function(function) {}
    void Initialize() override { SetProcAddresses(m_function); }

private:
    ErrorDescriptionFunction m_function;
};

TEST(LibWrapperDXErr8, FallsBackUntilInitializedAndAfterInvalidation)
{
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "LibWrapperDXErr8 not initialized");

    Wrapper wrapper(&Texts);
    EXPECT_EQ(wrapper.GetGenericExtensionInterfaceName(), "LibWrapperDXErr8");
    wrapper.Initialize();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "one");
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(2), "other");

    LibWrapperDXErr8::InvalidateProcAddresses();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "LibWrapperDXErr8 not initialized");
}

TEST(LibWrapperDXErr8, OnlyTheCurrentLenderTakesTheFunctionBack)
{
    auto first = std::make_unique<Wrapper>(&Texts);
    auto second = std::make_unique<Wrapper>(&OtherTexts);
    first->Initialize();
    second->Initialize(); // replaces the first's function
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "replaced");

    first.reset();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "replaced");
    {
        // A copy lends nothing of its own.
        const Wrapper copy(*second);
    }
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "replaced");
    second.reset();
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "LibWrapperDXErr8 not initialized");
}

// What a lending file does as it is unloaded: it takes back its own function
// only, whether or not its object is still alive.
TEST(LibWrapperDXErr8, TakingBackAFunctionLeavesAnotherInPlace)
{
    Wrapper wrapper(&Texts);
    wrapper.Initialize();
    LibWrapperDXErr8::InvalidateProcAddresses(&OtherTexts);
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "one");
    LibWrapperDXErr8::InvalidateProcAddresses(&Texts);
    EXPECT_EQ(LibWrapperDXErr8::DXGetErrorDescription8(1), "LibWrapperDXErr8 not initialized");
}

} // namespace
} // namespace quillomard
