#pragma once

#include "exchange/VantorData.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/Plugin.h"
#include "render/VantorRenderer.h"

#include <optional>

namespace vantor
{
/** What the plugins that light the renderer's mesh of one sequence's slices, in an effect and a
    mixer build, share: the build's inputs and first parameter (the mixer's "Opacity", the
    effect's "Scaling" of each slice's content), the "Sequence" parameter kept current with the
    sequences, the renderer's GL objects (and the mixer's mask) made in InitGL and freed in
    DeInitGL, the rebuild that follows the host's viewport in Resize, and the draw of the lit
    slices: the effect cuts them out of its input, the mixer draws them as a mask and blends its
    source into its destination through it. They use no views, so the views watcher is stopped. */
class SequenceMeshPlugin : public VantorData, public VantorRenderer, public ffglqs::Plugin
{
public:
    static constexpr unsigned int sequenceParam = 1;

    /** Makes the renderer's objects (and the mixer's mask); on failure frees what was made
        (DeInitGL) and fails. */
    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    /** Stores the viewport, makes the mixer's mask follow it and rebuilds with the renderer's
        buffers bound. When the mask cannot follow (an empty size, or GL refuses) it fails and
        the instance keeps drawing as before. */
    FFResult Resize (const FFGLViewportStruct* viewport) override;

protected:
    /** Adds the build's parameter 0 and "Sequence" (parameter 1). */
    explicit SequenceMeshPlugin (Form form);

    /** The sequence "Sequence" picks. */
    Selection selectedSequence() const;
    /** The "Scaling" value the change test is given: 0 in the mixer, which has none. */
    float scalingValue() const;
    /** The scaling class of the mesh: 3 (the input under the slice) in the mixer. */
    int scalingClass() const;
    /** Builds and uploads the mesh of the slices with the build's scaling class; the caller
        binds the renderer's mesh. Every vertex needs its opacity: a mesh that disagrees with the
        number of opacities the plugin will give (the slices' point counts) would make the draw
        read past the opacity buffer, so it is left empty instead. */
    void uploadMeshOf (const juce::Array<SliceRecord>& slices, size_t opacityCount);
    /** Whether the host handed over the build's inputs. */
    bool inputsPresent (const ProcessOpenGLStruct* inputs) const;
    /** Draws the mesh lit by the opacities with the blending the plugins set; `binding` holds
        the renderer's mesh bound and is released before the mixer's blend pass. */
    void drawLitSlices (const std::vector<float>& opacities, const ProcessOpenGLStruct& inputs, std::optional<MeshBinding>& binding);

    const Form form;
    std::shared_ptr<ffglqs::Param> opacity;
    std::shared_ptr<ffglqs::ParamOption> scaling;
    std::shared_ptr<ffglqs::ParamOption> sequence;
};
} // namespace vantor
