#pragma once

#include "ffglqs/Mixer.h"
#include "ffglqs/ParamBool.h"

namespace vantor
{
/** FxVelt: multiplies the destination by the source (or by the source's inverse) and crossfades
    from the destination through that product to the source with "Opacity". A plain quick-start
    mixer with one fragment shader. */
class VeltPlugin : public ffglqs::Mixer
{
public:
    VeltPlugin();

    static FFResult createInstance (CFFGLPlugin** instance);
};
} // namespace vantor
