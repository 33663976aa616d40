#include "TescaPlugin.h"

#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"

#include <cmath>
#include <unordered_map>

namespace vantor
{
namespace
{
ffglqs::PluginInstance registration (TescaPlugin::createInstance, { "KQ28", "Tesca", FF_EFFECT, 2, 1, 1, 0, "", "" });

// What is the same over a whole copy of a slice (its step's time, the phase of its wipe, whether
// it runs reversed) is worked out per vertex and passed on flat, so that a fragment only follows
// the wipe coordinate across the slice.
const char* const wipeVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vContentUV;
layout (location = 2) in vec2 vWipeUV;
layout (location = 3) in float vIndex;
uniform float Time;
uniform float Overlap;
uniform float LoopTime;
uniform float Length;
uniform float Flip;
uniform float OddEven;
out vec2 ContentUV;
out float Wipe;
flat out float Phase;
flat out float Reverse;
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    ContentUV = vContentUV;
    float localTime = clamp (mod (Time - vIndex * Overlap, LoopTime), 0.0, 1.0);
    Phase = ((localTime - 0.5) * 2.0) / Length;
    Wipe = vWipeUV.y / Length;
    Reverse = mod (Flip + OddEven * mod (vIndex, 2.0), 2.0);
}
)";

// The lit band's leading edge is at fade = phase + 1; behind it the factor falls to 0 one unit
// back and further back goes negative, which a fixed-point target clamps to nothing. A reversed
// wipe runs its fade from the other side (1 - fade); reversed twice it is as it was.
const char* const wipeFragmentShader = R"(#version 410 core
uniform sampler2D tex;
uniform vec2 MaxUV;
in vec2 ContentUV;
in float Wipe;
flat in float Phase;
flat in float Reverse;
out vec4 fragColor;
void main()
{
    // The absolute value after interpolation: across a slice centred on the middle the
    // coordinate runs through 0.
    float fade = abs (Wipe);
    fade = Reverse > 0.5 ? 1.0 - fade : fade;
    float wipe = (fade - Phase) * step (fade, Phase + 1.0);
    fragColor = wipe * texture (tex, ContentUV * MaxUV);
}
)";

constexpr int floatsPerVertex = 7;
/** Below this "Length" the lit band is narrower than any pixel and its formulas would divide by
    (next to) nothing: the frame draws no wipe. */
constexpr float shortestLength = 1.0e-6f;
/** A slice centred this close to the composition's vertical middle wipes outwards both ways. */
constexpr float middleTolerance = 5.0f;
/** A rect counts as wider than tall when it is wider by more than this. */
constexpr float widerMargin = 0.5f;
} // namespace

TescaPlugin::TescaPlugin()
{
    scaling = ffglqs::ParamOption::Create ("Scaling", { { "Mask", 0.0f }, { "Fill", 1.0f } }, 0);
    AddParam (scaling);
    sequence = ffglqs::ParamOption::Create ("Sequence", makeOptionList (OptionSource::sequences), 0);
    AddParam (sequence);
    step = ffglqs::Param::Create ("Step", 0.0f);
    AddParam (step);
    length = ffglqs::Param::Create ("Length", 1.0f);
    AddParam (length);
    overlap = ffglqs::Param::Create ("Overlap", 0.0f);
    AddParam (overlap);
    loops = ffglqs::ParamRange::Create ("Loops", 1.0f, { 1.0f, 4.0f }, FF_TYPE_INTEGER);
    AddParam (loops);
    flipDirection = ffglqs::ParamBool::Create ("Flip Direction", false);
    AddParam (flipDirection);
    oddEven = ffglqs::ParamBool::Create ("Odd/Even", false);
    AddParam (oddEven);
    swap = ffglqs::ParamBool::Create ("Swap Directions", false);
    AddParam (swap);

    offerSequencesTo (*this, sequenceParam);
}

TescaPlugin::~TescaPlugin() = default;

FFResult TescaPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<TescaPlugin> (instance);
}

FFResult TescaPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    return setUpGL (viewport, currentViewport, [this] (const FFGLViewportStruct&) { return init (wipeVertexShader, wipeFragmentShader); });
}

FFResult TescaPlugin::DeInitGL()
{
    VantorRenderer::release();
    return FF_SUCCESS;
}

FFResult TescaPlugin::Resize (const FFGLViewportStruct* viewport)
{
    return followViewport (viewport, currentViewport, [this] { rebuild(); });
}

Selection TescaPlugin::selectedSequence() const
{
    return selectionAt (OptionSource::sequences, sequence->GetValue());
}

bool TescaPlugin::swapDirections() const
{
    return swap->GetValue() > 0.5f;
}

