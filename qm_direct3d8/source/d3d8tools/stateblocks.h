// Device state blocks: StateBlock owns one state-block token of a device and
// deletes it exactly once; StateBlockCompileSentry records every device call
// made during its lifetime into a block. The block takes no reference on the
// device, so the device must outlive it. Kernel thread (the device's) only.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace quillomard::d3d8_tools
{

class StateBlockCompileSentry;

class StateBlock
{
public:
    // Holds no block yet; no device call.
    explicit StateBlock(platform::IDirect3DDevice8& device);
    // Compiles a predefined block; throws D3D8Exception when the device refuses.
    StateBlock(platform::IDirect3DDevice8& device, platform::D3DSTATEBLOCKTYPE type);
    virtual ~StateBlock();
    StateBlock(const StateBlock&) = delete;
    StateBlock& operator=(const StateBlock&) = delete;

    // Deletes the held block, then asks the device for a predefined one; the
    // device's result, unexamined.
    long CompilePredefined(platform::D3DSTATEBLOCKTYPE type);
    // Deletes the held block on the device (its result ignored); nothing when
    // none is held.
    void Delete();
    // The device's results; an empty block passes token 0 on.
    long Capture();
    long Apply() const;

    bool IsValid() const { return m_token != 0; }
    platform::IDirect3DDevice8* GetD3DDevice() const { return m_device; }
    platform::DWORD GetD3DToken() const { return m_token; }

private:
    friend class StateBlockCompileSentry;

    platform::IDirect3DDevice8* m_device;
    platform::DWORD m_token = 0;
};

// Deletes the block's old recording and opens a new one; the destructor closes
// it into the block. Both throw D3D8Exception when the device refuses, except
// that a failed close while another exception unwinds the scope is not thrown:
// the block is left empty instead.
class StateBlockCompileSentry
{
public:
    explicit StateBlockCompileSentry(StateBlock& block);
    ~StateBlockCompileSentry() noexcept(false);
    StateBlockCompileSentry(const StateBlockCompileSentry&) = delete;
    StateBlockCompileSentry& operator=(const StateBlockCompileSentry&) = delete;

private:
    StateBlock& m_block;
    int m_uncaughtAtStart;
};

} // namespace quillomard::d3d8_tools
