#pragma once

#include "pixelmap/PixelMapExporter.h"
#include "sidebar/ButtonMenuComponent.h"

namespace vantor
{
/** The "Export" panel: "Input Map" and "Output Map(s)" of the active view's slices, through its
    own pixel-map exporter (whose settings are read when the panel is built). */
class ExportMapsComponent : public ButtonMenuComponent
{
public:
    ExportMapsComponent();

    PixelMapExporter& getExporter() noexcept { return exporter; }

private:
    void runAction (int index) override;

    PixelMapExporter exporter;

    JUCE_DECLARE_NON_COPYABLE (ExportMapsComponent)
};
} // namespace vantor
