// A real main window for the QuickGroups page's tests: group files written in the user's folder,
// the page's two lists and their rows, and the page opened by its button on a group.
#pragma once

#include "support/browserpagefixture.h"

#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QTreeWidget>

class QGPageFixture : public BrowserPageTest
{
protected:
    static QString tbs(const QString &name) { return QDir(sUserKvdatDir).filePath(name + QStringLiteral(".tbs")); }
    static QStringList linesOf(const QString &name) { return QGroupFile::ReadGroupFileLines(tbs(name)); }

    // A group of the "General" category with pages titled "page 1", "page 2", ...
    static void writeGroup(const QString &name, const QStringList &urls)
    {
        QStringList lines { QStringLiteral("General||12/15/2026 09:15 am||uIco||multi_def") };
        int n = 0;
        for (const QString &address : urls) {
            QGroupFile::TPageFields fields;
            fields.url = address;
            fields.title = QStringLiteral("page %1").arg(++n);
            lines << QGroupFile::BuildPageLine(fields);
        }
        ASSERT_TRUE(writeFileAtomically(tbs(name), QGroupFile::JoinLines(lines)));
    }

    // The addresses of the group's pages, in file order.
    static QStringList urlsOf(const QString &name)
    {
        QStringList urls;
        const QStringList lines = linesOf(name);
        for (qsizetype i = 1; i < lines.size(); ++i)
            urls << QGroupFile::ReadPageLine(lines.at(i)).url;
        return urls;
    }

    QTreeWidget *groups() { return browser->FeaturePages.ListViewQuickGroups; }
    QTreeWidget *items() { return browser->FeaturePages.ListViewItems; }

    QTreeWidgetItem *groupRow(const QString &name)
    {
        const auto found = groups()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Opens the page by the QuickGroups button (the group files are read again) and selects the
    // group.
    void openOn(const QString &name)
    {
        browser->Groups->ReloadQuickGroupsWhenNeeded();
        browser->Groups->btnToggleQGsClick(nullptr);
        ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->ToolsFrame.tsQuickGroups);
        ASSERT_TRUE(waitFor([&] { return browser->Panels.pcPowerTools->height() >= 115 && groups()->isVisible(); }))
            << browser->Panels.pcPowerTools->height() << " " << groups()->isVisible();
        select(name);
    }

    void select(const QString &name)
    {
        QTreeWidgetItem *row = groupRow(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        groups()->setFocus();
        groups()->setCurrentItem(row);
    }
};
