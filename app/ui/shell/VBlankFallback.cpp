#include "shell/VBlankFallback.h"

#if JUCE_WINDOWS
 #include "shell/ComPointer.h"

 #include <dxgi.h>

namespace vantor
{
namespace
{
    ComPointer<IDXGIOutput> findPrimaryOutput()
    {
        IDXGIFactory* factory = nullptr;
        if (FAILED (CreateDXGIFactory (__uuidof (IDXGIFactory), reinterpret_cast<void**> (&factory))))
            return nullptr;
        const ComPointer<IDXGIFactory> factoryOwner (factory);

        IDXGIAdapter* adapter = nullptr;
        if (factory->EnumAdapters (0, &adapter) != S_OK)
            return nullptr;
        const ComPointer<IDXGIAdapter> adapterOwner (adapter);

        IDXGIOutput* output = nullptr;
        if (adapter->EnumOutputs (0, &output) != S_OK)
            return nullptr;
        return ComPointer<IDXGIOutput> (output);
    }
}

VBlankFallback::VBlankFallback()
{
    if (! displayWaitsForVBlank())
        startTimer (frameIntervalMs);
}

VBlankFallback::~VBlankFallback()
{
    stopTimer();
}

bool VBlankFallback::displayWaitsForVBlank()
{
    // JUCE looks for the display's output the same way; one wait costs at most one frame.
    const auto output = findPrimaryOutput();
    return output != nullptr && output->WaitForVBlank() == S_OK;
}

void VBlankFallback::timerCallback()
{
    // Painting can close a window: the peers are counted again at every step.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (i < juce::ComponentPeer::getNumPeers())
            if (auto* peer = juce::ComponentPeer::getPeer (i))
                peer->performAnyPendingRepaintsNow();
}
} // namespace vantor
#endif
