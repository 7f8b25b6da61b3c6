/*
 * Asks which user a launch argument belongs to and returns that user's name. ChooseUserForLaunch
 * describes the question as a request and hands it to the modal seam together with a callback that
 * builds, fills and runs the dialog. Inside the dialog, selecting a row enables OK, and the
 * selection is read once the dialog has closed. A scripted answer is turned into a name from the
 * user list instead, without relying on any widget.
 */
#include "chooseuser.h"

#include "startupdecisions.h"
#include "texthelpers.h"

#include "platform/modalseam.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Labels show the texts' carriage returns as line breaks.
QString shownText(const QString &text)
{
    return QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TfrmChooseUser::TfrmChooseUser(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                  Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmChooseUser"));
    setWindowTitle(QStringLiteral("Corvalon Users"));
    setFixedSize(453, 400); // the size never changes

    lblExplainText = new QLabel(QStringLiteral("Please select a user to launch this URL/File"), this);
    lblExplainText->setAlignment(Qt::AlignCenter);
    lblExplainText->setWordWrap(true);
    lblExplainText->setGeometry(12, 10, 429, 22);

    lblFilename = new QLabel(QStringLiteral(". . ."), this);
    lblFilename->setAlignment(Qt::AlignCenter);
    lblFilename->setWordWrap(true);
    lblFilename->setGeometry(12, 36, 429, 54);

    listviewUsers = new QTreeWidget(this);
    listviewUsers->setColumnCount(1);
    listviewUsers->setHeaderLabels({ QStringLiteral("Corval User") });
    listviewUsers->setColumnWidth(0, 220);
    listviewUsers->setRootIsDecorated(false);
    listviewUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    listviewUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    listviewUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listviewUsers->header()->setSectionsClickable(false);
    listviewUsers->setSortingEnabled(false);
    listviewUsers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listviewUsers->setGeometry(104, 96, 245, 196);

    Label1 = new QLabel(QStringLiteral("Double-click on a name or select a name and press OK"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(12, 298, 429, 20);

    pnlF = new QLabel(QStringLiteral("Security Warning:  If you did not request the launch of this file press Cancel"),
                      this);
    pnlF->setAlignment(Qt::AlignCenter);
    pnlF->setWordWrap(true);
    pnlF->setGeometry(12, 322, 429, 32);

    btnOK = new QPushButton(QStringLiteral(" OK "), this);
    btnOK->setDefault(true);
    // OK stays off until a row is selected. The signals are connected in this constructor, before
    // FillUsers runs, so a preselected row switches it on.
    btnOK->setEnabled(false);
    btnOK->setGeometry(136, 360, 84, 28);
    btnCancel = new QPushButton(QStringLiteral(" Cancel "), this);
    btnCancel->setGeometry(233, 360, 84, 28);

    timerShowFocus = new QTimer(this);
    // The timer repeats by default; its handler stops it, so each start gives one call after 100
    // ms.
    timerShowFocus->setInterval(100);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(timerShowFocus, &QTimer::timeout, this, &TfrmChooseUser::timerShowFocusTimer);
    connect(listviewUsers, &QTreeWidget::itemClicked, this, &TfrmChooseUser::listviewUsersClick);
    // Selection by keyboard sends no click, so this signal is needed beside itemClicked to enable
    // OK.
    connect(listviewUsers, &QTreeWidget::itemSelectionChanged, this, &TfrmChooseUser::listviewUsersSelectItem);
    connect(listviewUsers, &QTreeWidget::itemDoubleClicked, this, &TfrmChooseUser::listviewUsersDblClick);

    setWindowIcon(QApplication::windowIcon());
}

void TfrmChooseUser::FillUsers(const QStringList &users, int preselected)
{
    listviewUsers->clear();
    // Constructing an item with the tree as its parent appends it and gives the tree ownership.
    for (const QString &user : users)
        new QTreeWidgetItem(listviewUsers, { user });
    // topLevelItem gives null for an index outside the list, such as -1. Nothing is then selected
    // by this method, and the person has to pick a row before OK can be used.
    if (QTreeWidgetItem *item = listviewUsers->topLevelItem(preselected)) {
        listviewUsers->setCurrentItem(item);
        item->setSelected(true);
        listviewUsers->scrollToItem(item);
    }
}

void TfrmChooseUser::FillLabels(const QString &launchArg)
{
    const ChooserTexts texts = ChooserLabelTexts(launchArg);
    lblExplainText->setText(shownText(texts.explain));
    lblFilename->setText(shownText(texts.filename));
    lblFilename->setToolTip(texts.hint);
}

QString TfrmChooseUser::SelectedUser() const
{
    const QList<QTreeWidgetItem *> selected = listviewUsers->selectedItems();
    // The caption is trimmed here, so the name returned can differ from the list entry in its
    // outer characters.
    return selected.isEmpty() ? QString() : TrimLowChars(selected.first()->text(0));
}

void TfrmChooseUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the dialog from being raised and moved again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmChooseUser::FormShow()
{
    raise();
    activateWindow();
    // Position and list focus are left to the timer, which fires after the show event has been
    // handled.
    timerShowFocus->start();
}

void TfrmChooseUser::timerShowFocusTimer()
{
    timerShowFocus->stop();
    // A window closer than 100 pixels to the left or top edge is moved to the middle of the
    // primary screen, 15 pixels higher. On a 1920 by 1080 screen the 453 by 400 dialog goes to x
    // 960 - 226 = 734 and y 540 - 200 - 15 = 325.
    if (y() < 100 || x() < 100) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2 - 15);
        }
    }
    listviewUsers->setFocus();
}

