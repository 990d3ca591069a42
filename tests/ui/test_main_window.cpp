#include "app/data_module.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QTabWidget>

#include <gtest/gtest.h>

TEST(MainWindow, FourTabsInOrderAndCaption)
{
    TestHome home;
    Tdm dm({});
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    TfmMain window(dm);
    ASSERT_EQ(window.pcMain()->count(), 4);
    EXPECT_EQ(window.pcMain()->tabText(TfmMain::tabTransactions), QStringLiteral("Transactions"));
    EXPECT_EQ(window.pcMain()->tabText(TfmMain::tabRecurring), QStringLiteral("Recurring"));
    EXPECT_EQ(window.pcMain()->tabText(TfmMain::tabCategories), QStringLiteral("Categories"));
    EXPECT_EQ(window.pcMain()->tabText(TfmMain::tabOverview), QStringLiteral("Overview"));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("Tallowen Pro")));
    window.show();
    window.close();
    EXPECT_TRUE(dm.Storage().valueStored(QStringLiteral("Maximized")));
}
