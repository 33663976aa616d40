#include <gtest/gtest.h>

#include "TemporaryHome.h"
#include "WindowTestSupport.h"
#include "sidebar/SideBarComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
// The tabs' width was made for the Windows face; the stand-in face elsewhere is wider.
TEST (SideBarTabs, EveryTabShowsItsWholeText)
{
    // The export panel keeps its settings in Documents: a home of the test's own.
    TemporaryHome home;
    SideBarComponent sideBar;
    sideBar.setBounds (0, 0, 120, 800);

    for (int tab = 0; tab < SideBarComponent::numTabs; ++tab)
    {
        auto* button = sideBar.getTabButton (static_cast<SideBarComponent::Tab> (tab));
        ASSERT_NE (button, nullptr);
        EXPECT_TRUE (drawsWholeText (*button, button->getButtonText())) << button->getButtonText();
    }
}
} // namespace