void TfrmChooseUser::listviewUsersClick()
{
    // A click can also clear the selection, as with Ctrl held, so this handler switches OK off as
    // well as on.
    btnOK->setEnabled(!listviewUsers->selectedItems().isEmpty());
}

void TfrmChooseUser::listviewUsersSelectItem()
{
    // This handler only enables; an emptied selection is left to the click handler.
    if (!listviewUsers->selectedItems().isEmpty())
        btnOK->setEnabled(true);
}

void TfrmChooseUser::listviewUsersDblClick()
{
    if (!listviewUsers->selectedItems().isEmpty())
        accept();
}

QString ChooseUserForLaunch(const QStringList &users, int preselected, const QString &launchArg)
{
    const ChooserTexts texts = ChooserLabelTexts(launchArg);
    ModalRequest request;
    request.kind = QStringLiteral("choice");
    request.title = QStringLiteral("Corvalon Users");
    request.text = texts.explain + QLatin1Char('\r') + texts.filename;
    request.options = users;
    // value() gives an empty string when the preselected index is outside the list, so no range
    // check is needed.
    request.initial = users.value(preselected);
    request.extra.insert(QStringLiteral("preselected"), preselected);
    request.extra.insert(QStringLiteral("hint"), texts.hint);

    // This answer carries Rejected, so whenever the seam returns it the check below yields an
    // empty name.
    ModalAnswer cancelled;
    cancelled.result = QDialog::Rejected;
    const ModalAnswer answer = ModalSeam::run(
        request,
        [&users, preselected, &launchArg] {
            TfrmChooseUser form;
            form.FillUsers(users, preselected);
            form.FillLabels(launchArg);
            // Other programs see the chooser among the top-level windows, as any window.
            WindowDirectory::attachWidget(&form, QStringLiteral("TfrmChooseUser"));
            QApplication::setActiveWindow(&form);
            ModalAnswer a;
            a.result = form.exec();
            // The selection is read after any ending, since the form is still alive here. After a
            // cancel the row may still be selected, and the result check below is what discards
            // it.
            a.text = form.SelectedUser();
            a.index = int(users.indexOf(a.text));
            return a;
        },
        cancelled);
    if (answer.result != QDialog::Accepted)
        return {};
    if (ModalSeam::isScripted()) {
        // With the users Ann and Bob and row 0 preselected, index 1 gives Bob, index -1 falls back
        // to Ann, and index 5 gives an empty name. The name is trimmed as SelectedUser does, so
        // both paths return the same form.
        const int index = answer.index >= 0 ? answer.index : preselected;
        return TrimLowChars(users.value(index));
    }
    return answer.text;
}
