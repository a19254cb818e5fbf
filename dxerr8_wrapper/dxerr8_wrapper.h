// The error-text extension: lends the error-text table's description function
// (platform/dxerr8, linked into this file) to the common library through
// LibWrapperDXErr8, so the common library describes result codes without
// carrying the table. Kernel thread, at start-up.
#pragma once

#include "framework/libwrapperdxerr8.h"

namespace quillomard
{

class dxerr8_wrapper : public LibWrapperDXErr8
{
public:
    dxerr8_wrapper() = default;

    // Lends the error-text function; calling it again lends the same one.
    void Initialize() override;
};

} // namespace quillomard
