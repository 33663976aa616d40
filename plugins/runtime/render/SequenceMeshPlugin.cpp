/*
 * Holds what the effect and mixer builds share. The constructor picks the inputs and parameters by
 * form, and InitGL and Resize make or follow the renderer's GL objects through its build helpers.
 * A frame's draw goes through drawLitSlices, which sets the blending, draws the mesh (and for the
 * mixer, the mask and blend) and resets the blend state.
 */
#include "render/SequenceMeshPlugin.h"

#include "render/FrameInputs.h"

namespace vantor
{
SequenceMeshPlugin::SequenceMeshPlugin (Form buildForm)
    : form (buildForm)
{
    // Only the library-wide views watcher is stopped; this plugin reads no views.
    watcherOf (ExchangeFile::views).stop();

    // Minimum and maximum are equal, so the host passes exactly one input to the effect, and
    // destination and source to the mixer.
    const unsigned int inputs = form == Form::mixer ? 2 : 1;
    SetMinInputs (inputs);
    SetMaxInputs (inputs);

    if (form == Form::mixer)
    {
        opacity = ffglqs::Param::Create ("Opacity", 0.5f);
        AddParam (opacity);
    }
    else
    {
        scaling = ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0.0f }, { "Fill", 1.0f }, { "Stretch", 2.0f } }, 1);
        AddParam (scaling);
    }
    // Sequence is added second, after Opacity or Scaling, which is why sequenceParam is 1 and
    // offerSequencesTo follows that index.
    sequence = ffglqs::ParamOption::Create ("Sequence", makeOptionList (OptionSource::sequences), 0);
    AddParam (sequence);
    offerSequencesTo (*this, sequenceParam);
}

FFResult SequenceMeshPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    // On failure setUpGL releases whatever was made and leaves currentViewport as it was.
    return setUpGL (viewport, currentViewport, [this] (const FFGLViewportStruct& size) { return initBuild (form, size); });
}

FFResult SequenceMeshPlugin::DeInitGL()
{
    VantorRenderer::release();
    return FF_SUCCESS;
}

FFResult SequenceMeshPlugin::Resize (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;

    // A size the mask cannot follow leaves the instance as it was: old viewport, mesh and mask.
    if (! resizeBuild (form, *viewport))
        return FF_FAIL;

    // The viewport is stored before the rebuild because uploadMeshOf reads its size. The binding
    // stays held for the whole rebuild so the uploads reach this renderer's buffers.
    currentViewport = *viewport;
    const MeshBinding binding (*this);
    rebuild();
    return FF_SUCCESS;
}

Selection SequenceMeshPlugin::selectedSequence() const
{
    return selectionAt (OptionSource::sequences, sequence->GetValue());
}

float SequenceMeshPlugin::scalingValue() const
{
    return scaling != nullptr ? scaling->GetValue() : 0.0f;
}

int SequenceMeshPlugin::scalingClass() const
{
    // The mixer always uses class 3, so contentTransform is the identity and each slice shows the
    // input beneath it.
    return form == Form::mixer ? 3 : scalingClassOf (scalingValue());
}

void SequenceMeshPlugin::uploadMeshOf (const juce::Array<SliceRecord>& slices, size_t opacityCount)
{
    constexpr size_t floatsPerVertex = 4;
    buildMesh (slices, scalingClass(), static_cast<int> (currentViewport.width), static_cast<int> (currentViewport.height), vertices, indices);
    // A mesh that matches the opacities holds four floats per opacity, for example 40 floats for
    // 10 opacities. When it does not match, the emptied lists make upload set drawCount to 0.
    if (vertices.size() != opacityCount * floatsPerVertex)
    {
        jassertfalse;
        vertices.clear();
        indices.clear();
    }
    // Attributes 0 and 1 are the position and content pairs at a stride of four floats. The
    // opacities come from their own buffer at attribute 2.
    upload (vertices, { 2, 2 }, indices);
}

bool SequenceMeshPlugin::inputsPresent (const ProcessOpenGLStruct* inputs) const
{
    return hasInputs (inputs, form == Form::mixer ? 2 : 1);
}

void SequenceMeshPlugin::drawLitSlices (const std::vector<float>& opacities, const ProcessOpenGLStruct& inputs,
                                        std::optional<MeshBinding>& binding)
{
    glEnable (GL_BLEND);
    // The shaders output colour already multiplied by opacity, which is what (ONE,
    // ONE_MINUS_SRC_ALPHA) expects.
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (form == Form::mixer)
    {
        // The mask is drawn into its own framebuffer first. The mesh binding is then released,
        // because the blend pass draws the screen quad rather than the mesh.
        drawMask (opacities, *inputs.inputTextures[0]);
        binding.reset();
        drawBlend (*inputs.inputTextures[0], *inputs.inputTextures[1], opacity->GetValue());
    }
    else
    {
        draw (opacities, *inputs.inputTextures[0]);
        binding.reset();
    }
    glDisable (GL_BLEND);
    // (ONE, ZERO) is the default state, so drawing after this frame is not blended.
    glBlendFunc (GL_ONE, GL_ZERO);
}
} // namespace vantor
