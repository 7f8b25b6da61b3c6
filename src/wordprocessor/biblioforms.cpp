/*
 * Lets the user collect bibliography entries, keep them in a file and lay them out as an APA or
 * MLA list. An entry typed in the form is validated and added to a bibliography that the second
 * window can list, save, load and purge. The form's date field keeps a last accepted date beside
 * its text, and the text replaces that date only once it parses. The bibliography window works on
 * the bibliography it is given, a count of unsaved entries and the global path of the current
 * file, and it resets the count after a save, a load or a purge.
 */
#include "biblioforms.h"

#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/transparentcontrols.h"
#include "platform/atomicfile.h"
#include "platform/filedialogs.h"
#include "platform/outsidetext.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kMainBox = TfrmMessageDlg::Variant::MainWindow;
const QString kBbdFilter = QStringLiteral("Corval Bibliography Files (*.bbd)");

// Callers append a file name straight to the result, so the home folder gets a slash added here,
// while a configured folder is returned as it stands.
QString docsDir()
{
    return sWPDocsDir.isEmpty() ? QDir::homePath() + QLatin1Char('/') : sWPDocsDir;
}

} // namespace

// --- TEditDate.

TEditDate::TEditDate(QWidget *parent)
    : QLineEdit(parent)
{
    // The order, separator and century base are taken once, when the field is made. They must be
    // set before SetDate below, because showing the date formats it with them and colouring the
    // text parses it with them.
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    Order = WPRules::DateOrderFromFormat(format);
    Separator = WPRules::DateSeparatorFromFormat(format);
    CenturyBase = WPRules::CenturyBaseFor(QDate::currentDate().year());
    // Ten characters hold a full date such as 12/31/2025: two digits, a separator, two digits, a
    // separator and four digits. keyPressEvent tests for the same length to know that the field is
    // full.
    setMaxLength(10);
    // Connected before the first SetDate, so that the initial text is coloured as well.
    connect(this, &QLineEdit::textChanged, this, [this] { Recolour(); });
    SetDate(QDate::currentDate());
}

bool TEditDate::IsTextValid() const
{
    return WPRules::ParseDate(text(), Order, Separator, CenturyBase, ZeroDateIsValid).has_value();
}

// A text that parses wins over the stored date, even before it has been taken. With any other text
// the last stored date is returned and the caller cannot tell the difference, which is why
// btnOKClick calls TakeTypedDate first.
QDate TEditDate::Date() const
{
    const std::optional<QDate> d = WPRules::ParseDate(text(), Order, Separator, CenturyBase, ZeroDateIsValid);
    return d ? *d : m_date;
}

// An invalid date is accepted too. ShowDate then displays the mask or an empty text in its place.
void TEditDate::SetDate(const QDate &date)
{
    m_date = date;
    ShowDate();
}

// With no valid date, the mask appears only while the field has the focus and is not being left.
// The caller passes leaving as true when the focus is going, so an empty date ends up as an empty
// field and not as a mask that nobody is typing over.
void TEditDate::ShowDate(bool leaving)
{
    if (m_date.isValid())
        setText(WPRules::FormatDate(m_date, Order, Separator));
    else if (!leaving && window()->focusWidget() == this)
        setText(WPRules::DateMask(Order, Separator)); // the digits to type over
    else
        setText(QString());
}

void TEditDate::SetTextColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

// Runs on every change of the text, including those made by code. A colour set directly, as
// RefuseToLeave does, therefore lasts until the next change.
void TEditDate::Recolour()
{
    SetTextColour(IsTextValid() ? ColorTextOK : ColorTextErr);
}

