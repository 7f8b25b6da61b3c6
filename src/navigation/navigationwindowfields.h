#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

// The window's values the navigation code reads or sets that other parts of the window share:
// the window keeps them and hands references to them when it makes the navigation module.
struct TNavigationWindowFields
{
    // Fixed texts and settings of the window.
    const QString &sAboutClicks;
    const QString &sTwoSpaces;
    const QString &sFiveSpaces;
    const QString &sJungleModeName;
    const QString &sHomePageURL;
    const QStringList &slistWebmailHosts; // hosts of webmail pages (slower page mouse moves)
    const bool &bGenerateThumbs;
    const int &iSideBorderCX;
    const int &iControlPanelMode;
    // State shared with the window and the other modules.
    int &iAddressEditPanelNum; // the slot whose address is being edited (0: none)
    int &iParseTimerSlot;
    bool &bLeftButtonUp;
    bool &bModalUIUp; // the modal mark
    std::array<int, 2> &iFavButtonsHoverTicks;
    // Where a command came from when it is not its own control (made at the window's creation):
    // a keyboard shortcut, the web-search shortcut, web search without the focus.
    const QPointer<QObject> &pShortcutSender;
    const QPointer<QObject> &pInternalSender;
    const QPointer<QObject> &pWebSearchModeSender;
};
