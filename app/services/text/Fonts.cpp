/*
 * Builds every font from a face name. On Windows the name is used as given. Elsewhere the three
 * program faces are matched case-insensitively against a table and drawn in a DejaVu family, with
 * the style chosen by name. When that style is not installed, JUCE's style flags are used instead.
 * Any other name passes through unchanged.
 */
#include "text/Fonts.h"

namespace vantor
{
#if JUCE_WINDOWS
// Windows has all three faces: each is drawn as itself.
juce::Font Fonts::get (const juce::String& faceName, float height, int styleFlags)
{
    return juce::Font (faceName, height, styleFlags);
}

juce::String Fonts::installedFamily (const juce::String& faceName)
{
    return faceName;
}
#else
namespace
{
    struct Substitute
    {
        const char* requestedFace;
        const char* family;
        // styleIndex picks the entry: plain 0, bold 1, italic 2, bold with italic 3.
        const char* styles[4]; // indexed by the plain/bold/italic flags
    };

    const Substitute substitutes[] {
        { "Verdana",  "DejaVu Sans", { "Book", "Bold", "Oblique", "Bold Oblique" } },
        { "Segoe UI", "DejaVu Sans", { "Condensed", "Condensed Bold", "Condensed Oblique", "Condensed Bold Oblique" } },
        // Impact has a single heavy, narrow cut.
        { "Impact",   "DejaVu Sans", { "Condensed Bold", "Condensed Bold", "Condensed Bold Oblique", "Condensed Bold Oblique" } },
    };

    const Substitute* findSubstitute (const juce::String& faceName)
    {
        for (auto& substitute : substitutes)
            if (faceName.equalsIgnoreCase (substitute.requestedFace))
                return &substitute;

        return nullptr;
    }

    int styleIndex (int styleFlags)
    {
        // For example, bold|italic gives 1 + 2 = 3, the fourth style. Underline and any other
        // flags do not change the index.
        return ((styleFlags & juce::Font::bold) != 0 ? 1 : 0) + ((styleFlags & juce::Font::italic) != 0 ? 2 : 0);
    }
}

juce::Font Fonts::get (const juce::String& faceName, float height, int styleFlags)
{
    if (const auto* substitute = findSubstitute (faceName))
    {
        // Underline is carried over on its own, because the constructor taking a style name takes
        // no flags.
        const auto underline = (styleFlags & juce::Font::underlined) != 0;
        const juce::String style (substitute->styles[styleIndex (styleFlags)]);

        // A machine without the condensed or slanted cuts still gets the family, by flags.
        if (juce::Font::findAllTypefaceStyles (substitute->family).contains (style))
        {
            juce::Font font (substitute->family, style, height);
            font.setUnderline (underline);
            return font;
        }

        // Without the named style the family is kept, so metrics stay close, and bold or italic
        // come from the flags.
        return juce::Font (substitute->family, height, styleFlags);
    }

    return juce::Font (faceName, height, styleFlags);
}

juce::String Fonts::installedFamily (const juce::String& faceName)
{
    if (const auto* substitute = findSubstitute (faceName))
        return substitute->family;

    return faceName;
}
#endif

juce::Font Fonts::defaultSansSerif (float height, int styleFlags)
{
    // Because this goes through get, Linux resolves it to the Segoe UI substitute.
    return get (segoeUi, height, styleFlags);
}
} // namespace vantor
