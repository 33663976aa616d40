/*
 * Runs the quick-start frame and keeps the plugin's parameter objects in step with the host's
 * indexed parameters. ProcessOpenGL measures time, calls Update and Render, then resets triggers.
 * The host's set and get calls index the params vector, which AddParam fills in the same order in
 * which it registers each parameter with the host. Time comes from the host once SetTime has been
 * called, and otherwise from a steady clock started at construction.
 */
#include "Plugin.h"

#include "ParamRange.h"
#include "ParamTrigger.h"
#include "ffglex/FFGLShader.h"

namespace ffglqs
{
Plugin::Plugin()
    : clockStart (std::chrono::steady_clock::now())
{
}

Plugin::~Plugin() = default;

// Plugins without GL objects of their own get Init right after the GL base is set up; Effect and
// Mixer replace this so their GL objects are made first.
FFResult Plugin::InitGL (const FFGLViewportStruct* viewport)
{
    CFFGLPlugin::InitGL (viewport);
    return Init();
}

FFResult Plugin::DeInitGL()
{
    Clean();
    return FF_SUCCESS;
}

FFResult Plugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    // The order matters: Update sees this frame's deltaTime, and triggers are reset only after
    // Render, so a shot fired before the frame reaches both Update and Render.
    UpdateTime();
    Update();
    const auto result = Render (inputs);
    ResetTriggers();
    return result;
}

FFResult Plugin::Render (ProcessOpenGLStruct*)
{
    return FF_SUCCESS;
}

FFResult Plugin::SetFloatParameter (unsigned int index, float value)
{
    // An out-of-range index fails without touching anything; otherwise the parameter's own
    // SetValue applies its clamping.
    if (index >= params.size())
        return FF_FAIL;
    params[index]->SetValue (value);
    return FF_SUCCESS;
}

float Plugin::GetFloatParameter (unsigned int index)
{
    // An unknown index reads as 0.
    return index < params.size() ? params[index]->GetValue() : 0.0f;
}

FFResult Plugin::SetTime (double seconds)
{
    // Once set, hostTime stays the clock from then on; now() never goes back to the steady clock.
    hostTime = seconds;
    return FF_SUCCESS;
}

FFResult Plugin::SetBeatInfo (float newBpm, float newBarPhase)
{
    bpm = newBpm;
    barPhase = newBarPhase;
    return FF_SUCCESS;
}

void Plugin::AddParam (std::shared_ptr<Param> param)
{
    if (param == nullptr)
        return;

    // The host index is the registration count before this parameter is pushed, so params[index]
    // matches it as long as every parameter goes through AddParam.
    const auto index = GetNumParams();
    SetParamInfo (index, param->GetName().c_str(), param->GetType(), param->GetDefault());

    if (const auto* ranged = dynamic_cast<const ParamRange*> (param.get()))
        SetParamRange (index, ranged->GetRange().min, ranged->GetRange().max);

    // The elements are registered with their list positions as values, not Option::value, so the
    // host sends back an index that ParamOption::SetValue accepts.
    if (const auto* option = dynamic_cast<const ParamOption*> (param.get()))
    {
        std::vector<std::string> names;
        std::vector<float> values;
        for (size_t i = 0; i < option->GetOptions().size(); ++i)
        {
            names.push_back (option->GetOptions()[i].name);
            values.push_back (static_cast<float> (i));
        }
        CFFGLPluginManager::SetParamElements (index, std::move (names), std::move (values));
    }

    params.push_back (std::move (param));
}

std::shared_ptr<Param> Plugin::GetParam (unsigned int index) const
{
    return index < params.size() ? params[index] : nullptr;
}

std::shared_ptr<Param> Plugin::GetParam (const std::string& name) const
{
    for (const auto& param : params)
        if (param->GetName() == name)
            return param;
    return nullptr;
}

std::optional<unsigned int> Plugin::GetParamIndex (const Param& param) const
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].get() == &param)
            return static_cast<unsigned int> (i);
    return std::nullopt;
}

bool Plugin::SetParamElements (unsigned int index, std::vector<std::string> names, std::vector<float> values)
{
    // Only option parameters accept new elements, and the host event is raised only when the
    // manager takes the lists.
    if (index >= params.size() || params[index]->GetType() != FF_TYPE_OPTION)
        return false;
    if (! CFFGLPluginManager::SetParamElements (index, std::move (names), std::move (values)))
        return false;
    RaiseParamEvent (index, FF_EVENT_FLAG_ELEMENTS);
    return true;
}

// The parameter clamps the value before the host is told, so the host's next read sees the stored
// value.
void Plugin::SetParamValue (unsigned int index, float value)
{
    if (index >= params.size())
        return;
    params[index]->SetValue (value);
    RaiseParamEvent (index, FF_EVENT_FLAG_VALUE);
}

void Plugin::SendParams (ffglex::FFGLShader& shader)
{
    // Every value goes out as a float; FFGLShader::Set turns it into an int for int, bool and
    // sampler uniforms.
    for (const auto& param : params)
        shader.Set (param->GetName().c_str(), param->GetValue());
}

double Plugin::now() const
{
    if (hostTime)
        return *hostTime;
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - clockStart).count();
}

void Plugin::UpdateTime()
{
    const double frameTime = now();
    // The first frame has no previous time, so deltaTime keeps its initial 1/60 s.
    if (lastFrameTime)
    {
        const double interval = frameTime - *lastFrameTime;
        // For example, host times 10.000 then 10.016 give 0.016. A repeated time (interval 0), a
        // jump backwards or a 2 s gap keeps the previous deltaTime.
        if (interval >= 0.002 && interval <= 1.0)
            deltaTime = static_cast<float> (interval);
    }
    lastFrameTime = frameTime;
}

void Plugin::ResetTriggers()
{
    // The dynamic_cast clears only ParamTrigger objects; plain event parameters keep the value
    // they hold.
    for (const auto& param : params)
        if (auto* trigger = dynamic_cast<ParamTrigger*> (param.get()))
            trigger->Reset();
}
} // namespace ffglqs
