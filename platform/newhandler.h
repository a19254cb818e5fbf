// The size of the allocation that failed, for the installed new-handler.
//
// A new-handler here takes no arguments, so the library replaces the global
// allocation functions: they retry malloc, and before each call of the
// installed handler they record the requested size, which the handler reads
// back. Without a handler the throwing forms throw std::bad_alloc; the
// nothrow forms return null whatever the handler throws. (A sanitizer that
// brings its own allocation functions takes precedence over these, and then
// no handler is called at all.)
#pragma once

#include <cstddef>

namespace quillomard::platform
{

// The size in bytes of the request whose failure this thread is handling;
// 0 before the first failure.
std::size_t FailedAllocationSize();

} // namespace quillomard::platform
