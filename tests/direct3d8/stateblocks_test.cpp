/*
 * Checks the life of a state block's token: recording through a scoped sentry, applying,
 * capturing, deleting and compiling predefined sets. The sentry opens the device's recording when
 * built and closes it when destroyed, at which point the block receives its token. The tests read
 * the device's call list to prove which calls were made and in what order, and mostly change state
 * through the inner device. Failures surface either as an exception carrying the formatted call
 * name or as a returned result code.
 */
#include "d3d8tools/d3d8exception.h"
#include "d3d8tools/errorhandling.h"
#include "d3d8tools/stateblocks.h"
#include "devicefixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace direct3d8_test;
using quillomard::d3d8_tools::D3D8Exception;
using quillomard::d3d8_tools::FormatD3DError;
using quillomard::d3d8_tools::StateBlock;
using quillomard::d3d8_tools::StateBlockCompileSentry;

using StateBlockTest = SoftwareDeviceTest;

// Records D3DRS_ALPHAREF = value into block.
void RecordAlphaRef(StateBlock& block, IDirect3DDevice8& device, DWORD value)
{
    // The recording closes when the sentry leaves scope at the end of this function, so the block
    // has its token only after the return.
    StateBlockCompileSentry sentry(block);
    device.SetRenderState(D3DRS_ALPHAREF, value);
}

// The text a D3D8Exception must carry when the named call was refused with D3DERR_INVALIDCALL.
std::string ExpectedFailure(const std::string& call)
{
    return FormatD3DError(D3DERR_INVALIDCALL, call, "");
}

TEST_F(StateBlockTest, EmptyBlockMakesNoDeviceCallsAndPassesTokenZero)
{
    {
        StateBlock block(*device);
        EXPECT_FALSE(block.IsValid());
        EXPECT_EQ(block.GetD3DToken(), 0u);
        EXPECT_EQ(block.GetD3DDevice(), device.get());
        block.Delete();
        EXPECT_TRUE(device->calls.empty());

        EXPECT_EQ(block.Capture(), D3DERR_INVALIDCALL);
        EXPECT_EQ(block.Apply(), D3DERR_INVALIDCALL);
        EXPECT_EQ(device->calls,
                  (std::vector<std::string>{"CaptureStateBlock 0", "ApplyStateBlock 0"}));
        // Cleared inside the scope so that the check after it sees only what the destructor did,
        // which for an empty block must be nothing.
        device->calls.clear();
    }
    EXPECT_TRUE(device->calls.empty());
}

TEST_F(StateBlockTest, RecordedStateIsAppliedAndCapturedAgain)
{
    StateBlock block(*device);
    RecordAlphaRef(block, *device, 17);
    ASSERT_TRUE(block.IsValid());
    const DWORD token = block.GetD3DToken();
    // D3DRS_ALPHAREF has the numeric value 24, so recording 17 is listed as "SetRenderState 24
    // 17".
    EXPECT_EQ(device->calls, (std::vector<std::string>{"BeginStateBlock", "SetRenderState 24 17",
                                                       "EndStateBlock"}));

    inner->SetRenderState(D3DRS_ALPHAREF, 99);
    EXPECT_EQ(block.Apply(), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), 17u);

    // Capture refreshes only what was recorded.
    inner->SetRenderState(D3DRS_ALPHAREF, 40);
    // D3DRS_ZFUNC was never recorded, so the block must ignore it. Capture replaces the stored 17
    // with 40; after the states become 3 and LESS, Apply brings back 40 but leaves LESS alone.
    inner->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    EXPECT_EQ(block.Capture(), D3D_OK);
    inner->SetRenderState(D3DRS_ALPHAREF, 3);
    inner->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    EXPECT_EQ(block.Apply(), D3D_OK);
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), 40u);
    EXPECT_EQ(RenderState(D3DRS_ZFUNC), D3DCMP_LESS);
    // Capture refreshes the block in place, so the token stays the same.
    EXPECT_EQ(block.GetD3DToken(), token);
}

TEST_F(StateBlockTest, ReRecordingDeletesTheOldTokenFirst)
{
    StateBlock block(*device);
    RecordAlphaRef(block, *device, 1);
    const DWORD first = block.GetD3DToken();
    device->calls.clear();
    RecordAlphaRef(block, *device, 2);
    // The old token goes before the new recording begins, so a block never holds two tokens, but
    // its former contents are already lost if that recording fails.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"DeleteStateBlock " + std::to_string(first),
                                                       "BeginStateBlock", "SetRenderState 24 2",
                                                       "EndStateBlock"}));
    ASSERT_TRUE(block.IsValid());
    // Zero differs from both recorded values, so reading 2 afterwards can only come from Apply
    // using the second recording.
    inner->SetRenderState(D3DRS_ALPHAREF, 0);
    block.Apply();
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), 2u);
}

