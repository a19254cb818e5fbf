// Whether the program allocates through a sanitizer's allocator: it never
// calls the new-handler, and it reserves more address space than a lowered
// limit (`ulimit -v`) leaves, so tests of allocations that fail skip then.
// The tools and the kernel a test runs are of the test's own build.
#pragma once

namespace quillomard::testing_support
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedAllocator = true;
#else
inline constexpr bool kSanitizedAllocator = false;
#endif

} // namespace quillomard::testing_support
