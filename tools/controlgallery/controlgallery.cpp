// The control gallery: one window that shows every shared control with a small stand-in for
// the main window behind the tab strip, so a person (or a screenshot) can look at them.
//
//   controlgallery [--grab FILE] [--quit-after MS]
//
// --grab writes a picture of the window to FILE once it is shown; --quit-after ends the
// program after that many milliseconds.
#include "foundation/controlhost.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/favib.h"
#include "foundation/hintwindow.h"
#include "foundation/hyperlinkmemo.h"
#include "foundation/imagelistanim.h"
#include "foundation/pagecontrol.h"
#include "foundation/tabpanel.h"
#include "foundation/timeedit.h"
#include "foundation/trackbars.h"
#include "foundation/transparentcontrols.h"
#include "foundation/wallcalendar.h"
#include "foundation/wbpanel.h"
#include "foundation/windowupdatelock.h"
#include "support/recordinghost.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// A minimal tab strip behind the tab buttons: activation, closing and the trust menu. The other
// operations of the controls' host answer as the tests' neutral host does.
class GalleryHost : public RecordingHost
{
public:
    // Null until main has built the status label, which happens late in the set-up. Messages sent
    // before that are dropped by say().
    QLabel *status = nullptr;

    void say(const QString &text)
    {
        if (status)
            status->setText(text);
    }

    // Only the slot counts here; the unnamed arguments are ignored. One pass over the strip gives
    // each existing tab its active or inactive look, so the tab that was active before is reset
    // without being remembered. A slot with no tab leaves pGlobalActiveTP as it was.
    void MakeTabActiveTabAndSetiActivePageNDX(int, int slot, bool, bool, bool) override
    {
        // Slots are numbered from 1, so index 0 of the array is passed over. main fills slots 1 to
        // 8 and the null test skips empty ones.
        for (int s = 1; s <= 32; ++s) {
            TTabPanel *tab = Slots.TP[s];
            if (!tab)
                continue;
            const bool active = s == slot;
            tab->Tab().bIsActiveTab = active;
            // The active tab shows its check box and close button in place of the button picture.
            // The inactive branch only brings the picture back: hiding the other two is left to
            // the two HideAll methods below.
            tab->ButtonImage->setVisible(!active);
            tab->setColor(active ? QColor(255, 255, 255) : QColor(255, 255, 0));
            if (active) {
                Slots.pGlobalActiveTP = tab;
                tab->CheckBx->show();
                tab->CloseBtnImage->show();
                // The title is cut to end before the check box: with the box at x = 280 it becomes
                // 228 pixels wide. Only the newly active tab is resized.
                tab->setTitleWidth(tab->CheckBx->x() - 52);
            }
        }
        say(QStringLiteral("Tab %1 is now the active tab").arg(slot));
    }

    // A checked box stays visible on an inactive tab, as on tab 3 in main, and the active tab
    // keeps its box whether checked or not.
    void HideAllUncheckedTabPanelCheckBoxes() override
    {
        for (int s = 1; s <= 32; ++s)
            if (TTabPanel *tab = Slots.TP[s]; tab && !tab->Tab().bIsActiveTab && !tab->CheckBx->bChecked)
                tab->CheckBx->hide();
    }

    // Unlike the check boxes there is no exception for checked tabs: the active tab alone keeps
    // its close button.
    void HideAllTabPanelCloseButtons() override
    {
        for (int s = 1; s <= 32; ++s)
            if (TTabPanel *tab = Slots.TP[s]; tab && !tab->Tab().bIsActiveTab)
                tab->CloseBtnImage->hide();
    }

    // Reports the request in the status line and removes nothing, so the strip keeps its eight
    // tabs. The tab named is the active one, whatever object sent the click, and without an active
    // tab nothing is said.
    void Closethistab2Click(QObject *) override
    {
        if (TTabPanel *tab = Slots.pGlobalActiveTP)
            say(QStringLiteral("Close tab %1 (%2)").arg(tab->Tab().iSlot).arg(tab->TitleLabel->Caption().trimmed()));
    }

    void SwitchPageTrustLevelClick(QAction *item) override
    {
        // The menu acts on the tab whose slot is noted in iSecModeMenuSlot, which need not be the
        // active tab. If no panel comes back for that slot, the choice is ignored.
        TTabPanel *tab = GetTabPanelFromPanelNumFunc(TabStrip.iSecModeMenuSlot);
        if (!tab)
            return;
        // The level comes from the action's object name, not its visible text, so renaming the
        // action changes the result. "SwitchToTrustedPage" gives 5, "SwitchToCautiousPage" gives
        // 3, and any other name falls through to 1.
        const QString name = item->objectName();
        const int level = name == QLatin1String("SwitchToTrustedPage") ? 5
            : name == QLatin1String("SwitchToCautiousPage")            ? 3
                                                                       : 1;
        tab->ChangeTabPanelTrustStatusTo(level, true, QString());
        say(QStringLiteral("Tab %1 reloaded at level %2").arg(tab->Tab().iSlot).arg(level));
    }