// The tests run from the most special key to the plainest: Escape, keys without a character, date
// stepping, refused characters and then ordinary typing. A key that returns early is not handed to
// the base class.
void TEditDate::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes back to the stored date, not to the text as it was when the field got the focus.
        // "+" and "-" change the stored date, so Escape does not take those steps back.
        ShowDate(); // the typed text goes
        selectAll();
        return;
    }
    const QString t = event->text();
    // Keys that type no character (editing keys, shortcuts) work as in any edit.
    if (t.size() != 1 || !t[0].isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = t[0];
    // "+" and "-" step the stored date, not a newer text that has not been taken yet.
    if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && m_date.isValid() && IsTextValid()) {
        // Calendar arithmetic carries over months and years: "+" on 31 December 2025 gives 1
        // January 2026. Selecting the text afterwards lets the next digit replace the whole date.
        SetDate(m_date.addDays(c == QLatin1Char('+') ? 1 : -1));
        selectAll();
        return;
    }
    // A "+" or "-" gets here only when the text or the stored date is not valid. "-" is then typed
    // if it is the separator, while "+" beeps unless it is.
    if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != Separator) {
        QApplication::beep();
        return;
    }
    // Typing inside a full field overwrites what follows the caret.
    if (!hasSelectedText() && text().size() >= 10) {
        // The length limit would otherwise refuse the character. With 12/31/2025 and the caret
        // after the first separator, the text is cut to "12/" and typing 0 gives "12/0". A
        // selection needs no cut, as the base class replaces it.
        const int caret = cursorPosition();
        setText(text().left(caret));
        setCursorPosition(caret);
    }
    QLineEdit::keyPressEvent(event);
}

// The refused text stays in the field for correction. It is put in the normal colour, and since
// the text itself has not changed, Recolour does not mark it again until the next edit.
void TEditDate::RefuseToLeave()
{
    setFocus(Qt::OtherFocusReason);
    SetTextColour(ColorTextOK);
    SimpleCorvalWarningMessage(QStringLiteral("Invalid Date: ") + QLatin1Char('"') + text() + QLatin1Char('"'),
                               kMainBox);
}

// Makes the typed text the stored date without waiting for the focus to leave, so a caller need
// not rely on focusOutEvent having run. On a text that does not parse, the stored date stays, the
// user is told and the result is false.
bool TEditDate::TakeTypedDate()
{
    const std::optional<QDate> d = WPRules::ParseDate(text(), Order, Separator, CenturyBase, ZeroDateIsValid);
    if (!d) {
        RefuseToLeave();
        return false;
    }
    m_date = *d;
    return true;
}

void TEditDate::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the focus does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // A valid text becomes the date, shown in its full form.
    if (const std::optional<QDate> d = WPRules::ParseDate(text(), Order, Separator, CenturyBase, ZeroDateIsValid)) {
        // Stored before it is shown, because ShowDate writes the stored date and not the text. If
        // the parsed date is an invalid one, the argument makes the field empty and keeps the mask
        // away.
        m_date = *d;
        ShowDate(true);
        return;
    }
    // Any other text: the focus comes back once the change under way is over. The control
    // that was pressed loses the focus again before its click, so it does nothing.
    QTimer::singleShot(0, this, [this] {
        // Everything is tested again here because the state can change before the timer fires: the
        // form may be hidden, the focus may be back, or the entry may have been reset to today's
        // date. The field is the timer's context object, so nothing runs if it has been destroyed
        // by then.
        if (isVisible() && window()->focusWidget() != this && !IsTextValid())
            RefuseToLeave();
    });
}

// --- The entry form.

