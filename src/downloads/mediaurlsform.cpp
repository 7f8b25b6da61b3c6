// The media link window.
#include "mediaurlsform.h"

#include "downloads/medialinks.h"
#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/urlhelpers.h"
#include "platform/atomicfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// Lists media addresses as rows, hands the selected one to the Download callback, and fetches a
// listed XML file to look for more. Rows come in through AddGoodMediaURLToListView, and
// ShowResults counts them, places the window and selects the first. Mining runs asynchronously:
// the button's handler starts the fetch, the reply's finished handler writes a temporary file, and
// MineFile scans it and appends rows. m_mining spans that whole stretch and keeps a second fetch
// from starting. The kind text of a row is compared with this constant to decide whether it can be
// mined.
const QString kXmlKind = QStringLiteral("Document, XML");
}

TfrmMediaURLs::TfrmMediaURLs()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmMediaURLs"));
    setWindowTitle(QStringLiteral("Movie, Audio, and Document URLs Found"));
    // The hidden or closed window must not count as the last one whose closing ends the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1004, 521);
    auto *back = new QVBoxLayout(this);
    lblNumberOfResults = new QLabel(QStringLiteral("Number of media URLs found on this page:"), this);
    lblNumberOfResults->setObjectName(QStringLiteral("lblNumberOfResults"));
    back->addWidget(lblNumberOfResults);
    ListViewMediaItems = new QTreeWidget(this);
    ListViewMediaItems->setObjectName(QStringLiteral("ListViewMediaItems"));
    ListViewMediaItems->setRootIsDecorated(false);
    ListViewMediaItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewMediaItems->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewMediaItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewMediaItems->setHeaderLabels({ QStringLiteral("            Media File Name"), QStringLiteral(" File Type"),
                                          QStringLiteral(" Domain"), QStringLiteral(" URL"),
                                          QStringLiteral(" Original Encoded URL"), QStringLiteral(" Referer") });
    const int widths[] = { 280, 140, 123, 800 };
    // Only the four visible columns get a width; the last two, hidden below, just carry data along
    // with the row.
    for (int i = 0; i < 4; ++i)
        ListViewMediaItems->header()->resizeSection(i, widths[i]);
    ListViewMediaItems->setColumnHidden(ColAsFound, true);
    ListViewMediaItems->setColumnHidden(ColReferer, true);
    // The filter sees Return and Enter before the list does, which lets eventFilter turn them into
    // a download.
    ListViewMediaItems->installEventFilter(this);
    back->addWidget(ListViewMediaItems, 1);
    auto *buttons = new QHBoxLayout;
    btnDownloadSelected = new QPushButton(QStringLiteral("Download selected with Download Manager"), this);
    btnDownloadSelected->setObjectName(QStringLiteral("btnDownloadSelected"));
    SetControlHint(btnDownloadSelected,
                   QStringLiteral("Click to attempt download of selected media file (same as "
                                  "double-clicking on an item)"));
    btnProcessSelectedXMLFile =
        new QPushButton(QStringLiteral("Process selected XML file for embedded media URLs"), this);
    btnProcessSelectedXMLFile->setObjectName(QStringLiteral("btnProcessSelectedXMLFile"));
    btnProcessSelectedXMLFile->setEnabled(false);
    btnCloseResults = new QPushButton(QStringLiteral("Close"), this);
    btnCloseResults->setObjectName(QStringLiteral("btnCloseResults"));
    buttons->addWidget(btnDownloadSelected);
    buttons->addWidget(btnProcessSelectedXMLFile);
    buttons->addStretch(1);
    buttons->addWidget(btnCloseResults);
    back->addLayout(buttons);

    connect(btnDownloadSelected, &QPushButton::clicked, this, [this] { btnDownloadSelectedClick(); });
    connect(btnProcessSelectedXMLFile, &QPushButton::clicked, this, [this] { btnProcessSelectedXMLFileClick(); });
    // The window's Close button hides it, like its close box.
    connect(btnCloseResults, &QPushButton::clicked, this, &QWidget::hide);
    // The XML button is enabled only here and at the end of a fetch. UpdateButtonStates runs
    // afterwards and can only switch that button off, so it does not undo the kind and m_mining
    // tests made here.
    connect(ListViewMediaItems, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> rows = ListViewMediaItems->selectedItems();
        btnProcessSelectedXMLFile->setEnabled(!m_mining && !rows.isEmpty() && rows.first()->text(ColKind) == kXmlKind);
        UpdateButtonStates();
    });
    connect(ListViewMediaItems, &QTreeWidget::itemDoubleClicked, this, [this] { btnDownloadSelectedClick(); });
}

