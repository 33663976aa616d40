#pragma once

#include "exchange/VantorData.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/Plugin.h"
#include "render/VantorRenderer.h"

namespace vantor
{
/** What the plugins that draw the renderer's mesh of one view's slices share: the "View"
    parameter kept current with the views, the renderer's GL objects made in InitGL and freed in
    DeInitGL, and the rebuild that follows the host's viewport in Resize. A plugin adds its own
    parameters, its program (initRenderer), its rebuild and its frame. */
class ViewMeshPlugin : public VantorData, public VantorRenderer, public ffglqs::Plugin
{
public:
    /** Makes the renderer's objects and program (initRenderer); on failure frees what was made
        (DeInitGL) and fails. */
    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    /** Frees the renderer's GL objects. */
    FFResult DeInitGL() override;
    /** Stores the viewport and rebuilds with the renderer's buffers bound. */
    FFResult Resize (const FFGLViewportStruct* viewport) override;

protected:
    /** An effect with one input. */
    ViewMeshPlugin();

    /** The renderer's objects with the plugin's program; false on failure. */
    virtual bool initRenderer() = 0;

    /** Adds "View" at the next index: one option per view of the shared list, replaced whenever
        the views change. */
    void addViewParam();
    /** The view chosen in "View". */
    Selection selectedView() const;

    std::shared_ptr<ffglqs::ParamOption> view;
};
} // namespace vantor
