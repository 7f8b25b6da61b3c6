// Veda Vuzo, the word flagger: the word lists' file and memos, the scan of a tab's page and its
// frames, and the floating panel that lists what the scan found.
#include "flagwords.h"
#include "navigationmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/windowhelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/atomicfile.h"
#include "platform/blankpage.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The name is appended straight to sUserKvdatDir, so that directory has to end in its own
// separator for the file to land inside it. Loading and applying the lists both build the path
// this way.
const QString kFlagWordsFile = QStringLiteral("flagwords.dat");
// Each document of a page has its frames scanned up to this many.
constexpr int kFramesPerDocument = 100;

// The parent owns what is made here, and x and y count from the parent's top left corner. No
// show() is called: a control made while its parent is hidden appears together with the parent,
// which is how the panel's controls come up.
template<class T>
T *place(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, w, h);
    return control;
}

TImgBtn *flatButton(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h)
{
    TImgBtn *b = place<TImgBtn>(parent, name, x, y, w, h);
    b->setCaption(caption);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    QLabel *l = place<QLabel>(parent, name, x, y, w, h);
    l->setText(text);
    // The panel is narrow: a caption takes a smaller font rather than lose its end. Each size
    // tried loads a font, so the caption is fitted when it first shows.
    RunOnFirstShow(l, [l, text, w] {
        QFont f = l->font();
        // The font shrinks by half a point at a time until the text fits: from 8 points it tries
        // 7.5, 7 and 6.5. It stops at 6.5 even if the text is still too wide. A font sized in
        // pixels reports a point size of -1, so the loop never starts for it.
        while (QFontMetrics(f).horizontalAdvance(text) > w && f.pointSizeF() > 6.5) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
    });
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, int x, int y, int w, int h, const QColor &text)
{
    auto *m = place<QPlainTextEdit>(parent, name, x, y, w, h);
    // Without wrapping, one visible row is one entry of the list, and the block count in
    // memoSessionOnlyChange equals the number of rows on view.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = m->palette();
    palette.setColor(QPalette::Text, text);
    m->setPalette(palette);
    return m;
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    if (!memo)
        return;
    // Text set by the program must not count as an edit. With signals open, loading the file would
    // run memoRedChange and enable Apply although nothing differs from the file.
    const QSignalBlocker quiet(memo);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QString memoText(const QPlainTextEdit *memo)
{
    // A memo that has not been built reads as empty. Scans rely on this, because memoSessionOnly
    // does not exist until BuildFlaggerPanel has run.
    return memo ? memo->toPlainText() : QString();
}

// The object a sender marker of the window holds (none before the window made it).
QObject *senderOf(const QPointer<QObject> *marker)
{
    return marker ? marker->data() : nullptr;
}

bool shown(const QWidget *w)
{
    // isVisible() is also false when a parent is hidden, so a panel inside a hidden window counts
    // as not shown.
    return w && w->isVisible();
}

// Moves a child panel with the mouse while the left button, pressed on the panel's background or
// on one of its labels, is held, as a window moves by its caption; the panel stays inside its
// parent.
class TPanelDragger : public QObject
{
public:
    // The dragger is a child of the panel and goes away with it, which keeps m_panel valid for as
    // long as the filter lives. The caller still has to install it on each widget that should act
    // as a handle.
    TPanelDragger(QWidget *panel, std::function<void()> moved)
        : QObject(panel)
        , m_panel(panel)
        , m_moved(std::move(moved))
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            m_dragging = true;
            // The offset is the pointer's global position less the panel's position in its parent.
            // With the pointer at (900, 300) and the panel at (700, 34) it is (200, 266); a move
            // to (910, 320) then puts the panel at (710, 54). Global positions keep the sum the
            // same whichever label was pressed and while the panel moves under the pointer.
            m_offset = e->globalPosition().toPoint() - m_panel->pos();
            return false;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            // The held button is checked as well as m_dragging, so a release that never reached
            // this filter does not leave the panel stuck to the pointer.
            if (!m_dragging || !(e->buttons() & Qt::LeftButton) || !m_panel->parentWidget())
                return false;
            const QSize room = m_panel->parentWidget()->size() - m_panel->size();
            const QPoint to = e->globalPosition().toPoint() - m_offset;
            // In a parent 1000 wide, a panel 121 wide can have x from 0 to 879. If the parent is
            // smaller than the panel the room is negative; qMax raises it to 0, since qBound needs
            // an upper bound no lower than the lower one.
            m_panel->move(qBound(0, to.x(), qMax(0, room.width())), qBound(0, to.y(), qMax(0, room.height())));
            if (m_moved)
                m_moved();
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return false;
        default:
            return false;
        }
    }

private:
    QWidget *m_panel;
    std::function<void()> m_moved;
    bool m_dragging = false;
    QPoint m_offset;
};

