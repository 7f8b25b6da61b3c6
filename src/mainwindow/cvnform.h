#pragma once

#include "foundation/prefsfile.h"

#include <QDate>
#include <QString>
#include <QWidget>

// The hidden helper form TfrmCVN: operations that many features share. The feature subsystems'
// shared operations live in their modules on the main window (TfrmBrowser); this form keeps the
// settings access of the user's uprf.ini, the home page's registry value and dialog, and the
// cached look-up of the desktop compositor's state.
class TfrmCVN : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCVN(QWidget *parent = nullptr);
    ~TfrmCVN() override;

    // The creation handler: forgets the cached compositor look-up, so that it is made again on
    // first use.
    void FormCreate();
    bool bCompositionQueryLoaded = false;

    // --- Settings access (uprf.ini in the user's data folder; every call reads the file afresh
    // and every write replaces it whole).
    TPrefsFile Prefs() const;
    bool Write1ToPrefs(const QString &section, const QString &key, int kind, bool b, int i, const QString &s) const;
    void Write1DateToPrefs(const QString &section, const QString &key, const QDate &date) const;
    QString Read1StrFromPrefs(const QString &section, const QString &key, bool &exists) const;
    bool Read1BoolFromPrefs(const QString &section, const QString &key, bool &exists) const;
    int Read1IntFromPrefs(const QString &section, const QString &key, bool &exists) const;

    // --- Home page.
    // The registry key of the user's home page (its unnamed value holds the address).
    static QString HomePageKey(const QString &userName);
    // Writes the main window's sHomePageURL as the user's home page; TRUE on success.
    bool WriteUserHomePageToReg();
    // The one-line home-page dialog: proposes `url`; OK with a non-empty text makes it the home
    // page, ticks rbUseAsHomePage and writes UDlHePae.
    void InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *owner, const QString &url);

    // --- The preference pages (preferencepages.cpp).
    // The folder and Antifreeze settings into their controls and the program's folder
    // variables, from one reading of uprf.ini; writes nothing.
    void PopulateFolderAndAntifreezeSettingsInUserPrefs();
    // The file-action list: one row per file type with its stored action and program.
    void PopulateFileTypesInUserPrefs();
};

extern TfrmCVN *frmCVN;
