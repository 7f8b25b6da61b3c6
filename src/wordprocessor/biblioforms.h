#pragma once

#include "bibliorules.h"
#include "wprules.h"

#include <QDialog>
#include <QLineEdit>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QScreen;
class QTextEdit;

// A one-line edit that holds a calendar date typed in the system's short date order: its text
// turns red while it is no date, "+" and "-" step the date by a day, Escape brings the last
// good date back, and the focus does not leave it while its text is no date.
class TEditDate : public QLineEdit
{
public:
    explicit TEditDate(QWidget *parent = nullptr);
    WPRules::TDateOrder Order;
    QChar Separator;
    int CenturyBase;
    bool ZeroDateIsValid = true; // an empty text (or all zeros) is valid: no date
    QColor ColorTextOK = Qt::black;
    QColor ColorTextErr = Qt::red;
    QDate Date() const; // the typed date when valid, else the stored one
    void SetDate(const QDate &date); // a null date shows the mask while the field has the focus
    bool IsTextValid() const;
    // For a command that uses the date: a valid text becomes the date and gives TRUE; a text
    // that is no date keeps the focus here, says so, and gives FALSE.
    bool TakeTypedDate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowDate(bool leaving = false);
    void Recolour();
    void SetTextColour(const QColor &colour);
    void RefuseToLeave();
    QDate m_date;
};

// The entry form: one reference described and added to the bibliography in memory.
class TfrmAddBiblioItem : public QWidget
{
public:
    // `bibliography` is the program's; `added` runs after an entry was added (the counters).
    TfrmAddBiblioItem(Biblio::TBibliography &bibliography, std::function<void()> added);

    std::array<QRadioButton *, 10> TypeButtons {};
    std::array<QLineEdit *, Biblio::kFieldCount> Edits {};
    std::array<QLabel *, Biblio::kFieldCount> Captions {};
    TEditDate *editDate_RetrievedNew = nullptr;
    QLabel *lblDateRetrieved = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnResetToBlank = nullptr;
    QPushButton *btnFillinUsingCurrentWebPage = nullptr;
    bool bEntryEdited = false;

    // The least width of an edit, in average characters: a web address or a book's name shows.
    static constexpr int kEditChars = 34;
    // Puts the form in the middle of `screen`'s free area (its corner kept on the screen).
    void CentreOnScreen(const QScreen *screen);

    Biblio::TRefType TypeInForce() const;
    void SetOptionsBasedOnReferenceType();
    Biblio::TEntry CurrentEntry() const;
    bool btnOKClick(); // TRUE when the entry was added
    void btnResetToBlankClick(bool ask);

private:
    // One field's widgets: they show and hide together, and the plate shows where they do not.
    struct TRow
    {
        QLabel *caption;
        QLineEdit *edit;
        QLabel *note;
        QLabel *plate;
    };
    std::vector<TRow> m_rows; // the twelve text fields in record order, then the date accessed
    Biblio::TBibliography &m_bibliography;
    std::function<void()> m_added;
};

// The bibliography window: builds the APA or MLA list of the entries, saves and loads them.
class TfrmDBiblio : public QDialog
{
public:
    TfrmDBiblio(Biblio::TBibliography &bibliography, int &unsaved, QWidget *parent);

    QTextEdit *rveBiblio = nullptr;
    QRadioButton *rbAPA = nullptr;
    QRadioButton *rbMLA = nullptr;
    QLabel *lblEntryCount = nullptr;
    QLabel *lblWPBiblioDocName = nullptr;
    QString sCurBiblioFile;
    bool bSaveOnActivate = false;

    void btnReformatBeblioClick(); // Build It
    bool btnSaveBiblioClick(bool askName); // FALSE when not saved
    void btnLoadBiblioClick();
    void btnPurgeClick();
    void UpdateCount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Biblio::TBibliography &m_bibliography;
    int &m_unsaved;
};
