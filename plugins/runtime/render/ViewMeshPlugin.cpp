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
    const auto index = GetParamIndex (*view).value_or (0);
    onViewOptions = [this, index] (std::vector<std::string> names, std::vector<float> values,
                                   std::vector<ffglqs::ParamOption::Option> options, float current)
    {
        applyOptionList (*this, index, std::move (names), std::move (values), std::move (options), current);
    };
}

int ViewMeshPlugin::selectedView() const
{
    return view != nullptr ? static_cast<int> (view->GetValue()) : 0;
}

FFResult ViewMeshPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr || ! initRenderer())
    {
        DeInitGL();
        return FF_FAIL;
    }
    currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult ViewMeshPlugin::DeInitGL()
{
    VantorRenderer::release();
    return FF_SUCCESS;
}

FFResult ViewMeshPlugin::Resize (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;
    currentViewport = *viewport;
    const MeshBinding binding (*this);
    rebuild();
    return FF_SUCCESS;
}
} // namespace vantor
