// Drawing resources and resource users for the GUI manager's tests. Each
// writes "name:event" to a shared log for what the manager asks of it (its
// renderer resource, the re-cache passes, window sizes, drawing, its
// deletion), and the users answer the caching passes as the test sets them.
// The log outlives the manager: it deletes the resources left over.
#pragma once

#include "basetools/exception.h"
#include "dataobjects/sampleformat.h"
#include "gui/baseshader.h"
#include "gui/cursor.h"
#include "gui/font.h"
#include "gui/tiletexture.h"

#include "support/recordingcomponent.h"

#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

using GUILog = std::vector<std::string>;

// What a resource user logs of the manager's passes over resource users,
// through Record; the caching passes answer tilesFound and fontsFound.
template <typename User>
class RecordingUserHooks : public User
{
public:
    using User::User;

    bool tilesFound = true;
    bool fontsFound = true;

protected:
    virtual void Record(const std::string& event) = 0;

    void OnVideoRendererChanged(VideoRenderer* renderer) override
    {
        Record(renderer != nullptr ? "renderer" : "no renderer");
    }
    void OnTileTextureListChanged(gui::Manager&) override { Record("tile list"); }
    void OnFontListChanged(gui::Manager&) override { Record("font list"); }
    bool CacheTileTextureHandles(gui::Manager&) override
    {
        Record("cache tiles");
        return tilesFound;
    }
    void PostCacheTileTextureHandles() override { Record("post tiles"); }
    bool CacheFontHandles(gui::Manager&) override
    {
        Record("cache fonts");
        return fontsFound;
    }
    void PostCacheFontHandles() override { Record("post fonts"); }
};

// Writes renderer resource events of a named resource.
class ResourceNotes
{
public:
    ResourceNotes(std::string name_, GUILog& log_) : name(std::move(name_)), log(&log_) {}

    std::string name;
    GUILog* log;
    // Creating the renderer resource throws GUIException.
    bool failCreate = false;

protected:
    void Note(const std::string& event) const { log->push_back(name + ":" + event); }
    void Create() const
    {
        Note("create");
        if (failCreate)
            QM_THROW(GUIException, "No resource for " + name);
    }
};

class RecordingTileTexture : public gui::TileTexture, public ResourceNotes
{
public:
    RecordingTileTexture(const std::string& name_, GUILog& log_)
        : TileTexture(e_sf_A8R8G8B8, false, 16, 16, 1, 1), ResourceNotes(name_, log_)
    {
    }
    ~RecordingTileTexture() override { Note("delete"); }

    void CreateVideoRendererResource(VideoRenderer&) override { Create(); }
    void ReleaseVideoRendererResource() override { Note("release"); }
};

class RecordingFont : public gui::Font, public ResourceNotes
{
public:
    RecordingFont(const std::string& name_, GUILog& log_) : ResourceNotes(name_, log_) {}
    ~RecordingFont() override { Note("delete"); }

    void CreateVideoRendererResource(VideoRenderer&) override { Create(); }
    void ReleaseVideoRendererResource() override { Note("release"); }
    void DrawText(gui::Renderer&, unsigned int, const char*,
                  const gui::DrawTextParams&) const override
    {
    }
    float CalcGlyphWidth(const gui::TextMetrics&, char) const override { return 0.0f; }
    float CalcTextWidth(const gui::TextMetrics&, unsigned int, const char*) const override
    {
        return 0.0f;
    }
    void CalcTextWidths(std::vector<float>&, const gui::TextMetrics&, unsigned int,
                        const char*) const override
    {
    }
    void CalcMaxVisibleText(unsigned int& count, float& width, float, const gui::TextMetrics&,
                            unsigned int, const char*) const override
    {
        count = 0;
        width = 0.0f;
    }
};

class RecordingShader : public RecordingUserHooks<gui::BaseShader>, public ResourceNotes
{
public:
    // Registered under shaderName; logged under name_.
    RecordingShader(const std::string& name_, GUILog& log_, const std::string& shaderName)
        : RecordingUserHooks(shaderName), ResourceNotes(name_, log_)
    {
    }
    RecordingShader(const std::string& name_, GUILog& log_) : RecordingShader(name_, log_, name_) {}
    ~RecordingShader() override { Note("delete"); }

    void OnTimeDelta(double) override { Note("time"); }
    void Shade(const gui::Component&, gui::Renderer&) const override { Note("shade"); }

protected:
    void Record(const std::string& event) override { Note(event); }
};

class RecordingCursor : public RecordingUserHooks<gui::Cursor>, public ResourceNotes
{
public:
    // Registered under cursorName, with hot spot (0, 0) and size 16 x 16;
    // logged under name_.
    RecordingCursor(const std::string& name_, GUILog& log_, const std::string& cursorName)
        : RecordingUserHooks(cursorName, vec2::ZERO, vec2(16.0f, 16.0f), color4b::WHITE),
          ResourceNotes(name_, log_)
    {
    }
    ~RecordingCursor() override { Note("delete"); }

    void DrawSelf(gui::Renderer&) override { Note("draw"); }
    void OnTimeDelta(double) override { Note("time"); }

protected:
    void Record(const std::string& event) override { Note(event); }
    void UpdateColorCache() override { Note("colour cache"); }
    void UpdateGeometryCache() override { Note("geometry cache"); }
};

// A recording component that also logs what the manager asks of it as a
// resource user: the passes, its shader and cursors, window sizes, drawing.
class ResourceComponent : public RecordingUserHooks<RecordingComponent>
{
public:
    ResourceComponent(const std::string& name_, GUILog& log_, gui::Component* parent = nullptr)
        : RecordingUserHooks(name_, log_, parent)
    {
    }

    bool shaderFound = true;
    bool cursorsFound = true;

protected:
    void Record(const std::string& event) override { Write(event); }
    void Note(const std::string& event) { Write(event); }

    void OnShaderListChanged(gui::Manager&) override { Note("shader list"); }
    bool CacheShaderHandles(gui::Manager& manager) override
    {
        Note("cache shader");
        return Component::CacheShaderHandles(manager) && shaderFound;
    }
    void PostCacheShaderHandles() override { Note("post shader"); }
    void OnCursorListChanged(gui::Manager&) override { Note("cursor list"); }
    bool CacheCursorHandles(gui::Manager& manager) override
    {
        Note("cache cursors");
        return Component::CacheCursorHandles(manager) && cursorsFound;
    }
    void PostCacheCursorHandles() override { Note("post cursors"); }
    void OnWindowResize(unsigned int width, unsigned int height) override
    {
        Note("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void DrawSelf(gui::Renderer& renderer) override
    {
        Note("draw");
        Component::DrawSelf(renderer);
    }
};

} // namespace quillomard::testing_support
