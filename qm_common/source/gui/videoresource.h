// The interface of every GUI object that owns a resource of the video
// renderer (textures, fonts): the GUI manager asks it to create the resource
// when video resources exist and to release it around device resets.
#pragma once

#include "basetools/constructs.h"

namespace quillomard
{
class VideoRenderer;
} // namespace quillomard

namespace quillomard::gui
{

class VideoResource : public NoCopy
{
public:
    virtual ~VideoResource();

    virtual void CreateVideoRendererResource(VideoRenderer& renderer) = 0;
    virtual void ReleaseVideoRendererResource() = 0;
};

} // namespace quillomard::gui
