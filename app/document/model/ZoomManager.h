#pragma once

#include "model/PanelList.h"

namespace vantor
{
/** The canvas zoom factor and pan mode that the toolbar, the zoomport and the main content share.
    Not part of the document: neither saved nor undoable. Every change that stores a new value
    tells the panels zoomChanged. */
class ZoomManager
{
public:
    explicit ZoomManager (const PanelList* registeredPanels) : panels (registeredPanels) {}

    float getZoom() const noexcept { return zoom; }

    /** Stores the factor and notifies, unless it equals the stored one exactly (a NaN never does).
        The zoomport keeps the factor within its limits before it stores it. */
    void setZoom (float newZoom)
    {
        if (newZoom == zoom)
            return;
        zoom = newZoom;
        notifyPanels (panels, { &UpdateableComponent::zoomChanged });
    }

    bool isPanMode() const noexcept { return panMode; }

    void setPanMode (bool shouldPan)
    {
        if (shouldPan == panMode)
            return;
        panMode = shouldPan;
        notifyPanels (panels, { &UpdateableComponent::zoomChanged });
    }

    /** Asks the panels to fit the canvas to its content; stores nothing. */
    void zoomToFit() { notifyPanels (panels, { &UpdateableComponent::zoomToFitRequested }); }

private:
    float zoom = 1.0f;
    bool panMode = false;
    const PanelList* panels;

    JUCE_DECLARE_NON_COPYABLE (ZoomManager)
};
} // namespace vantor
