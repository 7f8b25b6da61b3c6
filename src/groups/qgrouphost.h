#pragma once

#include <QString>

// What the QuickGroup store needs to know about one tab of a layer.
struct TTabFacts
{
    QString url; // the tab's address as it stands
    QString caption; // the text of the tab's title label
    int trustLevel = 3;
    bool rediZevu = false;
    bool checked = false; // the tab's check box
    bool isActiveTab = false; // the window's globally active tab
    QString iconName = QStringLiteral("def_ico"); // the tab's session icon file name
};

// The three layers of tabs as the QuickGroup writers see them. The main window implements it
// over its slots; tests fake it.
class IQGroupLayerModel
{
public:
    virtual ~IQGroupLayerModel() = default;
    virtual int ActiveLayer() const = 0; // 1..3
    virtual int LayerTabCount(int layer) const = 0;
    // The tab at a position of a layer; FALSE when the position maps to no tab (an
    // inconsistent layer table).
    virtual bool TabAt(int layer, int position, TTabFacts &facts) const = 0;
    virtual bool IsLayerSessionDirty(int layer) const = 0;
    virtual void ClearLayerSessionDirty(int layer) = 0;
};

// The main window's services the QuickGroup store uses. The window implements it; tests fake it.
class IQGroupHost
{
public:
    virtual ~IQGroupHost() = default;
    virtual bool MainWindowVisible() const = 0;
    // The window is shutting down or being destroyed, or the desktop session is ending.
    virtual bool ShuttingDown() const = 0;
    virtual bool StartingUp() const = 0;
    // A notice in the notification panel: code, priority, ticks to show, text.
    virtual void ShowNotice(int code, int priority, int ticks, const QString &text) = 0;
    // Tells the user's other browser windows that the QuickGroups changed ("CVNPStr: updQGA").
    virtual void BroadcastQuickGroupsChanged() = 0;
};

// The host of a store that runs without a window (the measuring and test programs): nothing is
// shown and nobody is told.
class TWindowlessQGroupHost : public IQGroupHost
{
public:
    bool MainWindowVisible() const override { return false; }
    bool ShuttingDown() const override { return false; }
    bool StartingUp() const override { return false; }
    void ShowNotice(int, int, int, const QString &) override { }
    void BroadcastQuickGroupsChanged() override { }
};
