#pragma once

#include "exchange/VantorData.h"
#include "ffglex/FFGLScreenQuad.h"
#include "ffglex/FFGLShader.h"
#include "ffglqs/Param.h"
#include "ffglqs/ParamBool.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/ParamRange.h"
#include "ffglqs/Plugin.h"
#include "render/VantorRenderer.h"

#include <cstdint>
#include <vector>

#ifndef VANTOR_KELSIN_SOURCE_BUILD
 #define VANTOR_KELSIN_SOURCE_BUILD 1
#endif

namespace vantor
{
/** Draws the outlines of the slices of one view as strips along the inside of each outline:
    a solid band of "Color" (feathered towards the inside by "Feather"), or, with "Animate", dashes
    that travel around the outlines ("Count" of them, each "Length" long, moved by "Phase", shifted
    by "Fan" with the distance from the middle and by "Randomise" per slice). Slices left of the
    middle run mirrored; "Odd/Even" reverses every other mirror pair of the view's layout and
    "Flip Direction" reverses all.

    Two libraries build it: FxKelsin, a source with a thumbnail, and FxKelsinEffect, an effect
    whose "Show Original" draws the incoming frame underneath the outlines. The strip mesh is
    rebuilt only when the view, the data or "Width" change; a frame sets uniforms and draws once. */
class KelsinPlugin : public VantorData, public ffglqs::Plugin
{
public:
    static constexpr bool isSource = VANTOR_KELSIN_SOURCE_BUILD != 0;

    enum ParamIndex : unsigned int
    {
        viewParam,
        widthParam,
        colorParam,
        satParam,
        brtParam,
        alphaParam,
        featherParam,
        animateParam,
        phaseParam,
        fanParam,
        randomiseParam,
        lengthParam,
        countParam,
        oddEvenParam,
        flipParam,
        showOriginalParam
    };

    KelsinPlugin();
    ~KelsinPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult Resize (const FFGLViewportStruct* viewport) override;
    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;

    /** Builds and uploads the strip mesh of the selected view into the bound buffers. */
    void rebuild() override;

private:
    bool drawOriginal (const ProcessOpenGLStruct* inputs);
    void updateVisibility();
    /** The uniforms of the band or the dashes (each program takes the ones it has). */
    void setOutlineUniforms (ffglex::FFGLShader& program);

    std::shared_ptr<ffglqs::ParamOption> view;
    std::shared_ptr<ffglqs::ParamRange> width, count;
    std::shared_ptr<ffglqs::Param> color, sat, brt, alpha, feather, phase, fan, randomise, length;
    std::shared_ptr<ffglqs::ParamBool> animate, oddEven, flipDirection, showOriginal;

    std::uint32_t randomSeed = 0;
    float lastWidth = 0.0f;
    /** Holds the strip mesh's vertex array and buffers; the strips are drawn with outlineProgram. */
    VantorRenderer strips;
    /** The animated dashes (outlineProgram) and the solid band (bandProgram) over the strips. */
    ffglex::FFGLShader outlineProgram, bandProgram, copyProgram;
    ffglex::FFGLScreenQuad screenQuad;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
};
} // namespace vantor
