#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the side bar's File tab and the buttons of the menu it opens lie in the main window,
    counted from its top left: the tab heads the side bar below the toolbar, and the menu opens
    beside the side bar, one button a row. The native build's window fills the screen from its
    top left, so for it these are screen points as well. */
namespace FileMenuPoints
{
    inline constexpr juce::Point<int> fileTab { 60, 75 };
    inline constexpr juce::Point<int> loadButton { 187, 125 };
    inline constexpr juce::Point<int> saveAsButton { 187, 175 };
    inline constexpr juce::Point<int> relinkButton { 187, 225 };
}
