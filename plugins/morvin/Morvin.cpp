/*
 * Runs the delayed-step effect. Parameters are made at construction. The mesh and each slice's
 * index range are rebuilt on resize or when the sequence or scaling changes, which marks the step
 * draws stale. Each frame, Render works out a history length and lets the history follow it. It
 * rebuilds the step draws when the steps or ranges changed, draws every step additively from the
 * input or a history frame, and only then copies the input into the front history frame.
 */
#include "Morvin.h"

#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLTextureCoordinates.h"
#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"

#include <cmath>

namespace vantor
{
namespace
{
ffglqs::PluginInstance registration (Morvin::createInstance, { "KQ34", "Morvin", FF_EFFECT, 2, 1, 1, 0, "", "" });

const char* const copyShader = "void main() { fragColor = texture (inputTexture, i_uv); }\n";

constexpr double secondsPerMinute = 60.0;
} // namespace

Morvin::Morvin()
{
    SetFragmentShader (copyShader);
    watcherOf (ExchangeFile::views).stop();

    scaling = ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0.0f }, { "Fill", 1.0f } }, 1);
    AddParam (scaling);
    sequence = ffglqs::ParamOption::Create ("Sequence", makeOptionList (OptionSource::sequences), 0);
    AddParam (sequence);
    delay = ffglqs::Param::Create ("Delay", 1.0f);
    AddParam (delay);
    unit = ffglqs::ParamOption::Create ("Set Delay In", { { "Frames", 0.0f }, { "Seconds", 1.0f }, { "Beats", 2.0f } }, 0);
    AddParam (unit);
    // The slider's top is the history's own limit, so it cannot ask for more frames than follow
    // keeps.
    maxFrames = ffglqs::ParamRange::Create ("Max Frames", 120.0f, { 0.0f, static_cast<float> (FrameHistory::maxFrames) });
    AddParam (maxFrames);
    maxSeconds = ffglqs::ParamRange::Create ("Max Seconds", 2.0f, { 0.0f, 10.0f });
    AddParam (maxSeconds);
    maxBeats = ffglqs::ParamRange::Create ("Max Beats", 4.0f, { 0.0f, 16.0f });
    AddParam (maxBeats);
    SetParamVisibility (maxSecondsParam, false, false);
    SetParamVisibility (maxBeatsParam, false, false);

    offerSequencesTo (*this, sequenceParam);
}

Morvin::~Morvin() = default;

FFResult Morvin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<Morvin> (instance);
}

FFResult Morvin::Init()
{
    return initMesh() ? FF_SUCCESS : FF_FAIL;
}

void Morvin::Clean()
{
    VantorRenderer::release();
    history.release();
}

FFResult Morvin::Resize (const FFGLViewportStruct* viewport)
{
    return followViewport (viewport, currentViewport, [this] { rebuild(); });
}

Selection Morvin::selectedSequence() const
{
    return selectionAt (OptionSource::sequences, sequence->GetValue());
}

