#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{
/** Every font the program draws with is made here.

    The program is designed around three faces, "Verdana", "Segoe UI" (its default sans-serif
    face) and "Impact". Windows has them all and draws each by its name. A Linux machine has
    none of them: there each is drawn in an installed DejaVu face of a similar build instead, so
    that text measures the same on every Linux machine whatever else is installed: Verdana as
    DejaVu Sans, Segoe UI as DejaVu Sans Condensed, Impact as DejaVu Sans Condensed Bold.
    DejaVu names its slanted styles "Oblique" and keeps its condensed cut as styles of the
    "DejaVu Sans" family, so the style is chosen by name here rather than by JUCE's style flags,
    which would fall back to the upright regular face. */
class Fonts
{
public:
    static inline const juce::String verdana { "Verdana" };
    static inline const juce::String segoeUi { "Segoe UI" };
    static inline const juce::String impact { "Impact" };

    /** A font of one of the program's faces (or any installed family) at the given height and
        JUCE style flags (juce::Font::plain, bold, italic). */
    static juce::Font get (const juce::String& faceName, float height, int styleFlags = juce::Font::plain);

    /** The program's default sans-serif face ("Segoe UI") at the given height and style flags. */
    static juce::Font defaultSansSerif (float height, int styleFlags = juce::Font::plain);

    /** The installed family that draws a face name; a name that is not one of the program's
        faces (and on Windows every name) stands for itself. */
    static juce::String installedFamily (const juce::String& faceName);

private:
    Fonts() = delete;
};
} // namespace vantor
