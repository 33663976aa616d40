#pragma once

#include "CFFGLPlugin.h"
#include "Param.h"
#include "ParamOption.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ffglex
{
class FFGLShader;
}

namespace ffglqs
{
/** The quick-start base of our plugins: parameters as objects, frame timing, tempo, and the
    per-frame order Update, Render, trigger reset.

    Time: each frame measures the interval since the previous frame. The clock is the host's
    (FF_SET_TIME) once the host has sent a time, else a steady high-resolution clock; an interval
    outside 0.002 .. 1 s keeps the previous one (1/60 s before the first measurement). Plugins read
    it as deltaTime. A host that sends time thus drives the plugin's animation deterministically,
    which is how the tests inject it.

    Plugins that override ProcessOpenGL themselves call UpdateTime and ResetTriggers at the points
    their algorithm names. */
class Plugin : public CFFGLPlugin
{
public:
    Plugin();
    ~Plugin() override;

    // CFFGLPlugin
    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;
    FFResult SetFloatParameter (unsigned int index, float value) override;
    float GetFloatParameter (unsigned int index) override;
    FFResult SetTime (double seconds) override;
    FFResult SetBeatInfo (float bpm, float barPhase) override;

    /** Called from InitGL once the base is ready; GL objects of the plugin are made here. */
    virtual FFResult Init() { return FF_SUCCESS; }
    /** Called once a frame after the time was measured. */
    virtual void Update() {}
    /** Draws the frame. */
    virtual FFResult Render (ProcessOpenGLStruct* inputs);
    /** Called from DeInitGL; frees what Init made. */
    virtual void Clean() {}

    std::shared_ptr<Param> GetParam (unsigned int index) const;
    std::shared_ptr<Param> GetParam (const std::string& name) const;
    /** The index of a parameter this plugin added, or nullopt. */
    std::optional<unsigned int> GetParamIndex (const Param& param) const;

    /** Replaces the elements the host sees for an option parameter and raises its elements
        event; false when the index is not an option parameter or the lists differ in length. */
    bool SetParamElements (unsigned int index, std::vector<std::string> names, std::vector<float> values);
    /** Sets a value from the plugin side and tells the host through the value event. */
    void SetParamValue (unsigned int index, float value);

protected:
    /** Adds a parameter at the next index (the order of adding is the host's index order). */
    void AddParam (std::shared_ptr<Param> param);

    /** Sends every parameter's value to the uniform of the same name (unknown names skipped). */
    void SendParams (ffglex::FFGLShader& shader);

    /** Measures deltaTime for this frame. */
    void UpdateTime();
    /** Sets every trigger back to 0 (the end of a frame). */
    void ResetTriggers();

    float deltaTime = 1.0f / 60.0f;
    float bpm = 120.0f;
    float barPhase = 0.0f;

private:
    double now() const;

    std::vector<std::shared_ptr<Param>> params;
    std::optional<double> hostTime;
    std::optional<double> lastFrameTime;
    std::chrono::steady_clock::time_point clockStart;
};
} // namespace ffglqs