// Passes the list's presses and keys to the module's handlers once the list has acted on them
// (its selection follows the press first).
class TListEvents : public QObject
{
public:
    TListEvents(QObject *parent, std::function<void(Qt::MouseButton)> pressed, std::function<void(int)> key)
        : QObject(parent)
        , m_pressed(std::move(pressed))
        , m_key(std::move(key))
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            // The zero timer runs the handler after the list has processed this press, so the
            // handler reads the new selection. Only the button is captured because the event is
            // gone by then, and with this object as context the call is dropped if the list is
            // destroyed first.
            QTimer::singleShot(0, this, [this, button] { m_pressed(button); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter is handled at once and kept from the list. Other keys return false and
                // reach it as usual.
                m_key(key);
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(Qt::MouseButton)> m_pressed;
    std::function<void(int)> m_key;
};

} // namespace

// ---- the controls --------------------------------------------------------------------------------

void TNavigationModule::BuildVedaVuzoControls(const TFlaggerPlaces &places)
{
    TFlaggerControls &c = Flagger;
    // The places are stored before anything is built because the other methods find the panel, the
    // button and the senders through this copy. A place may be null: its block below is skipped,
    // and the methods that use its controls test for null first.
    c.places = places;

    // The panel: 121 x 418, light yellow, over the page beside its right edge. Its controls are
    // made when it first has something to show (BuildFlaggerPanel, from the only place that
    // shows it): most windows never show it.
    if (QWidget *p = places.pnlFlagger) {
        // The size fits the layout in BuildFlaggerPanel: the widest controls start at 4 and are
        // 113 wide, leaving 4 at the right, and the bottom buttons end at 390 + 22 = 412. Moving a
        // control there may mean changing this size.
        p->resize(121, 418);
        if (auto *panel = qobject_cast<TPanel *>(p)) {
            panel->setColor(QColor(255, 255, 210));
            panel->setBevelOuter(TPanel::TBevel::None);
        }
        SetControlHint(p, QStringLiteral("(click and drag this box to relocate it)"));
    }

    // The preference page: the three lists and their Apply button, beside the page's switches.
    if (QWidget *page = places.tsFlaggerGestures) {
        // Each row carries the address of the field to fill, so one loop both makes a memo and
        // stores it. The columns start at 440, 610 and 780, each 160 wide with a gap of 10.
        const std::tuple<QPlainTextEdit **, const char *, const char *, QColor> memos[] = {
            { &c.memoRed, "memoRed", "Red list", QColor(205, 4, 7) },
            { &c.memoBlue, "memoBlue", "Blue list", QColor(20, 89, 190) },
            { &c.memoGreen, "memoGreen", "Green list", QColor(0, 117, 0) },
        };
        int x = 440;
        for (const auto &[slot, name, caption, colour] : memos) {
            label(page, "", QLatin1String(caption), x, 8, 160, 16);
            *slot = memo(page, name, x, 26, 160, 300, colour);
            SetControlHint(*slot,
                           QStringLiteral("(add one word or phrase per line; a leading + matches whole words only)"));
            // The three memos share one handler, since a single Apply button saves them all. The
            // memos are connected before that button exists, which is why the handler checks it
            // for null.
            QObject::connect(*slot, &QPlainTextEdit::textChanged, page, [this] { memoRedChange(); });
            x += 170;
        }
        c.btnApplyFlagLists = flatButton(page, "btnApplyFlagLists", QStringLiteral(" Apply "), 440, 334, 80, 22);
        // Apply stays disabled until a memo changes, and is disabled again by each apply.
        c.btnApplyFlagLists->setEnabled(false);
        QObject::connect(c.btnApplyFlagLists, &TImgBtn::clicked, page,
                         [this] { btnApplyFlagListsClick(Flagger.btnApplyFlagLists); });
    }

    // The control panel's button: a click shows or hides the panel, a right press offers the
    // switch and the setup.
    if (TImgBtn *button = places.btnWordFlagger) {
        c.popupWordFlagger = new QMenu(button);
        c.popupWordFlagger->setObjectName(QStringLiteral("popupWordFlagger"));
        c.miTurnWordFlaggerOnOff = c.popupWordFlagger->addAction(QStringLiteral("Turn on Veda Vuzo"));
        c.miTurnWordFlaggerOnOff->setObjectName(QStringLiteral("miTurnWordFlaggerOnOff"));
        c.miWordFlaggerSetup = c.popupWordFlagger->addAction(QStringLiteral("Veda Vuzo Setup..."));
        c.miWordFlaggerSetup->setObjectName(QStringLiteral("miWordFlaggerSetup"));
        // The captions given above are only starting texts. The setting can change elsewhere, so
        // the on/off caption is rewritten each time the menu is about to open.
        QObject::connect(c.popupWordFlagger, &QMenu::aboutToShow, button,
                         [this] { UpdateVedaVuzoButtonHintAndMenuCaption(); });
        QObject::connect(c.miTurnWordFlaggerOnOff, &QAction::triggered, button,
                         [this] { miTurnWordFlaggerOnOffClick(); });
        QObject::connect(c.miWordFlaggerSetup, &QAction::triggered, button, [this] {
            if (Flagger.places.ShowSetupPage)
                Flagger.places.ShowSetupPage();
        });
        QObject::connect(button, &TImgBtn::mouseDown, button,
                         [this](Qt::MouseButton b) { btnWordFlaggerMouseDown(b); });
    }
}

// The list view doubles as the mark that the panel is built, so later calls return at once. The
// scan's fill step calls this before it shows the panel or touches its controls; until then all of
// them are null and their users have to test for that.
void TNavigationModule::BuildFlaggerPanel()
{
    TFlaggerControls &c = Flagger;
    QWidget *p = c.places.pnlFlagger;
    if (!p || c.listviewFlagged)
        return;
    c.btnFlagRed = place<TImgBtn>(p, "btnFlagRed", 4, 4, 22, 22);
    c.btnFlagBlue = place<TImgBtn>(p, "btnFlagBlue", 28, 4, 22, 22);
    c.btnFlagGreen = place<TImgBtn>(p, "btnFlagGreen", 52, 4, 22, 22);
    c.btnHighlightAll = place<TImgBtn>(p, "btnHighlightAll", 76, 4, 22, 22);
    const std::pair<TImgBtn *, const char *> flagHints[] = {
        { c.btnFlagRed, "Highlight all Red List words found" },
        { c.btnFlagBlue, "Highlight all Blue List words found" },
        { c.btnFlagGreen, "Highlight all Green List words found" },
        { c.btnHighlightAll, "Highlight all words found" },
    };
    for (const auto &[button, hint] : flagHints) {
        SetControlHint(button, QLatin1String(hint));
        button->hide();
        // Each button passes itself to one shared handler, which compares the pointer with the
        // four fields to choose the lists. The buttons start hidden and the fill step shows those
        // whose colour had hits.
        QObject::connect(button, &TImgBtn::clicked, button, [this, button] { btnFlagRedClick(button); });
    }
    c.imageCloseFlagPanel = place<TImage>(p, "imageCloseFlagPanel", 104, 12, 12, 12);
    SetControlHint(c.imageCloseFlagPanel, QStringLiteral("Close the Veda Vuzo panel"));
    TClickRelay::OnMouseDown(c.imageCloseFlagPanel, [this](Qt::MouseButton) { imageCloseFlagPanelMouseDown(); });
    TClickRelay::OnMouseUpAt(c.imageCloseFlagPanel,
                             [this](Qt::MouseButton, const QPoint &at) { imageCloseFlagPanelMouseUp(at); });

    c.lblFlagger = label(p, "lblFlagger", QStringLiteral("Flagged Terms Found"), 4, 30, 113, 14);
    SetControlHint(c.lblFlagger,
                   QStringLiteral("any 'unresponsive' matches shown below may be concealed in "
                                  "drop-down lists or hidden/expandable HTML objects"));
    c.listviewFlagged = place<QTreeWidget>(p, "listviewFlagged", 4, 46, 113, 170);
    QTreeWidget *list = c.listviewFlagged;
    list->setColumnCount(3);
    list->setHeaderLabels({ QStringLiteral("Found"), QStringLiteral("Color"), QStringLiteral("WholeYN") });
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 98);
    // Only the term is on view. Column 1 holds the colour letter, R, B or G, that the fill step
    // writes for each row.
    list->setColumnHidden(1, true);
    list->setColumnHidden(2, true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected, but finding and highlighting work on a single term: with two
    // or more rows selected their buttons are disabled and selectedTerm returns an empty string.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette white = list->palette();
    white.setColor(QPalette::Base, Qt::white);
    list->setPalette(white);
    SetControlHint(list, QStringLiteral("right-click to find, double-click to find and highlight"));
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this] { listviewFlaggedSelectItem(); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, list, [this] { listviewFlaggedDblClick(); });
    auto *events = new TListEvents(
        list, [this](Qt::MouseButton button) { listviewFlaggedMouseDown(button); },
        [this](int key) { listviewFlaggedKeyPress(key); });
    // In Qt an item view gets its mouse presses through its viewport and its keys itself, so the
    // filter has to sit on both.
    list->viewport()->installEventFilter(events);
    list->installEventFilter(events);