    // Nothing is loaded: the address, the target tab and the level are only written to the status
    // line.
    void NavToURLInCurrentORNextAvailTabifTRUE(bool nextFreeTab, const QString &url, int level, bool, const QString &,
                                               bool, bool) override
    {
        say(QStringLiteral("Open %1 in %2 at level %3")
                .arg(url, nextFreeTab ? "a new tab" : "the active tab")
                .arg(level));
    }
};

// Draws frame i of a busy ring: `count` dots on a circle of radius 11 around the centre of the
// picture, with dot i solid and the rest faint. The outermost edge is 16 + 11 + 3.2 = 30.2, so the
// ring fits in 32 pixels. `count` must not be 0, and i should run from 0 to count - 1.
QPixmap animationFrame(int i, int count)
{
    QPixmap pix(32, 32);
    // A new pixmap holds undefined pixels, so it is cleared before the painter starts.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < count; ++k) {
        const double a = 2 * M_PI * k / count;
        // The comparison yields 0 or 1 and switches the extra 195 on: for i = 2 of 8, dot 2 gets
        // 60 + 195 = 255 and the other seven get 60.
        const int alpha = 60 + 195 * ((k - i + count) % count == 0);
        p.setBrush(QColor(30, 110, 220, alpha));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)), 3.2, 3.2);
    }
    return pix;
}

// The label belongs to `parent`, which deletes it. No size is set, so Qt fits the label to its
// bold text when it is first shown.
QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->move(x, y);
    return l;
}

