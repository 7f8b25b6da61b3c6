#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

class QComboBox;

// A small yellow hint window of its own (a tool-tip window). Showing it puts it on screen;
// releasing it (ReleaseHandle) takes it off.
class THintWindowBase : public QLabel
{
    Q_OBJECT
public:
    explicit THintWindowBase(QWidget *parent = nullptr);
    // Shows `text` in the screen rectangle.
    void ActivateHint(const QRect &screenRect, const QString &text);
    void ReleaseHandle();
    bool HandleAllocated() const { return isVisible(); }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    int m_tag = 0;
};

// The application's hint window: hints are drawn in "MS Sans Serif" 8.
class TMyHintWindow : public THintWindowBase
{
    Q_OBJECT
public:
    explicit TMyHintWindow(QWidget *parent = nullptr);
    // Makes the application's hints (tool tips) use this window's font.
    static void InstallAsApplicationHint();
};

// The hint of a menu item (one instance, MenuItemHintWnd of the main window).
class TMenuItemHint : public THintWindowBase
{
    Q_OBJECT
public:
    explicit TMenuItemHint(QWidget *parent = nullptr);
    ~TMenuItemHint() override;
    void HideHint() { ReleaseHandle(); }
};

// Shows the text of a drop-down list item that is wider than the list (one instance,
// ComboItemHint of the main window).
class TComboItemHint : public THintWindowBase
{
    Q_OBJECT
public:
    explicit TComboItemHint(QWidget *parent = nullptr);

    QString sLastText;
    bool bRearmed = false;
    // Width of a vertical scroll bar, taken from the style.
    int iVScrollWidth = 0;

    void SetKey(const QString &key);
    // TRUE when the text is too wide for the list, and its hint is up (shown now or before).
    bool ShowIfWider(int listWidth, const QString &key, const QString &text);
    // The font the item texts are measured and shown in.
    static QFont HintFont();
};

// Hides the menu-item hint when it shows (the main window's hint; nothing without a main window).
void HideHintIfVisible();

// The drop-down handler of the search box and of the feed filter: while the list is open the
// idle check shows the hint of a too-wide item under the pointer.
void StartComboListItemHints(QComboBox *combo);
// What the matching close-up handler undoes: flag back, hint pause 500 ms, no idle check, hint
// released.
void StopComboListItemHints();
// Binds the drop-down and close-up of a combo box's list to the two above, for as long as the box
// lives.
void BindComboListItemHints(QComboBox *combo);
// One round of the idle check (also called directly by tests).
void ShowComboListItemHintOnIdle();
// The application's hint pause in milliseconds (0 while a list is dropped down).
extern int iApplicationHintPause;