    c.btnHighlightFlagged =
        flatButton(p, "btnHighlightFlagged", QStringLiteral(" Highlight Selected "), 4, 220, 113, 20);
    c.btnFindFlagged = flatButton(p, "btnFindFlagged", QStringLiteral(" Find Selected "), 4, 242, 113, 20);
    c.btnHighlightFlagged->setEnabled(false);
    c.btnFindFlagged->setEnabled(false);
    QObject::connect(c.btnHighlightFlagged, &TImgBtn::clicked, p, [this] { btnHighlightFlaggedClick(); });
    QObject::connect(c.btnFindFlagged, &TImgBtn::clicked, p, [this] { btnFindFlaggedClick(); });

    c.Label64 = label(p, "Label64", QStringLiteral("Session-only words"), 4, 268, 113, 14);
    c.Label66 = label(p, "Label66", QStringLiteral("to show with red list:"), 4, 282, 113, 14);
    SetControlHint(c.Label66,
                   QStringLiteral("(words entered on the session-only list will appear as Red List "
                                  "items when found)"));
    c.memoSessionOnly = memo(p, "memoSessionOnly", 4, 298, 113, 86, QColor(205, 4, 7));
    c.memoSessionOnly->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetControlHint(c.memoSessionOnly, QStringLiteral("(add one word or phrase per line)"));
    QObject::connect(c.memoSessionOnly, &QPlainTextEdit::textChanged, p, [this] { memoSessionOnlyChange(); });

