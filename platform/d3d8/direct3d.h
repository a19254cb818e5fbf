// The API object of the software device: one adapter (the desktop), its
// modes, format checks and capabilities, and device creation.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace quillomard::platform::d3d8
{

// What the device can do, for either device type it offers.
void DescribeCaps(D3DDEVTYPE type, D3DCAPS8& caps);

// The desktop's mode: its size, refresh rate and format (X8R8G8B8 at 32 bits
// per pixel, R5G6B5 at 16). Headless or unreadable: 1024 x 768 at 60 Hz.
D3DDISPLAYMODE CurrentDisplayMode();

class Direct3D final : public IDirect3D8
{
public:
    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    unsigned int GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(unsigned int adapter, DWORD flags,
                                 D3DADAPTER_IDENTIFIER8* identifier) override;
    unsigned int GetAdapterModeCount(unsigned int adapter) override;
    HRESULT EnumAdapterModes(unsigned int adapter, unsigned int mode,
                             D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(unsigned int adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, bool windowed) override;
    HRESULT CheckDeviceFormat(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                              DWORD usage, D3DRESOURCETYPE resourceType, D3DFORMAT format) override;
    HRESULT CheckDepthStencilMatch(unsigned int adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(unsigned int adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(unsigned int adapter, D3DDEVTYPE type, HWND focusWindow,
                         DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice8** device) override;

private:
    std::uint32_t references = 1;
};

} // namespace quillomard::platform::d3d8
