/*
 * Holds a Direct3D 8 state block as a token, with 0 standing for none. The token comes either from
 * CreateStateBlock or from a BeginStateBlock/EndStateBlock recording, and both routes delete the
 * previous block first, so a StateBlock holds at most one.
 */
#include "d3d8tools/stateblocks.h"

#include "d3d8tools/errorhandling.h"

#include <exception>

namespace quillomard::d3d8_tools
{

StateBlock::StateBlock(platform::IDirect3DDevice8& device) : m_device(&device) {}

StateBlock::StateBlock(platform::IDirect3DDevice8& device, platform::D3DSTATEBLOCKTYPE type)
    : m_device(&device)
{
    D3DErrorCheckE(CompilePredefined(type), "IDirect3DDevice8::CreateStateBlock", "");
}

StateBlock::~StateBlock()
{
    Delete();
}

long StateBlock::CompilePredefined(platform::D3DSTATEBLOCKTYPE type)
{
    Delete();
    return m_device->CreateStateBlock(type, &m_token);
}

void StateBlock::Delete()
{
    if (m_token == 0)
        return;
    m_device->DeleteStateBlock(m_token);
    // Clearing the token makes a repeated call harmless, such as the destructor's after an
    // explicit Delete.
    m_token = 0;
}

long StateBlock::Capture()
{
    return m_device->CaptureStateBlock(m_token);
}

long StateBlock::Apply() const
{
    return m_device->ApplyStateBlock(m_token);
}

StateBlockCompileSentry::StateBlockCompileSentry(StateBlock& block)
    : m_block(block), m_uncaughtAtStart(std::uncaught_exceptions())
{
    m_block.Delete();
    D3DErrorCheckE(m_block.m_device->BeginStateBlock(), "IDirect3DDevice8::BeginStateBlock", "");
}

StateBlockCompileSentry::~StateBlockCompileSentry() noexcept(false)
{
    // Written straight into the block's token, which the constructor's Delete left at 0, so no
    // earlier block is overwritten.
    const long result = m_block.m_device->EndStateBlock(&m_block.m_token);
    if (result == 0)
        return;
    m_block.m_token = 0;
    // Throwing while the recording scope is being left by an exception would
    // end the program; that exception already tells the caller what failed.
    if (std::uncaught_exceptions() > m_uncaughtAtStart)
        return;
    D3DErrorCheckE(result, "IDirect3DDevice8::EndStateBlock", "");
}

} // namespace quillomard::d3d8_tools