    c.btnApplyFlagged2 = flatButton(p, "btnApplyFlagged2", QStringLiteral(" Apply "), 4, 390, 54, 22);
    c.btnApplyFlagged2->setEnabled(false);
    SetControlHint(c.btnApplyFlagged2,
                   QStringLiteral("Apply session-only words/phrases and close the Veda Vuzo panel"));
    QObject::connect(c.btnApplyFlagged2, &TImgBtn::clicked, p,
                     [this] { btnApplyFlagListsClick(Flagger.btnApplyFlagged2); });
    c.btnSetupWordFlagger = flatButton(p, "btnSetupWordFlagger", QStringLiteral(" Setup "), 62, 390, 55, 22);
    SetControlHint(c.btnSetupWordFlagger, QStringLiteral("Open User Preferences to adjust Veda Vuzo settings"));
    QObject::connect(c.btnSetupWordFlagger, &TImgBtn::clicked, p, [this] {
        if (Flagger.places.ShowSetupPage)
            Flagger.places.ShowSetupPage();
    });

    // The panel moves by its background and its three labels.
    auto *dragger = new TPanelDragger(p, [this] { bFlaggerPanelMoved = true; });
    // The casts give the braced list a single element type; with a mix of QWidget and QLabel
    // pointers the loop would not compile.
    for (QWidget *handle : { p, static_cast<QWidget *>(c.lblFlagger), static_cast<QWidget *>(c.Label64),
                             static_cast<QWidget *>(c.Label66) })
        handle->installEventFilter(dragger);
    // Their pictures come from the window, as those of controls it built.
    Window.AdoptControls(*p);
}

void TNavigationModule::PlaceFlaggerPanel()
{
    QWidget *p = Flagger.places.pnlFlagger;
    if (!p || !p->parentWidget())
        return;
    // Anchored at the top right of the page area until the user moves it.
    const QWidget *parent = p->parentWidget();
    // In a parent 1000 wide the panel goes to x = 1000 - 121 - 24 = 855. In one 130 wide the sum
    // is -15, and qMax keeps the panel at the left edge. After the first drag the position is left
    // alone, but the panel is still raised above its siblings.
    if (!bFlaggerPanelMoved)
        p->move(qMax(0, parent->width() - p->width() - 24), 34);
    p->raise();
}

// ---- the switch ----------------------------------------------------------------------------------

bool TNavigationModule::bAlertWhenFlaggedWordsFound() const
{
    // The setting is read anew on each call, so a switch-off takes effect at once. The scan
    // depends on this when it asks again after loading the file.
    return Prf.boolValue(QStringLiteral("AlrWhFlgWFd"));
}

// Called when the word file cannot be read or written. Both callers clear bFlagWordsLoaded first,
// so the next scan that gets past the switch tries the file again.
void TNavigationModule::SwitchVedaVuzoOffAfterError()
{
    // The preference box and the setting stay as the user left them: ticking the box again (or
    // the next start) switches Veda Vuzo on again.
    Prf.set(QStringLiteral("AlrWhFlgWFd"), false);
    UpdateVedaVuzoButtonHintAndMenuCaption();
}

void TNavigationModule::UpdateVedaVuzoButtonHintAndMenuCaption()
{
    const bool on = bAlertWhenFlaggedWordsFound();
    const TFlaggerPlaces &places = Flagger.places;
    // The hint texts are reached through pointers, and a null one leaves the button's present hint
    // as it is.
    const QString *hint = on ? places.sVedaVuzoOnHint : places.sVedaVuzoOffHint;
    if (places.btnWordFlagger && hint)
        SetControlHint(places.btnWordFlagger, *hint);
    if (Flagger.miTurnWordFlaggerOnOff)
        Flagger.miTurnWordFlaggerOnOff->setText(on ? QStringLiteral("Turn off Veda Vuzo")
                                                   : QStringLiteral("Turn on Veda Vuzo"));
}