void Morvin::rebuild()
{
    const auto slices = getSequenceSlices (selectedSequence());
    std::vector<float> flat;
    // A Scaling value above 0.5 (Fill) builds with scaling class 1 and Mask with class 3; flat
    // receives four floats per vertex, two of position and two of content.
    buildMesh (slices, scaling->GetValue() > 0.5f ? 1 : 3, static_cast<int> (currentViewport.width),
               static_cast<int> (currentViewport.height), flat, indices);

    // Positions gain z 0 and w 1 for the effect's vertex shader.
    vertices.clear();
    // Each vertex grows from four floats to six: 10 vertices give 40 floats in flat and 60 here.
    vertices.reserve (flat.size() / 4 * 6);
    for (size_t i = 0; i + 3 < flat.size(); i += 4)
        vertices.insert (vertices.end(), { flat[i], flat[i + 1], 0.0f, 1.0f, flat[i + 2], flat[i + 3] });

    // Each slice's triangles follow each other in the index buffer and use only its own vertices.
    rangeOfSlice.clear();
    std::uint32_t firstVertex = 0;
    size_t index = 0;
    for (const auto& slice : slices)
    {
        // A negative point count counts as no vertices and leaves the slice with an empty run.
        const auto endVertex = firstVertex + static_cast<std::uint32_t> (std::max (0, slice.pointCount));
        StepDraws::Run range { static_cast<std::uint32_t> (index), 0 };
        // The scan picks up where the previous slice stopped: slices of 4 and 3 points end at
        // vertices 4 and 7, so the first takes the leading indices below 4 and the second the
        // following ones below 7.
        while (index < indices.size() && indices[index] < endVertex)
            ++index;
        range.count = static_cast<std::uint32_t> (index) - range.first;
        rangeOfSlice[slice.uid] = range;
        firstVertex = endVertex;
    }
    upload (vertices, { 4, 2 }, indices);
    // The step runs were built from the old ranges, so Render has to rebuild them.
    drawsStale = true;
}

void Morvin::showMaximumOf (Unit shown)
{
    SetParamVisibility (maxFramesParam, shown == Unit::frames, true);
    SetParamVisibility (maxSecondsParam, shown == Unit::seconds, true);
    SetParamVisibility (maxBeatsParam, shown == Unit::beats, true);
}

int Morvin::targetLength()
{
    double length = 0.0;
    // 0 is frames, 1 seconds and 2 beats, as in the Set Delay In option; any other value falls
    // back to frames.
    switch (static_cast<int> (unit->GetValue()))
    {
        case 1:
        {
            showMaximumOf (Unit::seconds);
            // Seconds become frames through the smoothed frame interval: 2 s at 0.016 s per frame
            // gives 125 frames.
            const double interval = frameInterval.step (deltaTime);
            if (interval > 0.0)
                length = maxSeconds->GetValue() / interval;
            break;
        }
        case 2:
        {
            showMaximumOf (Unit::beats);
            // Each smoother steps only in the units that use it, so a smoother that was idle
            // resumes from its last value when its unit is chosen again.
            const double beatsPerMinute = tempo.step (bpm);
            const double interval = frameInterval.step (deltaTime);
            // A tempo of 0 or less has no beat length to divide by: no history, as for an interval of 0.
            if (interval > 0.0 && beatsPerMinute > 0.0)
                length = (secondsPerMinute / beatsPerMinute) * maxBeats->GetValue() / interval;
            break;
        }
        default:
            showMaximumOf (Unit::frames);
            length = maxFrames->GetValue();
            break;
    }
    // Capped in every unit before it becomes an int: the history holds full-size frames.
    if (! (length > 0.0))
        return 0;
    // Lengths of 0 or less, and NaN, have already returned 0; the rest truncate, so 99.7 gives 99
    // and 900 gives 600.
    return static_cast<int> (std::min (length, static_cast<double> (FrameHistory::maxFrames)));
}