TfrmMediaURLs::~TfrmMediaURLs() = default;

// Ignoring the event keeps the widget and its rows alive, so a later ShowResults finds them again
// and a fetch under way can still finish into the list.
void TfrmMediaURLs::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}

// Returning true consumes the key once the download is asked for. With no row selected the key
// goes on to the list as usual, so the "no detail item" message does not come up from the
// keyboard.
bool TfrmMediaURLs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListViewMediaItems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ListViewMediaItems->selectedItems().isEmpty()) {
            btnDownloadSelectedClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Deletes the rows, which the list owns; pointers taken from it earlier are invalid afterwards.
// The count label keeps its text until ShowResults or mining sets it.
void TfrmMediaURLs::Clear()
{
    ListViewMediaItems->clear();
    UpdateButtonStates();
}

// Appends without looking for duplicates: the same address added twice gives two rows. The row
// belongs to the list from its construction. The count label and the buttons are left to the
// caller.
void TfrmMediaURLs::AddGoodMediaURLToListView(const QString &ext, const QString &url, const QString &asFound,
                                              const QString &referer)
{
    auto *row = new QTreeWidgetItem(ListViewMediaItems);
    row->setText(ColName, GetFilenameFromUrl(url));
    row->setText(ColKind, MediaLinks::KindText(ext));
    row->setText(ColDomain, ReturnDomainWithoutWWWorPortFromURLorSubDoms(url));
    row->setText(ColURL, url);
    row->setText(ColAsFound, asFound);
    row->setText(ColReferer, referer);
}

// Works from the selection alone. Without a selected row both buttons go off; with one, the XML
// button stays as it is, because its state also depends on the row's kind and on m_mining.
void TfrmMediaURLs::UpdateButtonStates()
{
    const bool selected = !ListViewMediaItems->selectedItems().isEmpty();
    btnDownloadSelected->setEnabled(selected);
    if (!selected)
        btnProcessSelectedXMLFile->setEnabled(false);
}

void TfrmMediaURLs::ShowResults()
{
    // A window already on screen keeps its size, place, selection and label text; it is only
    // brought to the front.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    lblNumberOfResults->setText(QStringLiteral("Number of media URLs found: ") +
                                QString::number(ListViewMediaItems->topLevelItemCount()));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A screen under 1152 pixels wide gets the narrow window: 1024 gives 1004, 1920 gives 1120.
    // The height stays as it was.
    resize(screen && screen->geometry().width() < 1152 ? 1004 : 1120, height());
    // Centres on the area left free by task bars. With 1920 x 1040 available and a window of 1120
    // x 521, the centres (959, 519) and (559, 260) put the corner at (400, 259).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // The first row is selected, ready for Enter.
    if (ListViewMediaItems->topLevelItemCount() > 0) {
        ListViewMediaItems->setFocus();
        ListViewMediaItems->setCurrentItem(ListViewMediaItems->topLevelItem(0));
    }
    // Needed for an empty list too, where no row gets selected and the buttons must go off.
    UpdateButtonStates();
}