TEST_F(StateBlockTest, TokenIsDeletedExactlyOnce)
{
    // Held by pointer so that the block can be destroyed in the middle of the test.
    auto block = std::make_unique<StateBlock>(*device);
    RecordAlphaRef(*block, *device, 5);
    const DWORD token = block->GetD3DToken();
    device->calls.clear();
    block->Delete();
    // The first call also forgets the token, so the second finds nothing to delete and the list
    // holds a single entry.
    block->Delete();
    EXPECT_EQ(device->calls, std::vector<std::string>{"DeleteStateBlock " + std::to_string(token)});
    EXPECT_FALSE(block->IsValid());

    // The device hands the freed token out again; the emptied block leaves it alone.
    StateBlock other(*device);
    RecordAlphaRef(other, *device, 6);
    // The next step proves something only if the token number really was reused, hence an
    // assertion that stops the test otherwise.
    ASSERT_EQ(other.GetD3DToken(), token);
    block.reset();
    // Had the destroyed block deleted its former token again, this block's state would be gone and
    // Apply would fail.
    EXPECT_EQ(other.Apply(), D3D_OK);

    // Destroying a valid block deletes its token on the device.
    DWORD doomedToken = 0;
    {
        StateBlock doomed(*device);
        RecordAlphaRef(doomed, *device, 7);
        doomedToken = doomed.GetD3DToken();
        device->calls.clear();
    }
    EXPECT_EQ(device->calls,
              std::vector<std::string>{"DeleteStateBlock " + std::to_string(doomedToken)});
    // The device itself no longer knows the token, so the deletion was real and not merely listed.
    EXPECT_EQ(inner->ApplyStateBlock(doomedToken), D3DERR_INVALIDCALL);
}

TEST_F(StateBlockTest, FailedBeginThrowsAndLeavesTheBlockEmpty)
{
    StateBlock outer(*device);
    StateBlock second(*device);
    // Gives the second block a valid token, so that the test can show it is lost when the new
    // recording is refused.
    RecordAlphaRef(second, *device, 1);
    device->calls.clear();
    {
        StateBlockCompileSentry recording(outer);
        // The device records one block at a time: a second recording is refused.
        try
        {
            StateBlockCompileSentry refused(second);
            FAIL() << "no exception";
        }
        catch (const D3D8Exception& e)
        {
            EXPECT_EQ(e.GetMessage(), ExpectedFailure("IDirect3DDevice8::BeginStateBlock"));
        }
        // The old token was deleted before BeginStateBlock was tried, so the refusal leaves
        // nothing to fall back on.
        EXPECT_FALSE(second.IsValid());
    }
    EXPECT_TRUE(outer.IsValid());
    // A sentry whose constructor throws is never destroyed, so only the outer one closes a
    // recording, and the refused attempt does not end it early.
    EXPECT_EQ(device->Count("EndStateBlock"), 1u);
}

TEST_F(StateBlockTest, FailedEndThrowsUnlessAnotherExceptionIsLeaving)
{
    StateBlock block(*device);
    // Someone else closes the recording, so the sentry's close fails.
    const auto stealRecording = [&]
    {
        // Ending through the inner device leaves no recording open for the sentry to close. The
        // resulting token belongs to nobody, so it is deleted at once.
        DWORD stolen = 0;
        ASSERT_EQ(inner->EndStateBlock(&stolen), D3D_OK);
        inner->DeleteStateBlock(stolen);
    };
    // The exception comes from the sentry's destructor at the closing brace of the try block, so a
    // flag records that the handler ran.
    bool thrown = false;
    try
    {
        StateBlockCompileSentry sentry(block);
        stealRecording();
    }
    catch (const D3D8Exception& e)
    {
        thrown = true;
        EXPECT_EQ(e.GetMessage(), ExpectedFailure("IDirect3DDevice8::EndStateBlock"));
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(block.IsValid());

    // Starts again from a valid block, so that the final check shows the failed recording emptied
    // it.
    RecordAlphaRef(block, *device, 3);
    // While runtime_error unwinds the scope, a second exception from the sentry's destructor would
    // end the process. The failed close must therefore stay silent and let the first exception
    // through.
    EXPECT_THROW(
        {
            StateBlockCompileSentry sentry(block);
            stealRecording();
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    EXPECT_FALSE(block.IsValid());
}

TEST_F(StateBlockTest, PredefinedBlocks)
{
    inner->SetRenderState(D3DRS_ALPHAREF, 33);
    // A predefined block takes the current values when created, so it holds 33 and restores it
    // over the 0 set next.
    StateBlock all(*device, D3DSBT_ALL);
    ASSERT_TRUE(all.IsValid());
    inner->SetRenderState(D3DRS_ALPHAREF, 0);
    all.Apply();
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), 33u);

    // Compiling again replaces the old block; a refused type only reports.
    const DWORD old = all.GetD3DToken();
    device->calls.clear();
    // 9 is not a D3DSTATEBLOCKTYPE value. The old token is deleted before CreateStateBlock is
    // tried, so a refused type leaves the block empty.
    EXPECT_EQ(all.CompilePredefined(static_cast<D3DSTATEBLOCKTYPE>(9)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"DeleteStateBlock " + std::to_string(old),
                                                       "CreateStateBlock 9"}));
    EXPECT_FALSE(all.IsValid());
    EXPECT_EQ(all.CompilePredefined(D3DSBT_PIXELSTATE), D3D_OK);
    EXPECT_TRUE(all.IsValid());

    try
    {
        // A constructor has no result to return, so the refusal that CompilePredefined reports as
        // a code is thrown here.
        StateBlock refused(*device, static_cast<D3DSTATEBLOCKTYPE>(9));
        FAIL() << "no exception";
    }
    catch (const D3D8Exception& e)
    {
        EXPECT_EQ(e.GetMessage(), ExpectedFailure("IDirect3DDevice8::CreateStateBlock"));
    }
}

} // namespace
