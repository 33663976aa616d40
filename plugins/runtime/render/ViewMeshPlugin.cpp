/*
 * Shared plugin plumbing: the constructor fixes one input, addViewParam registers "View" with a
 * callback that refills its options, and the GL entry points hand the renderer's setUpGL, release
 * and followViewport this plugin's initRenderer and rebuild.
 */
#include "render/ViewMeshPlugin.h"

namespace vantor
{
ViewMeshPlugin::ViewMeshPlugin()
{
    SetMinInputs (1);
    SetMaxInputs (1);
}

void ViewMeshPlugin::addViewParam()
{
    view = ffglqs::ParamOption::Create ("View", makeOptionList (OptionSource::views), 0);
    AddParam (view);
    // The index is looked up once, right after AddParam, and captured, so the callback always
    // addresses "View" by that position; value_or (0) falls back to the first parameter.
    const auto index = GetParamIndex (*view).value_or (0);
    onViewOptions = [this, index] (std::vector<std::string> names, std::vector<float> values,
                                   std::vector<ffglqs::ParamOption::Option> options, float current)
    {
        applyOptionList (*this, index, std::move (names), std::move (values), std::move (options), current);
    };
}

Selection ViewMeshPlugin::selectedView() const
{
    return selectionAt (OptionSource::views, view != nullptr ? view->GetValue() : 0.0f);
}

FFResult ViewMeshPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    return setUpGL (viewport, currentViewport, [this] (const FFGLViewportStruct&) { return initRenderer(); });
}

FFResult ViewMeshPlugin::DeInitGL()
{
    VantorRenderer::release();
    return FF_SUCCESS;
}

FFResult ViewMeshPlugin::Resize (const FFGLViewportStruct* viewport)
{
    return followViewport (viewport, currentViewport, [this] { rebuild(); });
}
} // namespace vantor