void Morvin::capture (const FFGLTextureStruct& input)
{
    const auto& frame = history.front();
    const auto maxUV = ffglex::FFGLTextureCoordinates::MaxUV (input);
    GLint viewport[4] {};
    // The host's viewport is saved because the copy needs the frame's own size, and it is restored
    // afterwards for the host's later draws.
    glGetIntegerv (GL_VIEWPORT, viewport);
    {
        ffglex::ScopedFBOBinding framebuffer (frame.framebuffer);
        glViewport (0, 0, static_cast<GLsizei> (frame.width), static_cast<GLsizei> (frame.height));
        ffglex::Scoped2DTextureBinding texture (input.Handle);
        shader.Set ("inputTexture", 0);
        shader.Set ("maxUV", maxUV.u, maxUV.v);
        quad.Draw();
    }
    glViewport (viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Morvin::drawSteps (const FFGLTextureStruct& input, int length)
{
    const int stepCount = stepDraws.getNumSteps();
    // With no steps there is nothing to draw, and the division below is never by 0.
    if (stepCount == 0)
        return;
    // The delay of one step in frames: Delay 1 over a length of 120 with 4 steps gives 30, so step
    // 3 reads the frame 90 frames old.
    const double stepDelay = static_cast<double> (delay->GetValue()) * length / stepCount;
    const auto inputMaxUV = ffglex::FFGLTextureCoordinates::MaxUV (input);

    // Steps that read the same frame are drawn together, their runs joined where they lie next to
    // each other in the index buffer: the triangles keep their order, and a frame costs a draw
    // per frame read rather than one per step.
    const auto drawBatch = [this]
    {
        // The byte offset is the run's first index times four, the size of each unsigned index in
        // the element buffer.
        for (const auto& run : batch)
            glDrawElements (GL_TRIANGLES, static_cast<GLsizei> (run.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*> (static_cast<std::uintptr_t> (run.first) * sizeof (std::uint32_t)));
        batch.clear();
    };

    shader.Set ("inputTexture", 0);
    GLuint bound = 0;
    for (int i = 0; i < stepCount; ++i)
    {
        const auto& runs = stepDraws.runsOf (i);
        if (runs.empty())
            continue;
        // The delay truncates to a whole age and is capped at the oldest frame held: 90 frames
        // with 50 held reads age 49. An empty history makes every step read age 0.
        const auto age = history.isEmpty() ? 0 : std::min (history.size() - 1, static_cast<size_t> (std::max (0.0, stepDelay * stepDraws.delayStepOf (i))));
        // Age 0 reads the live input, because the front history frame has not been filled with
        // this frame's input yet.
        const GLuint texture = age == 0 ? input.Handle : history.at (age).texture;
        if (texture != bound)
        {
            // The batch gathered so far reads the previous texture, so it is drawn before the
            // binding changes.
            drawBatch();
            glBindTexture (GL_TEXTURE_2D, texture);
            // Only the input may cover part of its texture; history frames were drawn at their
            // full size, so they use the whole range.
            if (age == 0)
                shader.Set ("maxUV", inputMaxUV.u, inputMaxUV.v);
            else
                shader.Set ("maxUV", 1.0f, 1.0f);
            bound = texture;
        }
        for (const auto& run : runs)
            StepDraws::appendRun (batch, run);
    }
    drawBatch();
    glBindTexture (GL_TEXTURE_2D, 0);
}

FFResult Morvin::Render (ProcessOpenGLStruct* inputs)
{
    if (! hasInputs (inputs, 1))
        return FF_FAIL;
    const auto& input = *inputs->inputTextures[0];

    const int length = targetLength();
    // follow runs every frame, even at an unchanged length, so that the oldest frame rotates to
    // the front for capture to overwrite.
    history.follow (length, input.Width, input.Height);

    const ffglex::ScopedShaderBinding program (shader.GetGLID());
    {
        const MeshBinding binding (*this);
        if (update (sequence->GetValue(), scaling->GetValue(), 0.0f))
            rebuild();
        // The step draws are rebuilt only when the sequence's steps change or the ranges they
        // index were rebuilt.
        if (snapshot.refresh (selectedSequence()) || drawsStale)
        {
            stepDraws.build (snapshot.getSteps(), rangeOfSlice);
            drawsStale = false;
        }

        glEnable (GL_BLEND);
        // Premultiplied blending: each step lays its colour over what earlier steps drew.
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawSteps (input, length);
        glBlendFunc (GL_ONE, GL_ZERO);
        glDisable (GL_BLEND);
    }
    // The front frame is this frame's input: the steps of no delay drew the input itself, so the
    // copy comes last and no draw of this frame waits for it.
    if (! history.isEmpty())
        capture (input);
    return FF_SUCCESS;
}
} // namespace vantor