void TNavigationModule::miTurnWordFlaggerOnOffClick()
{
    // The preference page's box is the switch: ticking it writes the setting and brings the
    // captions and the panel along.
    QCheckBox *box = Flagger.places.cbxAlertWhenFlaggedWordsFound;
    const bool on = !bAlertWhenFlaggedWordsFound();
    // setChecked() emits nothing when the state stays the same. If an error cleared the setting
    // while the box stayed ticked, on is true and the box is already checked, so going through the
    // box would do nothing and the setting has to be written below. A missing box takes the same
    // way.
    if (box && box->isChecked() != on) {
        box->setChecked(on);
        return;
    }
    // Switched off by an error while the box stayed ticked: on again for this run.
    Prf.set(QStringLiteral("AlrWhFlgWFd"), on);
    UpdateVedaVuzoButtonHintAndMenuCaption();
}

void TNavigationModule::btnWordFlaggerMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::RightButton || !Flagger.popupWordFlagger || !Flagger.places.btnWordFlagger)
        return;
    TImgBtn *button = Flagger.places.btnWordFlagger;
    UpdateVedaVuzoButtonHintAndMenuCaption();
    // The point is the button's bottom left corner in screen coordinates, so the menu opens
    // beneath it.
    PopupMenuThroughSeam(Flagger.popupWordFlagger, button->mapToGlobal(QPoint(0, button->height())));
}

// ---- the file and the memos -----------------------------------------------------------------------

void TNavigationModule::LoadVedaVuzoFlagWordsFile()
{
    // Cleared before the read, so a failed load leaves no words from an earlier one. A forced scan
    // after that goes ahead with an empty list.
    slistFlagWords.clear();
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(sUserKvdatDir + kFlagWordsFile, &exists, &ok);
    // A missing file and an unreadable one are treated alike: the memos keep their text and Veda
    // Vuzo is switched off.
    if (!exists || !ok) {
        bFlagWordsLoaded = false;
        SwitchVedaVuzoOffAfterError();
        return;
    }
    slistFlagWords = FlagWords::ParseFile(bytes);
    const FlagWords::TMemoLines memos = FlagWords::MemosFromEntries(slistFlagWords);
    setMemoLines(Flagger.memoRed, memos.red);
    setMemoLines(Flagger.memoBlue, memos.blue);
    setMemoLines(Flagger.memoGreen, memos.green);
    // Set even when the file yields no entries, so an empty list is not read again for each scan.
    // The scan tests the list for emptiness on its own.
    bFlagWordsLoaded = true;
}

// Both Apply buttons come here and both save all three colour memos; Sender only decides what
// happens to the panel afterwards. The session-only words join the list in memory after a
// successful write.
void TNavigationModule::btnApplyFlagListsClick(QObject *Sender)
{
    const QStringList entries =
        FlagWords::EntriesFromMemos(memoText(Flagger.memoRed), memoText(Flagger.memoBlue), memoText(Flagger.memoGreen));
    slistFlagWords = entries;
    if (writeFileAtomically(sUserKvdatDir + kFlagWordsFile, FlagWords::FileBytes(entries))) {
        // The session-only words stand first, as red words; the file never holds them.
        slistFlagWords = FlagWords::WithSessionWords(entries, memoText(Flagger.memoSessionOnly));
        bFlagWordsLoaded = true;
    } else {
        bFlagWordsLoaded = false;
        SwitchVedaVuzoOffAfterError();
    }
    // One apply covers the memos behind both buttons, so both are disabled whichever was clicked.
    // The panel's button may not exist yet.
    for (TImgBtn *apply : { Flagger.btnApplyFlagLists, Flagger.btnApplyFlagged2 })
        if (apply)
            apply->setEnabled(false);

    QWidget *panel = Flagger.places.pnlFlagger;
    const bool fromPanel = Sender && Sender == Flagger.btnApplyFlagged2;
    // Set before the rescan below, which reads it: from now on, session-only text that is not
    // blank makes a scan run even with the setting off.
    if (fromPanel)
        bSessionWordsApplied = true;
    // A rescan follows an apply from the panel, or one from the preference page while the panel is
    // on view. Otherwise the words are just saved and wait for the next scan.
    if (!fromPanel && !(Sender && Sender == Flagger.btnApplyFlagLists && shown(panel)))
        return;
    // The panel is hidden first and the rescan is given no sender, so the panel comes back only if
    // the new words are found.
    if (panel)
        panel->hide();
    Window.Window().update();
    RunWordFlaggerOnTabAndFillFlaggedList(nullptr, Slots.pGlobalActiveTP, browserOf(activeSlot()), false);
}

void TNavigationModule::memoRedChange()
{
    // Changes during startup are not the user's edits and leave Apply disabled.
    if (!bStartingUp && Flagger.btnApplyFlagLists)
        Flagger.btnApplyFlagLists->setEnabled(true);
}