void TescaPlugin::rebuild()
{
    vertices.clear();
    indices.clear();
    nextVertex = 0;

    const auto selection = selectedSequence();
    std::unordered_map<juce::int64, SliceRecord> known;
    for (auto& slice : getSequenceSlices (selection))
        known.emplace (slice.uid, std::move (slice));

    std::vector<juce::Point<float>> scratch;
    snapshot.refresh (selection);
    const auto& steps = snapshot.getSteps();
    if (currentViewport.width > 0 && currentViewport.height > 0)
        for (int i = 0; i < steps.size(); ++i)
            for (const auto uid : steps.getReference (i))
                if (const auto found = known.find (uid); found != known.end())
                    appendSliceCopy (found->second, i, scratch);

    upload (vertices, { 2, 2, 2, 1 }, indices);
    lastSwapDirections = swap->GetValue();
}

void TescaPlugin::appendSliceCopy (const SliceRecord& slice, int stepIndex, std::vector<juce::Point<float>>& scratch)
{
    const float width = static_cast<float> (currentViewport.width), height = static_cast<float> (currentViewport.height);
    const auto& points = outlinePoints (slice, scratch);

    // The slice's own frame: its rect turned upright.
    const auto upright = uprightTransform (slice);
    auto rect = slice.rect;
    rect.applyTransform (upright);
    const auto bounds = rect.getBounds();
    const float centreX = bounds.getCentreX();
    const bool horizontal = (bounds.getWidth() - bounds.getHeight() > widerMargin) != swapDirections();
    const bool fillSlice = scaling->GetValue() != 0.0f;
    // A rect without width or height has no extent to run across: its wipe and content stay at 0.
    const auto across = [] (float offset, float extent) { return extent > 0.0f ? offset / extent : 0.0f; };

    for (const auto& point : points)
    {
        const auto local = point.transformedBy (upright);
        const float u = across (local.x - bounds.getX(), bounds.getWidth());
        const float v = across (local.y - bounds.getY(), bounds.getHeight());

        float along = u;
        if (std::abs (centreX - width / 2.0f) < middleTolerance)
            along = (0.5f - u) * 2.0f;
        else if (centreX <= width / 2.0f)
            along = 1.0f - u;
        const float wipe = horizontal ? along : 1.0f - v;

        const auto content = fillSlice ? juce::Point<float> (u, v) : juce::Point<float> (point.x / width, point.y / height);
        vertices.insert (vertices.end(), { point.x * 2.0f / width - 1.0f, point.y * 2.0f / height - 1.0f, content.x, content.y, 0.0f, wipe,
                                           static_cast<float> (stepIndex) });
    }
    appendTriangles (points, nextVertex, indices);
    nextVertex += static_cast<std::uint32_t> (points.size());
    jassert (vertices.size() == static_cast<size_t> (nextVertex) * floatsPerVertex);
}

float TescaPlugin::spanOf (int stepCount, float overlapValue)
{
    return static_cast<float> (stepCount - 1) * (1.0f - overlapValue) + 1.0f;
}

int TescaPlugin::displayedStep (int stepCount, float stepValue)
{
    const auto under = std::min (std::floor (static_cast<double> (stepCount) * stepValue), static_cast<double> (stepCount - 1));
    return static_cast<int> (std::max (1.0, under + 1.0));
}

FFResult TescaPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    if (! hasInputs (inputs, 1))
        return FF_FAIL;

    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    {
        const MeshBinding binding (*this);
        // The derived steps may be published a moment before the sequences' stamp moves.
        const bool changed = update (sequence->GetValue(), scaling->GetValue(), 0.0f);
        if (changed || snapshot.refresh (selectedSequence()) || swap->GetValue() != lastSwapDirections)
            rebuild();

        const int n = snapshot.getNumSteps();
        // Without steps there is no geometry; a span of 0 would also leave the loop time at 0.
        if (n > 0 && length->GetValue() >= shortestLength)
        {
            const float span = spanOf (n, overlap->GetValue());
            draw (*inputs->inputTextures[0], [&] (ffglex::FFGLShader& program)
                  {
                      program.Set ("Time", step->GetValue() * span);
                      program.Set ("Overlap", 1.0f - overlap->GetValue());
                      program.Set ("LoopTime", span / std::floor (loops->GetValue()));
                      program.Set ("Length", length->GetValue());
                      program.Set ("Flip", flipDirection->GetValue());
                      program.Set ("OddEven", oddEven->GetValue());
                  });
        }
    }
    glBlendFunc (GL_ONE, GL_ZERO);
    glDisable (GL_BLEND);
    return FF_SUCCESS;
}

char* TescaPlugin::GetParameterDisplay (unsigned int index)
{
    if (index == stepParam)
        return SetDisplayText (("Step " + juce::String (displayedStep (getStepCount (selectedSequence()), step->GetValue()))).toRawUTF8());
    return ffglqs::Effect::GetParameterDisplay (index);
}
} // namespace vantor