TfrmAddBiblioItem::TfrmAddBiblioItem(Biblio::TBibliography &bibliography, std::function<void()> added)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_bibliography(bibliography)
    , m_added(std::move(added))
{
    setObjectName(QStringLiteral("frmAddBiblioItem"));
    setWindowTitle(QStringLiteral("Corvalon - Add Bibliography Reference or Citation"));
    auto *outer = new QHBoxLayout(this);
    auto *group = new TTrGroupBox(QStringLiteral(" Reference or Citation Type "), this);
    auto *types = new QVBoxLayout(group);
    // The position in this list decides the type: TypeInForce turns index 0 into value 10, index 1
    // into 20 and so on, with the last button standing for Other. Names and captions must keep the
    // same order, and moving a row changes the type that is stored.
    const char *names[] = { "radioWebPageArticle",    "radioWebPageOther",
                            "radioWebSite",           "radioOnlineDatabase",
                            "radioBookPrinted",       "radioBookOnline",
                            "radioPeriodicalPrinted", "radioEncyclopediaPrinted",
                            "RadioOtherOnline",       "radioOther" };
    const char *captions[] = { " Web Page Article",
                               " Web Page (other)",
                               " Web Site",
                               " Online Database",
                               " Book (printed or PDF)",
                               " Book (Online)",
                               " Magazine/Periodical/Journal Article (printed)",
                               " Encyclopedia (printed)",
                               " Other Online",
                               " Other" };
    for (size_t i = 0; i < 10; ++i) {
        TypeButtons[i] = new TTrRadioButton(QString::fromUtf8(captions[i]), group);
        TypeButtons[i]->setObjectName(QLatin1String(names[i]));
        types->addWidget(TypeButtons[i]);
        // A change of type toggles two buttons, the one going off and the one going on. Reacting
        // only to the latter refreshes the fields once.
        connect(TypeButtons[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SetOptionsBasedOnReferenceType();
        });
    }
    types->addStretch(1);
    // This already triggers SetOptionsBasedOnReferenceType, which returns at once because no rows
    // exist yet. The call at the end of the constructor does the work.
    TypeButtons[0]->setChecked(true);
    outer->addWidget(group);

    auto *right = new QVBoxLayout;
    auto *important = new QLabel(
        QStringLiteral("(Important:  Check all items for accuracy. Manually edit or complete as needed before adding)"),
        this);
    important->setWordWrap(true);
    right->addWidget(important);
    // The order must match Biblio::TField, since the row number is used as the field number when
    // the entry is read and when fields are shown or hidden. The table must also have at least
    // Biblio::kFieldCount rows.
    const struct
    {
        const char *edit, *caption, *note;
    } fields[] = {
        { "EditAuthor_NameL", "Author Name", "(if available)  separate into format:  Last, First M." },
        { "EditArt_Sect_Page_Title", "Article Name or Page Title", "(if available)" },
        { "EditIssue_or_PubDate", "Published or Issue Date",
          "book example:  2003    magazine examples:  (APA) August 2005  or  (MLA) Aug. 2005" },
        { "EditPublicatn_or_Site_Name", "Site/Publication/Book Name",
          "magazine example:  Scientific American    web example:  Howstuffworks" },
        { "EditIssueNumber", "Issue or Volume Number", "(if applicable, for magazines/journals/periodicals)" },
        { "EditPage_Num_or_Range", "Page Number(s)", "(for print publications with page numbers)    example:  27-31" },
        { "EditPublisher_or_Owner", "Publisher or Owner", "example:  McGraw-Hill" },
        { "EditURL", "URL", "http://..." },
        { "EditCity_orCityStateCountry", "Pub. City, State, Country",
          "(esp. for books)    example 1:  New York    example 2:  Cambridge, UK" },
        { "EditDatabase_Name", "Online Database Name", "example:  LexisNexis" },
        { "EditDatabase_Library", "Online Database Library",
          "MLA example:  LexisNexis Academic    APA example:  http://www.lexisnexis.com/" },
        { "EditDatabase_Company", "Online Database Company", "example:  LexisNexis, a division of Reed Elsevier Inc." },
    };
    // Each field is a row: its caption, its edit (wide enough for a web address or a book's
    // name) with the "N/A" plate in the same place, and its note in smaller type beside it,
    // wrapped to the room that is left.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    QFont noteFont = font();
    noteFont.setPointSizeF(std::max(6.0, noteFont.pointSizeF() * 0.85));
    const int editWidth = fontMetrics().averageCharWidth() * kEditChars;
    // Puts the plate and the edit in the same grid cell, of which SetOptionsBasedOnReferenceType
    // shows one at a time. The edit must have its object name before the call, because the plate's
    // name is built from it: EditURL gives EditURL_NA.
    const auto addRow = [&](int row, QLabel *caption, QLineEdit *edit, const QString &note) {
        auto *plate = new QLabel(QStringLiteral("N/A"), this);
        plate->setObjectName(edit->objectName() + QStringLiteral("_NA"));
        plate->setAutoFillBackground(true);
        QPalette p = plate->palette();
        p.setColor(QPalette::Window, Qt::blue);
        p.setColor(QPalette::WindowText, Qt::white);
        plate->setPalette(p);
        plate->setAlignment(Qt::AlignCenter);
        plate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // As high as the edit, so that a hidden field's row keeps its place.
        plate->setFixedSize(plate->fontMetrics().horizontalAdvance(QStringLiteral("N/A")) + 12,
                            edit->sizeHint().height());
        plate->hide();
        auto *noteLabel = new QLabel(note, this);
        noteLabel->setFont(noteFont);
        noteLabel->setWordWrap(true);
        QPalette np = noteLabel->palette();
        np.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
        noteLabel->setPalette(np);
        edit->setMinimumWidth(editWidth);
        grid->addWidget(caption, row, 0);
        grid->addWidget(plate, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(edit, row, 1);
        grid->addWidget(noteLabel, row, 2);
        // The order of the rows matters: the fields come first by number and the date comes last,
        // where SetOptionsBasedOnReferenceType expects it.
        m_rows.push_back({ caption, edit, noteLabel, plate });
    };
    for (int i = 0; i < Biblio::kFieldCount; ++i) {
        Captions[size_t(i)] = new QLabel(QString::fromUtf8(fields[i].caption), this);
        Edits[size_t(i)] = new QLineEdit(this);
        Edits[size_t(i)]->setObjectName(QLatin1String(fields[i].edit));
        addRow(i, Captions[size_t(i)], Edits[size_t(i)], QString::fromUtf8(fields[i].note));
        // textEdited is sent for the user's typing but not for setText or clear, so emptying the
        // fields by code does not count as an unsaved change.
        connect(Edits[size_t(i)], &QLineEdit::textEdited, this, [this] { bEntryEdited = true; });
    }
    lblDateRetrieved = new QLabel(QStringLiteral("Date Accessed Online"), this);
    editDate_RetrievedNew = new TEditDate(this);
    editDate_RetrievedNew->setObjectName(QStringLiteral("editDate_RetrievedNew"));
    // The date is not one of the numbered fields. It takes the row after them and must be added
    // last.
    addRow(Biblio::kFieldCount, lblDateRetrieved, editDate_RetrievedNew,
           QStringLiteral("(for web pages and other online sources - selected date will be auto-formatted for style)"));
    // The caption column is as wide as its longest caption (the title's changes with the type).
    int captionWidth = 0;
    for (const char *caption : { "Article Name or Page Title", "Article, Title, Section", "Article or Item Name" })
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(QString::fromUtf8(caption)));
    for (const TRow &r : m_rows)
        captionWidth = std::max(captionWidth, r.caption->sizeHint().width());
    grid->setColumnMinimumWidth(0, captionWidth);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    right->addLayout(grid);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral(" Add This Reference to Current Bibliography "), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnResetToBlank = new QPushButton(QStringLiteral(" Reset This Entry to Blank "), this);
    btnResetToBlank->setObjectName(QStringLiteral("btnResetToBlank"));
    btnFillinUsingCurrentWebPage = new QPushButton(QStringLiteral(" Create Entry from Current Tab "), this);
    btnFillinUsingCurrentWebPage->setObjectName(QStringLiteral("btnFillinUsingCurrentWebPage"));
    buttons->addWidget(btnFillinUsingCurrentWebPage);
    buttons->addWidget(btnResetToBlank);
    buttons->addWidget(btnOK);
    right->addLayout(buttons);
    outer->addLayout(right, 1);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnResetToBlank, &QPushButton::clicked, this, [this] { btnResetToBlankClick(true); });
    // Must come after all rows are added, and before the size is worked out below, because hidden
    // widgets do not count in the layout's minimum size.
    SetOptionsBasedOnReferenceType();
    // The designed client area, or more where the fields need it at this font.
    resize(QSize(947, 527).expandedTo(minimumSizeHint()));
}

