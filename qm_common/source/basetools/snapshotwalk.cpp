/*
 * Provides the per-thread pointer stack, created on first use, that nested walks share.
 */
#include "basetools/snapshotwalk.h"

namespace quillomard::snapshot_walk
{

std::vector<const void*>& Scratch()
{
    thread_local std::vector<const void*> scratch;
    return scratch;
}

} // namespace quillomard::snapshot_walk