void TNavigationModule::memoSessionOnlyChange()
{
    QPlainTextEdit *m = Flagger.memoSessionOnly;
    if (!m)
        return;
    if (shown(Flagger.places.pnlFlagger) && Flagger.btnApplyFlagged2)
        Flagger.btnApplyFlagged2->setEnabled(true);
    // Each line is one block and an empty memo has one, so the scroll bar appears from the sixth
    // line. A line break after the fifth line already counts as that sixth.
    m->setVerticalScrollBarPolicy(m->blockCount() >= 6 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// ---- the scan ------------------------------------------------------------------------------------

void TNavigationModule::RunWordFlaggerOnTabAndFillFlaggedList(QObject *Sender, TTabPanel *tab, TEmbeddedWB *browser,
                                                              bool force)
{
    // Fills the tab's hit lists and the panel from a finished scan.
    const auto fill = [this](QObject *sender, TTabPanel *tp, const FlagWords::THits &hits) {
        // The hits stay with the tab, so btnFlagRedClick can highlight them later without another
        // scan.
        if (tp) {
            tp->Tab().slistRed = hits.red;
            tp->Tab().slistBlu = hits.blue;
            tp->Tab().slistGre = hits.green;
        }
        TFlaggerControls &c = Flagger;
        const QObject *shortcut = senderOf(c.places.pShortcutSender);
        // The null test matters: with no sender given and no shortcut object made, both pointers
        // are null and would otherwise compare equal.
        const bool byShortcut = sender && sender == shortcut;
        // The panel's controls, the first time it has something to show.
        if (byShortcut || !hits.isEmpty())
            BuildFlaggerPanel();
        // Buttons left from the previous scan are hidden before those with hits are shown again.
        // They are null if the panel has not been built.
        for (TImgBtn *b : { c.btnFlagRed, c.btnFlagBlue, c.btnFlagGreen, c.btnHighlightAll })
            if (b)
                b->hide();
        int colours = 0;
        // The button pointers are copied here, so this table has to come after BuildFlaggerPanel;
        // built earlier, it would hold nulls on the first scan with hits.
        const std::tuple<const QStringList &, const char *, TImgBtn *> lists[] = {
            { hits.red, "R", c.btnFlagRed },
            { hits.blue, "B", c.btnFlagBlue },
            { hits.green, "G", c.btnFlagGreen },
        };
        for (const auto &[list, letter, button] : lists) {
            if (list.isEmpty())
                continue;
            ++colours;
            if (c.listviewFlagged) {
                const QColor colour = FlagWords::RowColour(QLatin1String(letter)).value_or(Qt::black);
                for (const QString &hit : list) {
                    auto *row = new QTreeWidgetItem(c.listviewFlagged, { hit, QLatin1String(letter) });
                    row->setForeground(0, colour);
                }
            }
            if (button)
                button->show();
        }
        // With three red hits, none blue and one green, colours is 2 and the button for all
        // appears. With a single colour it would only repeat that colour's own button.
        if (colours >= 2 && c.btnHighlightAll)
            c.btnHighlightAll->show();
        const TTabPanel *active = Slots.pGlobalActiveTP;
        // A request through the shortcut sender shows the panel even with no hits, so that
        // session-only words can be entered. Any other scan needs hits, and the active tab must
        // not be at sAboutClicks.
        if (byShortcut || (!hits.isEmpty() && !(active && active->Tab().sURL == sAboutClicks))) {
            if (QWidget *panel = c.places.pnlFlagger) {
                PlaceFlaggerPanel();
                panel->show();
            }
        }
        if (byShortcut && c.memoSessionOnly)
            c.memoSessionOnly->setFocus(Qt::OtherFocusReason);
    };

    GuardedStep([&] {
        // Old results go before any of the early returns, so a page that is not scanned does not
        // keep the hits of the page before it.
        if (tab) {
            tab->Tab().slistRed.clear();
            tab->Tab().slistBlu.clear();
            tab->Tab().slistGre.clear();
        }
        // The fill step only appends rows. Clearing here, together with the rule that only the
        // latest scan may fill, keeps rows from doubling when scans overlap.
        if (Flagger.listviewFlagged)
            Flagger.listviewFlagged->clear();
        if (bSessionWordsApplied && !memoText(Flagger.memoSessionOnly).trimmed().isEmpty())
            force = true;
        // An unforced scan leaves this block with a browser that exists and has a real address. A
        // forced one skips these tests, so the browser may still be null until the check further
        // down.
        if (!force) {
            if (!bAlertWhenFlaggedWordsFound() || !browser || browser->LocationURL().isEmpty() ||
                browser->LocationURL() == kAboutBlank)
                return;
        }
        if (!bFlagWordsLoaded)
            LoadVedaVuzoFlagWordsFile();
        // The setting is asked for a second time because the load just above switches it off when
        // the file cannot be read.
        if (!force && !(bAlertWhenFlaggedWordsFound() && !slistFlagWords.isEmpty()))
            return;
        // Only a scan that goes ahead supersedes one still waiting for its page: a page parse
        // while Veda Vuzo is off must not drop the answer the user asked for.
        const int generation = ++iFlagScanGeneration;
        // A forced scan with nothing to read still runs the fill step with no hits, so the
        // shortcut can open the panel without a page.
        if (!tab || !browser || browser->LocationURL().isEmpty()) {
            fill(Sender, tab, {});
            return;
        }
        // The body text of every document of the page, frames of other sites too. The answer
        // counts only while this is the latest scan, and the tab is there, not closing and still
        // showing the address asked about.
        const int n = slotOf(browser);
        // The answer comes later, so everything it needs is copied or guarded here. The entries
        // are the list as it stands now: an apply during the wait does not change what this scan
        // looks for.
        const QString address = browser->LocationURL();
        QPointer<TTabPanel> tabGuard(tab);
        QPointer<TEmbeddedWB> browserGuard(browser);
        QPointer<QObject> senderGuard(Sender);
        // A QPointer is null both when no sender was given and when the sender has since been
        // destroyed. This flag tells the two apart, and only the second drops the answer.
        const bool hadSender = Sender != nullptr;
        const std::weak_ptr<int> moduleAlive = m_alive;
        const QStringList entries = slistFlagWords;
        TSnapshotOptions options;
        options.parts = TSnapshotOptions::Text;
        options.textLimit = int(FlagWords::kScanTextLimit);
        // A frame that is slow to answer (a busy machine, a page still loading) leaves the
        // snapshot incomplete: it is asked once more before the words it holds are missed.
        using TAnswer = std::function<void(const TDocSnapshot &, bool)>;
        // The step must refer to itself through self. If its body named answer, the default
        // capture would copy the shared pointer into the function it owns, and that cycle would
        // never be freed.
        const auto answer = std::make_shared<TAnswer>();
        const std::weak_ptr<TAnswer> self = answer; // the pending request holds the step, not the step itself
        *answer = [=, this](const TDocSnapshot &snapshot, bool lastTry) {
            // The module's life is tested first, because the comparisons after it read members and
            // would touch a destroyed module.
            if (moduleAlive.expired() || generation != iFlagScanGeneration || windowGoingAway())
                return;
            if (!tabGuard || !browserGuard || browserGuard->LocationURL() != address ||
                (n != 0 && TabSlots && TabSlots->Slot[n].bSlotClosed) || (hadSender && !senderGuard))
                return;
            // A scan makes at most two requests. The second answer arrives with lastTry true,
            // passes through the same checks and is used even if it is still incomplete.
            if (!snapshot.complete && !lastTry) {
                if (const std::shared_ptr<TAnswer> step = self.lock())
                    browserGuard->RequestSnapshot(options, [step](const TDocSnapshot &retry) { (*step)(retry, true); });
                return;
            }
            GuardedStep([&] {
                FlagWords::THits hits;
                QHash<int, int> framesOf; // frames scanned per document
                QSet<int> skipped;
                for (int i = 0; i < snapshot.docs.size(); ++i) {
                    const TDocInfo &doc = snapshot.docs.at(i);
                    // The top document has a negative parent and is always scanned. The count goes
                    // up before the comparison, so of 130 frames in one document the first 100 are
                    // scanned and 30 skipped. Frames inside a skipped frame are skipped too, which
                    // needs a parent to stand before its children in docs.
                    if (doc.parent >= 0 &&
                        (skipped.contains(doc.parent) || ++framesOf[doc.parent] > kFramesPerDocument)) {
                        skipped.insert(i);
                        continue;
                    }
                    // All documents add to the same hits, so the panel is filled once for the
                    // whole page.
                    FlagWords::ScanText(doc.bodyText, entries, hits);
                }
                fill(senderGuard.data(), tabGuard.data(), hits);
            });
        };
        // The pending request owns the step through this capture; once the last request lets go of
        // it, the step is freed.
        browser->RequestSnapshot(options, [answer](const TDocSnapshot &snapshot) { (*answer)(snapshot, false); });
    });
}

void TNavigationModule::ShowFlaggedWordspanel1Click()
{
    // Without an active tab and browser nothing happens here, whereas btnWordFlaggerClick scans
    // anyway and can open an empty panel. The shortcut sender is passed on so that the panel opens
    // with no hits as well, and force gets past the switch.
    TTabPanel *tab = Slots.pGlobalActiveTP;
    TEmbeddedWB *browser = browserOf(activeSlot());
    if (!tab || !browser)
        return;
    RunWordFlaggerOnTabAndFillFlaggedList(senderOf(Flagger.places.pShortcutSender), tab, browser, true);
}

// ---- the panel -----------------------------------------------------------------------------------

void TNavigationModule::btnWordFlaggerClick(QObject *)
{
    QWidget *panel = Flagger.places.pnlFlagger;
    if (shown(panel)) {
        panel->hide();
        return;
    }
    // Scans the active page again even when nothing changed, and shows the panel.
    RunWordFlaggerOnTabAndFillFlaggedList(senderOf(Flagger.places.pShortcutSender), Slots.pGlobalActiveTP,
                                          browserOf(activeSlot()), true);
}

// The pressed look is a shift of one pixel, from the built y of 12 to 13. The release handler puts
// it back before deciding anything, so a cancelled click leaves no trace.
void TNavigationModule::imageCloseFlagPanelMouseDown()
{
    if (TImage *close = Flagger.imageCloseFlagPanel)
        close->move(close->x(), 13);
}

void TNavigationModule::imageCloseFlagPanelMouseUp(const QPoint &at)
{
    TImage *close = Flagger.imageCloseFlagPanel;
    if (!close)
        return;
    close->move(close->x(), 12);
    // The release point is tested against the image, and a true result leaves the panel open.
    if (XorYOutOfButtonBoundsFunc(at.x(), at.y(), close))
        return;
    if (QWidget *panel = Flagger.places.pnlFlagger)
        panel->hide();
    Window.Window().update();
}

namespace {

// The term of the one selected row; empty unless exactly one row is selected.
QString selectedTerm(const QTreeWidget *list)
{
    if (!list)
        return {};
    const QList<QTreeWidgetItem *> rows = list->selectedItems();
    return rows.size() == 1 ? rows.first()->text(0) : QString();
}

} // namespace

void TNavigationModule::listviewFlaggedSelectItem()
{
    const bool one = Flagger.listviewFlagged && Flagger.listviewFlagged->selectedItems().size() == 1;
    for (TImgBtn *b : { Flagger.btnFindFlagged, Flagger.btnHighlightFlagged })
        if (b)
            b->setEnabled(one);
    // Skipped when the selection is empty, so emptying the list at the start of a scan does not
    // reset the find.
    if (Flagger.listviewFlagged && !Flagger.listviewFlagged->selectedItems().isEmpty())
        ResetRecurringPageTextFindAndOrHighlightStuff();
}

// TListEvents calls this after the list has acted on the press, so a right click finds the row
// just clicked. If several rows are still selected, btnFindFlaggedClick gets an empty term and
// does nothing.
void TNavigationModule::listviewFlaggedMouseDown(Qt::MouseButton Button)
{
    const bool one = Flagger.listviewFlagged && Flagger.listviewFlagged->selectedItems().size() == 1;
    for (TImgBtn *b : { Flagger.btnFindFlagged, Flagger.btnHighlightFlagged })
        if (b)
            b->setEnabled(one);
    HideHintIfVisible();
    if (Button == Qt::RightButton)
        btnFindFlaggedClick();
}

void TNavigationModule::listviewFlaggedDblClick()
{
    btnHighlightFlaggedClick();
}

void TNavigationModule::listviewFlaggedKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        btnHighlightFlaggedClick();
}

void TNavigationModule::btnHighlightFlaggedClick()
{
    const QString term = selectedTerm(Flagger.listviewFlagged);
    if (term.isEmpty() || bStartingUp || windowGoingAway() || bModalUIUp)
        return;
    HideHintIfVisible();
    const TFlaggerPlaces &places = Flagger.places;
    // The find step is given only a sender and no term, so the text has to be in the search box
    // before it runs.
    PutTextIntoUSearchInFindMode(senderOf(places.pShortcutSender), term);
    btnFindAndHighlightTextClick(senderOf(places.pPointerStaysSender));
}

void TNavigationModule::btnFindFlaggedClick()
{
    const QString term = selectedTerm(Flagger.listviewFlagged);
    if (term.isEmpty())
        return;
    // Here the list itself is the sender of both calls, unlike in highlighting, which passes the
    // two marked senders.
    PutTextIntoUSearchInFindMode(Flagger.listviewFlagged, term);
    btnFindTextClick(Flagger.listviewFlagged);
}

void TNavigationModule::btnFlagRedClick(QObject *Sender)
{
    const TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab || !Sender)
        return;
    // The words come from the active tab's stored hits and not from the rows in the list, so the
    // row selection plays no part.
    const TTabState &t = tab->Tab();
    const TFlaggerControls &c = Flagger;
    QList<QStringList> lists;
    if (Sender == c.btnFlagRed)
        lists = { t.slistRed };
    else if (Sender == c.btnFlagBlue)
        lists = { t.slistBlu };
    else if (Sender == c.btnFlagGreen)
        lists = { t.slistGre };
    else if (Sender == c.btnHighlightAll)
        lists = { t.slistRed, t.slistGre, t.slistBlu };
    const QString text = FlagWords::HighlightText(lists);
    // With no text to highlight, the search box keeps what it holds.
    if (text.isEmpty())
        return;
    PutTextIntoUSearchInFindMode(senderOf(c.places.pShortcutSender), text);
    btnFindAndHighlightTextClick(senderOf(c.places.pPointerStaysSender));
}