void TfrmAddBiblioItem::CentreOnScreen(const QScreen *screen)
{
    if (!screen)
        return;
    // The available area leaves out panels and task bars, and its origin need not be 0,0 on a
    // second screen, so the offsets below are added to it.
    const QRect area = screen->availableGeometry();
    // The size the form shows at: its layout settled at this font (wrapped notes included).
    ensurePolished();
    if (layout())
        layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    // The frame that the window system adds is not known before the first showing: the client
    // area is centred, and the window's corner is kept on the screen.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // With an area 1920 wide starting at 0 and a form 947 wide, x is 973 / 2 = 486. A form wider
    // than the area would give a negative offset; the limit of 0 keeps its left edge on the
    // screen.
    const int x = area.x() + std::max(0, (area.width() - size.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - size.height()) / 2);
    move(x, y);
}

Biblio::TRefType TfrmAddBiblioItem::TypeInForce() const
{
    // Tests the first nine buttons only. The tenth needs no test, as it gives Other, the same
    // result as no checked button at all. Index 2, for instance, gives (2 + 1) * 10 = 30.
    for (size_t i = 0; i < 9; ++i)
        if (TypeButtons[i]->isChecked())
            return Biblio::TRefType(int(i + 1) * 10);
    return Biblio::TRefType::Other;
}