// A background with a gradient, to show the transparent controls over it.
class GradientPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The end point is taken from the current size, so the colours run from the top left to the
    // bottom right corner after any resize.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(200, 225, 255));
        g.setColorAt(1, QColor(255, 230, 190));
        p.fillRect(rect(), g);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString grabFile;
    int quitAfter = 0;
    // Read from the application object, after QApplication has taken out the options it handles
    // itself.
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option given as the last word, without its value, is ignored. The ++i steps over the
        // value so that it is not read as an option in turn. A delay that is not a number becomes
        // 0, which means no automatic end.
        if (args.at(i) == QLatin1String("--grab") && i + 1 < args.size())
            grabFile = args.at(++i);
        else if (args.at(i) == QLatin1String("--quit-after") && i + 1 < args.size())
            quitAfter = args.at(++i).toInt();
    }

    // Declared before the window, so it is destroyed after it: the tab panels are given pointers
    // into host.Slots, and the lambdas below hold references to the host.
    GalleryHost host;
    SetControlHost(&host);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvalon control gallery"));
    window.resize(1260, 880);
    host.Widgets.mainWindow = &window;

    // --- Tab strip and browser panel.
    caption(&window, QStringLiteral("Tab buttons (widths 323, 90, 75, 60, 50, 40, 30, 22) and browser panel"), 10, 6);
    auto *pnlMaster = new QWidget(&window);
    pnlMaster->setGeometry(10, 26, 820, 380);
    // A plain child widget does not paint its palette's background by itself; without this the
    // grey set below would not show.
    pnlMaster->setAutoFillBackground(true);
    QPalette masterPal = pnlMaster->palette();
    masterPal.setColor(QPalette::Window, QColor(90, 100, 115));
    pnlMaster->setPalette(masterPal);
    host.Widgets.pnlMaster = pnlMaster;
    // Must agree with the loop below and with the three arrays, which hold eight values each.
    host.Slots.iLayerTabCount[1] = 8;
    const int widths[] = { 323, 90, 75, 60, 50, 40, 30, 22 };
    const char *titles[] = {
        "Corvalon start page & news", "Weather in the valley", "Library catalogue", "Mail", "Maps", "Radio", "Docs", "X"
    };
    const int levels[] = { 3, 5, 1, 3, 5, 1, 3, 1 };
    int x = 0;
    for (int i = 0; i < 8; ++i) {
        // The slot counts from 1 while iTabIndex counts from 0: the first tab has slot 1 and index
        // 0.
        const int slot = i + 1;
        auto *tab = new TTabPanel(pnlMaster, &host.Slots.Tab[slot]);
        tab->setObjectName(QStringLiteral("TP%1").arg(slot));
        tab->Tab().iSlot = slot;
        tab->Tab().iLayer = 1;
        tab->Tab().iTabIndex = i;
        tab->Tab().sURL = QStringLiteral("https://example.org/page%1").arg(slot);
        host.Slots.TP[slot] = tab;
        tab->Tab().iTabWidth = widths[i];
        tab->Tab().bUseTabWidth = true;
        tab->setGeometry(x, 0, widths[i], 31);
        tab->TitleLabel->setCaption(QString::fromUtf8(titles[i]));
        SetControlHint(tab->TitleLabel, QString::fromUtf8(titles[i]));
        tab->ChangeTabPanelTrustStatusTo(levels[i], false, QString());
        tab->ButtonImage->show();
        tab->show();
        // One pixel is left between tabs: the second starts at 324 and the third at 415. The eight
        // widths add up to 690, so the strip ends at 697, inside the 820 pixels of pnlMaster.
        x += widths[i] + 1;
    }
    host.Slots.TP[2]->ChangeRediZevUtatusTo(nullptr, true);
    host.Slots.TP[3]->CheckBx->bChecked = true;
    host.Slots.TP[3]->AdjustTabPanelControlMetrics();
    host.Slots.TP[3]->CheckBx->show();
    // Needs the filled Slots.TP, and comes after the loop because it hides the button picture that
    // the loop showed on tab 1. The status label does not exist yet, so this first activation is
    // not reported.
    host.MakeTabActiveTabAndSetiActivePageNDX(1, 1, true, true, true);
    // A hot tab and a loading tab.
    host.Slots.TP[2]->MakeTabPanelHotPanel(2);
    host.Slots.TP[4]->ProgressInd->resize(host.Slots.TP[4]->ProgressInd->width(), 6);
    host.Slots.TP[4]->ProgressInd->show();
    host.Slots.TP[4]->ButtonImage->setPicture(ControlPicture(QStringLiteral("imageNavigateWarning")));

    auto *wbPanel = new TWBPanel(pnlMaster);
    // The same slot as the tab activated above.
    wbPanel->iSlot = 1;
    wbPanel->show();

    // --- Favourite buttons.
    caption(&window, QStringLiteral("Favourite buttons (levels 1, 3, 5; the middle one hovered)"), 850, 6);
    const int favLevels[] = { 1, 3, 5 };
    // The buttons stand at x = 850, 900 and 950. The middle one has its MouseEnter called
    // directly, so the hover look appears without a pointer over it.
    for (int i = 0; i < 3; ++i) {
        auto *fav = new TFavIB(&window);
        fav->iFavNum = i + 1;
        fav->setObjectName(QStringLiteral("Fav%1").arg(i + 1));
        fav->iTrustLevel = favLevels[i];
        fav->sURL = QStringLiteral("https://example.org/fav%1").arg(i + 1);
        fav->imageFav->setPicture(ControlPicture(QStringLiteral("ilistCorvalAndSessionICONS_0")));
        fav->move(850 + i * 50, 30);
        fav->show();
        if (i == 1)
            fav->MouseEnter();
    }

    // --- Ellipsis labels.
    caption(&window, QStringLiteral("Ellipsis labels"), 850, 62);
    const QString longText = QStringLiteral("Research & development: a caption far too long for its label");
    auto *l1 = new TTabEllipsisLabel(&window);
    l1->setGeometry(850, 82, 180, 16);
    l1->setCaption(longText);
    auto *l2 = new TTitleBarEllipsisLabelCenterAlign(&window);
    l2->setGeometry(850, 100, 390, 16);
    l2->setCaption(QStringLiteral("Corvalon - Centred title & caption"));
    auto *l3 = new TStatusEllipsisLabelLeftAlign(&window);
    l3->setGeometry(850, 118, 240, 16);
    l3->setCaption(QStringLiteral("Status: ") + longText);

    // --- Page control.
    caption(&window, QStringLiteral("Page control (two pages, no tab row)"), 850, 140);
    auto *pages = new TPageControl(&window);
    pages->setGeometry(850, 160, 190, 60);
    TTabSheet *page1 = pages->AddPage(QStringLiteral("tsOne"));
    page1->setBackColor(QColor(216, 238, 216));
    new QLabel(QStringLiteral("  Page 1 of 2, own colour"), page1);
    TTabSheet *page2 = pages->AddPage(QStringLiteral("tsTwo"));
    new QLabel(QStringLiteral("  Page 2 of 2"), page2);
    auto *flip = new QPushButton(QStringLiteral("Next page"), &window);
    flip->setGeometry(1050, 175, 90, 26);
    // The remainder wraps the index, so with two pages the button goes 0, 1, 0 and so on.
    QObject::connect(flip, &QPushButton::clicked, pages,
                     [pages] { pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count()); });

    // --- Track bars.
    caption(&window, QStringLiteral("Track bars"), 10, 414);
    auto *volume = new TCorvalBitmapMouseSenseTrackbar(&window);
    volume->move(10, 436);
    volume->setValue(65);
    SetControlHint(volume, QStringLiteral("Adjust 'Wave out' volume"));
    auto *vertical = new TCorvalBitmapMouseSenseTrackbar(&window);
    vertical->setGeometry(170, 414, 30, 110);
    vertical->setOrientation(TBmpTBOrientation::BmpTBVertical);
    vertical->setValue(30);
    vertical->setThumbColor(QColor(230, 230, 250));
    vertical->setCaptionBold(true);
    auto *transparency = new TCoolTracker(&window);
    transparency->move(10, 474);
    transparency->setiPosValue(200);
    auto *margin = new TCoolTracker(&window);
    margin->setGeometry(10, 499, 140, 16);
    margin->setMinimum(0);
    margin->setMaximum(50);
    margin->setiPosValue(12);

    // --- Transparent controls over a gradient.
    caption(&window, QStringLiteral("Transparent check box, radio button, group box, radio group"), 220, 414);
    // The controls below are children of this panel, not of the window, so the gradient is what
    // lies behind them. One check box has transparency turned off for comparison.
    auto *gradient = new GradientPanel(&window);
    gradient->setGeometry(220, 434, 420, 130);
    auto *cb = new TTrCheckBox(QStringLiteral("Click to capture"), gradient);
    cb->setChecked(true);
    cb->move(10, 8);
    auto *rb = new TTrRadioButton(QStringLiteral("Book"), gradient);
    rb->setChecked(true);
    rb->move(10, 32);
    auto *opaque = new TTrCheckBox(QStringLiteral("Not transparent"), gradient);
    opaque->setTransparent(false);
    opaque->move(10, 56);
    auto *gb = new TTrGroupBox(QStringLiteral("Group box"), gradient);
    gb->setGeometry(10, 80, 140, 44);
    auto *rg = new TTrRadioGroup(gradient);
    rg->setTitle(QStringLiteral("Trust level"));
    rg->setGeometry(160, 6, 250, 118);
    rg->setItems({ QStringLiteral("Trusted-site"), QStringLiteral("Cautious"), QStringLiteral("Jungle-safe"),
                   QStringLiteral("Fourth"), QStringLiteral("Fifth") });
    rg->setColumns(2);
    rg->setItemIndex(1);
    rg->setObjectName(QStringLiteral("rgButtonTrustLevel"));

    // --- Animation.
    caption(&window, QStringLiteral("Image-list animation"), 850, 230);
    // The size matches the 32 by 32 pictures that animationFrame makes. The solid dot moves on by
    // 45 degrees per frame, so going from frame 7 back to frame 0 is a step like the others.
    auto *frames = new TImageList(32, 32, &window);
    for (int i = 0; i < 8; ++i)
        frames->Add(animationFrame(i, 8));
    auto *anim = new TAnimateImage(&window);
    anim->setGeometry(850, 250, 60, 60);
    anim->setImages(frames);
    anim->setInterval(120);
    anim->setActive(true);

    // --- Time edit.
    caption(&window, QStringLiteral("Time edit (12-hour)"), 1010, 230);
    auto *timeEdit = new TTimeEdit(&window);
    timeEdit->setObjectName(QStringLiteral("editTimeFormat"));
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPixelSize(15);
    tf.setBold(true);
    timeEdit->setFont(tf);
    timeEdit->setGeometry(1010, 252, 124, 28);
    timeEdit->setTimeFormat(HOUR_12);
    timeEdit->setText(QStringLiteral("10:52:37 PM"));
    timeEdit->setCursorPosition(0);

    // --- Hyperlink memo.
    caption(&window, QStringLiteral("Hyperlink memo"), 850, 320);
    auto *memo = new TRichEditHyperlink(&window);
    memo->setGeometry(850, 340, 390, 100);
    // The sample mixes an https address, a mailto address and a bare www address; the last two are
    // directly followed by a full stop, which tests where a link ends.
    memo->setPlainText(
        QStringLiteral("Read the full story at https://news.example.org/valley-rain.html "
                       "or mail the desk at mailto:desk@example.org. Archive: www.example.org/archive."));
    auto *status = new QLabel(&window);
    status->setGeometry(850, 445, 390, 18);
    // From here on the host's messages are visible. The label is shared with the memo's link
    // handler, so the latest message replaces the one before.
    host.status = status;
    QObject::connect(memo, &TRichEditHyperlink::OnURLClick, status,
                     [status](const QString &url) { status->setText(QStringLiteral("Link: ") + url); });

    // --- Wall calendar.
    caption(&window, QStringLiteral("Wall calendar (calendarCorval)"), 10, 578);
    auto *calendar = new TWallCalendar(&window);
    calendar->setObjectName(QStringLiteral("calendarCorval"));
    calendar->setGeometry(10, 598, 403, 236);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    calendar->CellTextFont = tahoma;
    QFont weekday = tahoma;
    weekday.setPixelSize(9);
    calendar->DayofWeekFont = weekday;
    calendar->setNavigationFont(tahoma);
    calendar->setShowExtraDays(true);
    calendar->ShowYearButtons = true;
    calendar->DecreaseYearCaption = QStringLiteral("      <<");
    calendar->IncreaseYearCaption = QStringLiteral("       >>");
    calendar->setCellBackGroundColor(colorFromPlatformInt(16114652));
    // Goes before the note, which is attached to the cell that the model has selected at that
    // moment.
    calendar->GoToDate(QDate::currentDate());
    calendar->SetCellNote(calendar->model.selColumn, calendar->model.selRow,
                          QStringLiteral("Reminder: water the plants"));

    // --- Pictures and the window-update lock.
    caption(&window, QStringLiteral("Control pictures"), 660, 480);
    int px = 660, py = 504;
    for (const QString &name : ControlPictureNames()) {
        auto *img = new TImage(&window);
        const QPixmap pic = ControlPicture(name);
        img->setPicture(pic);
        img->setGeometry(px, py, qMin(pic.width(), 64), pic.height());
        img->setStretch(true);
        SetControlHint(img, name);
        // Pictures wider than 64 pixels are squeezed to 64, then 8 pixels of space follow: a
        // picture 100 wide at x = 660 puts the next at 732.
        px += qMin(pic.width(), 64) + 8;
        // A picture can thus start at 1180 at the latest and end by 1244, inside the window's
        // 1260.
        if (px > 1180) {
            px = 660;
            py += 40;
        }
    }
    caption(&window, QStringLiteral("Window-update lock"), 440, 600);
    auto *lockButton = new QPushButton(QStringLiteral("Freeze the tab area for 2 s"), &window);
    lockButton->setGeometry(440, 620, 220, 28);
    QObject::connect(lockButton, &QPushButton::clicked, pnlMaster, [pnlMaster, &host] {
        // The button stays enabled during the freeze, so a second click must be turned away here;
        // otherwise a second timer would be started as well.
        if (bWindowUpdateLocked)
            return;
        bWindowUpdateLocked = true;
        LockWindowUpdateForHandle(pnlMaster);
        host.say(QStringLiteral("Tab area frozen"));
        // pnlMaster is the timer's context, so the callback is dropped if the panel is destroyed
        // within the two seconds. The repaint is asked for after the unlock, to show what changed
        // while the area was frozen.
        QTimer::singleShot(2000, pnlMaster, [pnlMaster, &host] {
            UnlockWindowUpdateAndClearLockFlag(TUpdateLockForm::MainWindow);
            RedrawWindowNowUnlessLocked(pnlMaster);
            host.say(QStringLiteral("Tab area painted again"));
        });
    });

    // --- Hint windows.
    caption(&window, QStringLiteral("Hint window (menu-item hint)"), 440, 670);
    auto *menuHint = new TMenuItemHint(&window);
    host.Hints.MenuItemHintWnd = menuHint;
    TMyHintWindow::InstallAsApplicationHint();

    window.show();
    // Worked out after show(), since the window's place on the screen is not settled earlier and
    // the hint takes its position from it.
    const QPoint hintAt = window.mapToGlobal(QPoint(440, 694));
    menuHint->ActivateHint(QRect(hintAt, QSize(300, 20)), QStringLiteral("Close all tabs on this layer"));

    // The timer runs only once exec() has started, which leaves 700 ms for the window to be laid
    // out and painted. A --quit-after below 700 ends the program before the picture is written.
    if (!grabFile.isEmpty())
        QTimer::singleShot(700, &window, [&window, grabFile] { window.grab().save(grabFile); });
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QApplication::quit);
    const int rc = app.exec();
    // The host is taken off while it still exists. The window and its controls are destroyed when
    // main returns, so by then no host is registered.
    SetControlHost(nullptr);
    return rc;
}
