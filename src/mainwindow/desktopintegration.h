#pragma once

#include "browsercontrols.h"

#include "foundation/desktopregistration.h"

class QObject;
class TPrefStore;
class TWindowHost;

// The window's desktop integration (browserdesktop.cpp): the platform start page imported as the
// home page, the desktop's default web browser (the preference page's button and the hide's
// offer) and the word processor's document types registered each time the window hides. The
// window makes it with what it works through and keeps it as Desktop.
class TDesktopIntegration
{
public:
    TDesktopIntegration(TWindowHost &window, TPrefStore &prefStore, TBrowserControls::TPanelStack &panels,
                        TBrowserControls::TPrefPages &prefPages);

    TImgBtn *btnIHP = nullptr; // " Import My IE Home Page "
    TImgBtn *btnMakeDefaultWB = nullptr; // " Make Corval My Default Web Browser "
    void BuildDesktopIntegration(); // the two buttons on the first preference page
    // A home-page text holds a "." or is exactly "about:clicks" or "about:blank".
    static bool HomePageTextIsValid(const QString &text);
    // Puts the platform start page into the home-page edit and applies it when it is valid.
    void btnIHPClick(QObject *sender);
    // Makes the browser the desktop's default web browser (xdg-settings).
    void btnMakeDefaultWBClick(QObject *sender);
    // The hide's default-browser offer and document-type registration: the default-browser
    // test; in the primary instance, unless the test or the user's opt-out forbids it, the
    // "Default Browser Confirmation" question; then the "cwp" and "cwpe" document types, and
    // the desktop told that associations changed. Each step is guarded on its own.
    void OfferDefaultBrowserAndRegisterDocumentTypes();

private:
    TWindowHost &Window;
    TPrefStore &PrefStore;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TPrefPages &PrefPages;
};