void TfrmAddBiblioItem::SetOptionsBasedOnReferenceType()
{
    // The last row is the date's, so one row more than the fields means that the form is complete.
    // Without this test the first button's toggle in the constructor would index missing rows.
    if (m_rows.size() < size_t(Biblio::kFieldCount) + 1)
        return; // still being built
    const Biblio::TRefType type = TypeInForce();
    // A hidden field keeps its text (it is stored with the entry); its plate says "N/A".
    const auto show = [](const TRow &r, bool shown) {
        r.caption->setVisible(shown);
        r.edit->setVisible(shown);
        r.note->setVisible(shown);
        r.plate->setVisible(!shown);
    };
    for (int i = 0; i < Biblio::kFieldCount; ++i)
        show(m_rows[size_t(i)], Biblio::FieldShown(type, Biblio::TField(i)));
    // The access date goes with online sources: it is shown wherever the URL is, and for an online
    // book in any case.
    show(m_rows.back(), Biblio::FieldShown(type, Biblio::URL) || type == Biblio::TRefType::BookOnline);
    // An empty caption means no change, so the label then keeps the text it has.
    if (const QString caption = Biblio::TitleCaption(type); !caption.isEmpty())
        Captions[Biblio::Title]->setText(caption);
}

// Reads the form as it stands and checks nothing. Texts of hidden fields are included, and an
// invalid access date becomes today's.
Biblio::TEntry TfrmAddBiblioItem::CurrentEntry() const
{
    Biblio::TEntry e;
    e.type = TypeInForce();
    for (size_t i = 0; i < size_t(Biblio::kFieldCount); ++i)
        e.fields[i] = Biblio::CleanField(Edits[i]->text());
    e.accessed = editDate_RetrievedNew->Date();
    if (!e.accessed.isValid())
        e.accessed = QDate::currentDate();
    return e;
}

// Returns true only when the entry was added. Both refusals leave the form open with its contents,
// and nothing reaches the bibliography until the date and then the entry have passed.
bool TfrmAddBiblioItem::btnOKClick()
{
    // A date accessed that is no date is not replaced by the one shown before it.
    if (!editDate_RetrievedNew->TakeTypedDate())
        return false;
    const Biblio::TEntry e = CurrentEntry();
    if (const QString message = Biblio::ValidationMessage(e); !message.isEmpty()) {
        SimpleCorvalWarningMessage(message, kMainBox);
        return false;
    }
    m_bibliography.Add(e, QDateTime::currentDateTime());
    bEntryEdited = false;
    // Blanks the form before it closes, without a question, as the entry is already stored. The
    // callback runs after that, so it finds the new entry in the bibliography and an empty form.
    btnResetToBlankClick(false);
    if (m_added)
        m_added();
    close();
    return true;
}

// Asks only when the caller wants it and something was typed, and only the answer No keeps the
// entry. The chosen type is left alone, while the access date returns to today.
void TfrmAddBiblioItem::btnResetToBlankClick(bool ask)
{
    if (ask && bEntryEdited &&
        MessageDlgCorval(QStringLiteral("Confirm Reset to Blank"),
                         QStringLiteral("\r\rYou have unsaved changes.  Continue to 'Reset to Blank'?"), kGlyphQuestion,
                         kButtonsYesNo, 0, kMainBox) == kResultNo)
        return;
    for (QLineEdit *e : Edits)
        e->clear();
    editDate_RetrievedNew->SetDate(QDate::currentDate());
    bEntryEdited = false;
}

// --- The bibliography window.

