// The Antifreeze prompt's dialog as the prompt process shows it.
#include "sweepwarden/messagedlgcleanup.h"

#include <gtest/gtest.h>

TEST(AntifreezePromptDialog, ShowsTheProgramsIcon)
{
    TfrmMessageDlgCleanup dialog(QStringLiteral("Corval Antifreeze"), { QStringLiteral("Corvalon is not responding.") },
                                 103, true);
    dialog.show();
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(dialog.windowIcon().availableSizes().contains(QSize(32, 32)));
}
