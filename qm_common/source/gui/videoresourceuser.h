// The interface through which the GUI manager keeps the cached drawing
// resources of components, shaders and cursors up to date: hooks it calls
// during its synchronisation, and two requests with which an object asks for
// a refresh of its own caches at the next synchronisation.
#pragma once

#include <cstdint>

namespace quillomard
{
class VideoRenderer;
} // namespace quillomard

namespace quillomard::gui
{

class Manager;

class VideoResourceUser
{
public:
    virtual ~VideoResourceUser();

    // Unique among all users made during the process, so that two users that
    // live at the same address one after the other are told apart (walks over
    // lists of them rely on it).
    std::uint64_t GetLifeSerial() const { return m_lifeSerial; }

protected:
    friend class Manager;

    VideoResourceUser();
    // Copying copies nothing and registers nothing; a copy is a user of its own.
    VideoResourceUser(const VideoResourceUser&) : VideoResourceUser() {}
    VideoResourceUser& operator=(const VideoResourceUser&) { return *this; }

    // With the new renderer; null after a disconnect.
    virtual void OnVideoRendererChanged(VideoRenderer* renderer);
    virtual void OnTileTextureListChanged(Manager& manager);
    virtual void OnFontListChanged(Manager& manager);
    // False when a name could not be resolved: the manager's synchronisation
    // then fails with its missing-resource exception.
    virtual bool CacheTileTextureHandles(Manager& manager);
    virtual void PostCacheTileTextureHandles();
    virtual bool CacheFontHandles(Manager& manager);
    virtual void PostCacheFontHandles();

    void RequestTileTextureRecache();
    void RequestFontRecache();

private:
    std::uint64_t m_lifeSerial;
};

} // namespace quillomard::gui