TfrmDBiblio::TfrmDBiblio(Biblio::TBibliography &bibliography, int &unsaved, QWidget *parent)
    : QDialog(parent)
    , m_bibliography(bibliography)
    , m_unsaved(unsaved)
{
    setObjectName(QStringLiteral("frmDBiblio"));
    setWindowTitle(QStringLiteral("Corvalon - Bibliography"));
    resize(860, 690);
    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto add = [&](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    QPushButton *purge = add("btnClearEntries", QStringLiteral(" Purge Entries "),
                             QStringLiteral("Removes any unsaved bibliography entries currently in memory"));
    QPushButton *load = add("btnLoadBiblio", QStringLiteral("&Open..."), QStringLiteral("Load a bibliography..."));
    QPushButton *save = add("btnSaveBiblio", QStringLiteral("&Save"), QStringLiteral("Save bibliography..."));
    QPushButton *clear = add("btnClearViewOnly", QStringLiteral(" Clear (view only) "),
                             QStringLiteral("Clears the current view of the built bibliography  (without purging any "
                                            "entries from memory)"));
    rbAPA = new QRadioButton(QStringLiteral(" APA"), this);
    rbAPA->setObjectName(QStringLiteral("rbAPA"));
    rbMLA = new QRadioButton(QStringLiteral(" MLA"), this);
    rbMLA->setObjectName(QStringLiteral("rbMLA"));
    // The two buttons share a parent and so exclude each other. One is checked from the start,
    // which lets the build look at rbAPA alone.
    rbMLA->setChecked(true);
    bar->addWidget(rbAPA);
    bar->addWidget(rbMLA);
    QPushButton *build = add("btnReformatBeblio", QStringLiteral(" Build It "), QString());
    bar->addStretch(1);
    QPushButton *done = add("btnOK", QStringLiteral(" Done "), QString());
    v->addLayout(bar);
    auto *labels = new QHBoxLayout;
    lblEntryCount = new QLabel(this);
    lblEntryCount->setObjectName(QStringLiteral("lblEntryCount"));
    lblWPBiblioDocName = new QLabel(this);
    lblWPBiblioDocName->setObjectName(QStringLiteral("lblWPBiblioDocName"));
    lblWPBiblioDocName->setTextFormat(Qt::PlainText); // a file's name, whatever it looks like
    labels->addWidget(lblEntryCount);
    labels->addStretch(1);
    labels->addWidget(lblWPBiblioDocName);
    v->addLayout(labels);
    rveBiblio = new TOutsideTextEdit(this); // what is pasted into it reads no file it names
    rveBiblio->setObjectName(QStringLiteral("rveBiblio"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    rveBiblio->document()->setDefaultFont(arial);
    // On the scale used for the hanging indent, where 48 is half an inch, this is a margin of one
    // inch.
    rveBiblio->document()->setDocumentMargin(96);
    v->addWidget(rveBiblio, 1);
    connect(purge, &QPushButton::clicked, this, [this] { btnPurgeClick(); });
    connect(load, &QPushButton::clicked, this, [this] { btnLoadBiblioClick(); });
    connect(save, &QPushButton::clicked, this, [this] { btnSaveBiblioClick(false); });
    // Empties the view only. The entries, the unsaved count and the file name stay, so Build It
    // brings the list back.
    connect(clear, &QPushButton::clicked, this, [this] { rveBiblio->clear(); });
    connect(build, &QPushButton::clicked, this, [this] { btnReformatBeblioClick(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmDBiblio::UpdateCount()
{
    lblEntryCount->setText(QStringLiteral("Number of Entries:  ") + QString::number(m_bibliography.Count()));
}

// The count is refreshed at each showing because entries can be added through the other form in
// the meantime.
void TfrmDBiblio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateCount();
}

// Rebuilds the whole view from the entries in memory, so text typed or pasted into it is lost. The
// style is read once at the start and applies to the heading and the entries alike.
void TfrmDBiblio::btnReformatBeblioClick()
{
    const bool apa = rbAPA->isChecked();
    rveBiblio->clear();
    QTextCursor c(rveBiblio->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat heading;
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    c.insertText(Biblio::Heading(apa), heading);
    // Starts a block with default formats, so that the heading's centring and bold type do not
    // carry over. The block after it leaves an empty line between heading and list.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertBlock();
    // A hanging indent of half an inch.
    QTextBlockFormat hanging;
    hanging.setLeftMargin(48);
    hanging.setTextIndent(-48);
    const QString shortFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The keys give the order of the list, while the entries lie in one flat list of 20 strings
    // each with the key first. For each key the first record that carries it is printed.
    for (const QString &key : m_bibliography.keys) {
        // The bound skips an incomplete record at the end: with 45 strings, the records at 0 and
        // 20 are looked at, and 40 is not because 60 exceeds 45.
        for (int i = 0; i + 20 <= m_bibliography.entries.size(); i += 20) {
            if (m_bibliography.entries[i] != key)
                continue;
            const std::optional<Biblio::TEntry> e =
                Biblio::EntryAt(m_bibliography.entries, i, shortFormat, QDate::currentDate());
            // A record that cannot be turned into an entry is left out of the view, and the build
            // goes on with the next key.
            if (!e)
                break;
            c.setBlockFormat(hanging);
            for (const Biblio::TPiece &p : Biblio::FormatEntry(*e, apa)) {
                QTextCharFormat f;
                f.setFontItalic(p.italic);
                c.insertText(p.text, f);
            }
            // The first new block drops the hanging indent and any italics and stays empty as a
            // spacer. The second is where the next entry starts.
            c.insertBlock(QTextBlockFormat(), QTextCharFormat());
            c.insertBlock();
            break;
        }
    }
    // The finished list is the starting point: undo cannot take the build apart, and only later
    // edits mark the document as modified.
    rveBiblio->document()->clearUndoRedoStacks();
    rveBiblio->document()->setModified(false);
}

// Writes to the current file without asking when there is one, unless askName is true. Returns
// false when the user cancels or the write fails, and in both cases the unsaved count and the
// current file stay as they were.
bool TfrmDBiblio::btnSaveBiblioClick(bool askName)
{
    QString path = sCurBiblioFile;
    if (askName || path.isEmpty()) {
        QDir().mkpath(docsDir());
        path = FileDialogs::saveFileName(this, QStringLiteral("Save Bibliography Entries as"),
                                         docsDir() + Biblio::ProposedFileName(QDate::currentDate()), kBbdFilter,
                                         QStringLiteral("bbd"));
        if (path.isEmpty())
            return false;
    }
    if (!writeFileAtomically(path, m_bibliography.FileText())) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe bibliography was not saved:\r") + path, kMainBox);
        return false;
    }
    m_unsaved = 0;
    sCurBiblioFile = path;
    lblWPBiblioDocName->setText(QFileInfo(path).fileName());
    return true;
}

void TfrmDBiblio::btnLoadBiblioClick()
{
    // The answer Yes only ends the loading, so that the user can press Save first; nothing is
    // saved from here. Any other answer goes on to the file dialog.
    if (m_unsaved > 0 && m_bibliography.Count() > 0 &&
        MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\r\rWarning:  There are ") + QString::number(m_unsaved) +
                             QStringLiteral(" unsaved bibliography entries in memory.\r\rDo you wish to save them "
                                            "before opening another set of bibliography entries?\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) == kResultYes)
        return;
    QDir().mkpath(docsDir());
    const QString path = FileDialogs::openFileName(this, QStringLiteral("Load Bibliography"), docsDir(), kBbdFilter);
    if (path.isEmpty())
        return; // the entries in memory stay
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &exists, &ok);
    QString error;
    // The order of the tests matters: Load sees the bytes only if the file exists and was read in
    // full. When reading already failed, the error text in the message is empty.
    if (!exists || !ok || !m_bibliography.Load(bytes, &error)) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe bibliography could not be loaded:\r") + path +
                                       QStringLiteral("\r\r") + error,
                                   kMainBox);
        return;
    }
    // Reached only after a successful load, when memory matches the file. The view is not rebuilt
    // here, so it still shows the earlier list until Build It is pressed.
    m_unsaved = 0;
    sCurBiblioFile = path;
    lblWPBiblioDocName->setText(QFileInfo(path).fileName());
    UpdateCount();
    const int n = m_bibliography.Count();
    SimpleCorvalInfoMessage(
        n == 0 ? QStringLiteral("\r\r   0 entries loaded.  (Bibliography file is empty)")
               : QStringLiteral("\r\r   ") + QString::number(n) +
                QStringLiteral(" entries loaded.\r\r   Press 'Build It' to view loaded bibliography."),
        kMainBox);
}

// Asks only when unsaved entries would be lost, and No leaves everything in place. The file on
// disk is not touched.
void TfrmDBiblio::btnPurgeClick()
{
    if (m_unsaved > 0 && m_bibliography.Count() > 0 &&
        MessageDlgCorval(QStringLiteral("Confirm"),
                         QStringLiteral("\r\rThere are ") + QString::number(m_unsaved) +
                             QStringLiteral(" unsaved bibliography entries in memory.  Continue to purge entries?\r"),
                         kGlyphQuestion, kButtonsYesNo, 0, kMainBox) == kResultNo)
        return;
    rveBiblio->clear();
    // With no current file, the next save asks for a name and does not write the new entries over
    // the file used before.
    sCurBiblioFile.clear();
    lblWPBiblioDocName->clear();
    m_bibliography.Clear();
    m_unsaved = 0;
    UpdateCount();
}
