// The error-text library of the DirectX role: a name and a one-sentence
// description for every result code the platform's component layers return
// (the software device, the DirectInput layer and the common component
// results they share). Codes that several layers share under different names
// have one entry whose text covers each meaning.
//
// Only the error-text plug-in links this table (it is kept out of the common
// library, which reaches the texts through LibWrapperDXErr8). The texts are
// static: every call returns the same address for a code. Any thread.
#pragma once

#include "platform/com.h"

namespace quillomard::platform
{

// "D3DERR_INVALIDCALL"; "Unknown" for a code no layer returns.
const char* DXGetErrorString8A(HRESULT result);
// What the code means; "Unknown result code." for a code no layer returns.
const char* DXGetErrorDescription8A(HRESULT result);

} // namespace quillomard::platform