void TfrmMediaURLs::btnDownloadSelectedClick()
{
    const QList<QTreeWidgetItem *> rows = ListViewMediaItems->selectedItems();
    if (rows.isEmpty()) {
        MessageDlgCorval(QStringLiteral("Message"),
                         QStringLiteral("No detail item is selected.\r\r(please select an item first)\r\r(You can also "
                                        "double-click on an item to download it)"),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The callback is set from outside, and calling an empty std::function throws, hence the test.
    if (Download)
        Download(rows.first()->text(ColURL));
}

void TfrmMediaURLs::btnProcessSelectedXMLFileClick()
{
    const QList<QTreeWidgetItem *> rows = ListViewMediaItems->selectedItems();
    if (rows.isEmpty() || m_mining)
        return;
    // The first of five temporary files that is free or can be freed.
    QString file;
    // An existing file counts as free once it is deleted; one that cannot be deleted, for example
    // because it is locked, moves the search to the next number. If all five fail, the method ends
    // before any state has changed.
    for (int i = 1; i <= 5 && file.isEmpty(); ++i) {
        const QString candidate = TempDir + QStringLiteral("tmpdtprs") + QString::number(i) + QStringLiteral(".tmp");
        if (!QFileInfo::exists(candidate) || QFile::remove(candidate))
            file = candidate;
    }
    if (file.isEmpty())
        return;
    const QUrl url(rows.first()->text(ColURL));
    // The address is the page's: a file: address (which Qt's network access would read from the
    // disk, a named pipe or a device too) or any other scheme is not fetched.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        lblNumberOfResults->setText(QStringLiteral("Couldn't download the XML file."));
        return;
    }
    lblNumberOfResults->setText(QStringLiteral("Attempting download of XML file..."));
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    // From here on the finished handler must run to undo three things: this flag, the disabled
    // button and the wait cursor. Override cursors stack, so each one set needs exactly one
    // restore.
    m_mining = true;
    btnProcessSelectedXMLFile->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QNetworkRequest request(url);
    // Milliseconds: a transfer that stalls for a minute is aborted, which ends in the finished
    // handler as an error.
    request.setTransferTimeout(60000);
    QNetworkReply *reply = m_net->get(request);
    // A file longer than the limit is not taken in whole: the fetch stops there (or, when it had
    // all come already, is dropped).
    auto tooLong = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLong](qint64 received, qint64) {
        // The limit is 16 * 1024 * 1024 = 16777216 bytes; exactly that many pass, one more stops
        // the fetch. The flag is set before abort() because aborting emits finished, whose handler
        // reads it.
        if (received > kMaxXmlFileBytes && !*tooLong) {
            *tooLong = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, tooLong] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError && !*tooLong;
        QFile out(file);
        // The tests run in order, so a failed or overlong fetch never opens the temporary file.
        if (!ok || !out.open(QIODevice::WriteOnly) || out.write(reply->readAll()) < 0) {
            lblNumberOfResults->setText(QStringLiteral("Couldn't download the XML file."));
        } else {
            // Closing flushes the data to disk; MineFile opens the file again by its name and
            // would otherwise miss buffered bytes.
            out.close();
            MineFile(file);
        }
        // Runs after success and failure alike, which frees the name for the next fetch.
        QFile::remove(file);
        m_mining = false;
        QApplication::restoreOverrideCursor();
        // The user may have picked another row or cleared the list during the fetch, so the button
        // follows the selection as it is now. m_mining is already cleared at this point.
        const QList<QTreeWidgetItem *> now = ListViewMediaItems->selectedItems();
        btnProcessSelectedXMLFile->setEnabled(!now.isEmpty() && now.first()->text(ColKind) == kXmlKind);
    });
}

// Called only from the finished handler, while m_mining is still set and before the file is
// removed. New rows go below the existing ones, and the label then tells how many were added, not
// the list's total.
void TfrmMediaURLs::MineFile(const QString &file)
{
    lblNumberOfResults->setText(QStringLiteral("Discovering Media URLs..."));
    // The window's own temporary file, written from the fetch; only a regular file is read.
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(file, &exists, &ok);
    if (!exists || !ok)
        return;
    // The file's text is scanned as it stands: no percent- or entity-decoding. Its own address is
    // the base of relative names in it.
    const QString text = QString::fromUtf8(bytes);
    const QList<QTreeWidgetItem *> rows = ListViewMediaItems->selectedItems();
    const QString base = rows.isEmpty() ? QString() : rows.first()->text(ColURL);
    QList<MediaLinks::Found> found;
    MediaLinks::ScanText(text, base, found);
    if (found.isEmpty()) {
        lblNumberOfResults->setText(QStringLiteral("No media URLs were discovered in the XML file."));
        return;
    }
    // One referer serves all rows of this run; without the callback it is empty.
    const QString referer = ActivePageURL ? ActivePageURL() : QString();
    for (const MediaLinks::Found &f : found)
        AddGoodMediaURLToListView(f.ext, f.url, f.asFound, referer);
    lblNumberOfResults->setText(
        found.size() == 1
            ? QStringLiteral("1 additional media URL was discovered in the XML file and added to the list below.")
            : QString::number(found.size()) +
                QStringLiteral(" additional media URLs were discovered in the XML file and added to the list below."));
}
