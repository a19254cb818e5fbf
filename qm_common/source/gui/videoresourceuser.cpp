/*
 * Supplies hooks that do nothing, so a user overrides only those for resources it caches, and
 * forwards recache requests to the manager.
 */
#include "gui/videoresourceuser.h"

#include "gui/manager.h"

#include <atomic>

namespace quillomard::gui
{

namespace
{

std::atomic<std::uint64_t> g_lastLifeSerial{0};

} // namespace

// Serials start at 1. Relaxed ordering is enough, since only the uniqueness of the number matters.
VideoResourceUser::VideoResourceUser()
    : m_lifeSerial(g_lastLifeSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

VideoResourceUser::~VideoResourceUser() = default;

void VideoResourceUser::OnVideoRendererChanged(VideoRenderer*) {}

void VideoResourceUser::OnTileTextureListChanged(Manager&) {}

void VideoResourceUser::OnFontListChanged(Manager&) {}

// True because a user without tile textures has no unresolved name and must not fail the
// synchronisation.
bool VideoResourceUser::CacheTileTextureHandles(Manager&)
{
    return true;
}

void VideoResourceUser::PostCacheTileTextureHandles() {}

bool VideoResourceUser::CacheFontHandles(Manager&)
{
    return true;
}

void VideoResourceUser::PostCacheFontHandles() {}

void VideoResourceUser::RequestTileTextureRecache()
{
    Manager::Instance().RequestTileTextureRecache(*this);
}

void VideoResourceUser::RequestFontRecache()
{
    Manager::Instance().RequestFontRecache(*this);
}

} // namespace quillomard::gui
