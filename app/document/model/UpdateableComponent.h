#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
class AppModel;

/** What a panel of the desktop interface is told by the model. A panel derives from this class,
    registers with the AppModel (which stores itself in `model`) and re-reads what it shows when
    one of the hooks says that part of the document changed. The model never pushes data.

    Hooks run on the message thread, on every registered panel in registration order. Every hook
    does nothing unless a panel overrides it. The class needs no GUI module, so the headless model
    and its tests use it too. */
class UpdateableComponent
{
public:
    virtual ~UpdateableComponent() = default;

    /** The steps of the active sequence or the active step changed. */
    virtual void stepsChanged() {}

    /** The sequence list, a sequence's name, the active sequence, the step count, or the active
        sequence's grid or pattern changed. */
    virtual void sequencesChanged() {}

    /** The imported output setup (screens and slices) was replaced. */
    virtual void screensChanged() {}

    /** The views changed. */
    virtual void viewsChanged() {}

    /** The screens and slices shown per view changed. The model never sends it; list panels call
        it on themselves after rebuilding. */
    virtual void viewContentsChanged() {}

    /** The zoom value or the pan mode changed. */
    virtual void zoomChanged() {}

    /** Somebody asked for the canvas to fit its content. */
    virtual void zoomToFitRequested() {}

    /** The document was saved or became unsaved; the name is the document file's name without
        folder and extension. */
    virtual void savedStateChanged (const juce::String& documentName, bool isSaved)
    {
        juce::ignoreUnused (documentName, isSaved);
    }

    /** Not owned; null until the panel is registered with the model. */
    AppModel* model = nullptr;
};
} // namespace vantor
