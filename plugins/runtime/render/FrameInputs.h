#pragma once

#include "FFGL.h"

namespace vantor
{
/** Whether the host handed over at least `needed` input textures, none of them missing: a frame
    without them fails rather than drawing from an absent texture. */
inline bool hasInputs (const ProcessOpenGLStruct* inputs, unsigned int needed)
{
    if (inputs == nullptr || inputs->numInputTextures < needed || (needed > 0 && inputs->inputTextures == nullptr))
        return false;
    for (unsigned int i = 0; i < needed; ++i)
        if (inputs->inputTextures[i] == nullptr)
            return false;
    return true;
}
} // namespace vantor
