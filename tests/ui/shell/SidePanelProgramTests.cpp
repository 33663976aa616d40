#include "SidePanelProgramTest.h"

namespace
{
    // The Views panel of a setup of two screens, taller than the window: each row is made as it
    // comes into sight.
    TEST_F (SidePanelProgramTest, TheViewsPanelListsEveryRowOfATallSetupTheFirstTimeItOpens)
    {
        useTallSetup();
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        expectTheFirstViewsPanelToListEveryRow (*program);
        quit (*program);
    }

    class KeysAfterARenameTest : public SidePanelProgramTest,
                                 public testing::WithParamInterface<ClosingRename>
    {
    };

    TEST_P (KeysAfterARenameTest, TheMainWindowHasTheKeysOnceTheNameEditorClosesByKey)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        expectTheKeysAfterARename (*program, GetParam());
    }

    INSTANTIATE_TEST_SUITE_P (Program, KeysAfterARenameTest, testing::ValuesIn (closingRenames),
                              [] (const auto& info) { return std::string (info.param.name); });
}
