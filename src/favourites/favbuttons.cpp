// The favourite buttons: their slots and sections in bopt.ini, making them from a drop on the
// factory, moving, snapping and deleting them, their icons, their options panel and menu, and
// showing and hiding them.
#include "favbuttonrules.h"
#include "favouritesmodule.h"

#include "foundation/controlhost.h"
#include "foundation/favib.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsport.h"
#include "groups/qgroupfile.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "protection/protectionport.h"
#include "slots/tabslotsport.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>

using namespace FavButtonRules;

namespace {

// Shorthand for the button state kept in ControlHost. It is shared and not this module's own: the
// loaded flag, the hover countdown and the active button all live there.
TFavButtonState &favState()
{
    return ControlHost().FavButtons;
}

// An empty folder gives an empty path. Without that test QDir would take the empty name as the
// current directory, and a file lying there could be found by mistake.
QString dirFile(const QString &dir, const QString &name)
{
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

// A folder of the same name does not count, and an empty path, as dirFile gives for an unset
// folder, is simply no file.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Follows the mouse while a favourite button is moved by its drag handle, as a window follows
// the mouse while it is dragged by its caption: the button keeps the offset at which it was
// taken. The release ends the move; the module then finishes it.
class TFavMoveWatch : public QObject
{
public:
    // The filter goes on the whole application, so the move is followed even when the pointer runs
    // ahead of the button onto another widget. The offset is the press point less the button's top
    // left corner: a press at (510, 310) on a button at (500, 300) keeps (10, 10).
    TFavMoveWatch(TFavouritesModule &module, TFavIB *button, const QPoint &pressGlobal)
        : QObject(qApp)
        , m_module(module)
        , m_button(button)
        , m_offset(pressGlobal - button->mapToGlobal(QPoint(0, 0)))
    {
        qApp->installEventFilter(this);
    }

protected:
    // Returns false throughout, so the watched events still reach the widgets they were meant for.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            // A move without the left button held means the release went unseen. The move ends
            // where the button last lay, without following the pointer to this point.
            if (!(me->buttons() & Qt::LeftButton)) {
                finish();
                break;
            }
            follow(me->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            // Releasing another mouse button during the move does not end it.
            if (me->button() != Qt::LeftButton)
                break;
            // The release point is followed before the finish, because the trash can and snapping
            // tests work from the button's final geometry.
            follow(me->globalPosition().toPoint());
            finish();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Turns the wanted global top left corner into the parent's coordinates, which move() expects.
    // It does nothing once the button is gone.
    void follow(const QPoint &global)
    {
        if (m_button && m_button->parentWidget())
            m_button->move(m_button->parentWidget()->mapFromGlobal(global - m_offset));
    }
    void finish()
    {
        // The filter comes off at once, so no later event can move the button or finish a second
        // time. The object itself must wait for deleteLater, since its own eventFilter is still
        // running.
        qApp->removeEventFilter(this);
        // The move is finished once the release is delivered: the button may go into the trash.
        TFavouritesModule *module = &m_module;
        // The timer gets its own copies of both pointers and does not touch this watch, which may
        // be deleted before it fires. The QPointer is null if the button has been destroyed
        // meanwhile.
        QPointer<TFavIB> button = m_button;
        QTimer::singleShot(0, qApp, [module, button] {
            if (button)
                module->FinishFavButtonMove(button);
        });
        deleteLater();
    }

    TFavouritesModule &m_module;
    QPointer<TFavIB> m_button;
    QPoint m_offset;
};

// Keeps the buttons at their distance from their corners when the main window is resized.
class TFavWindowWatch : public QObject
{
public:
    explicit TFavWindowWatch(TFavouritesModule &module)
        : m_module(module)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *re = static_cast<QResizeEvent *>(event);
            // Without a valid old size there is no difference to move the buttons by, so such a
            // resize is passed over.
            if (re->oldSize().isValid())
                m_module.ReanchorFavButtons(re->oldSize(), re->size());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFavouritesModule &m_module;
};

} // namespace

// ------------------------------------------------------------------------------------ storage

QString TFavouritesModule::BoptPath() const
{
    // Empty while the user's folder is not set, as dirFile returns nothing for an empty folder.
    return dirFile(sUserKvdatDir, QStringLiteral("bopt.ini"));
}

// The number ties three things together: the slot in FavIB, the object name and the section in
// bopt.ini. The caller must pass 1 to kMaxButtons and an empty slot, as neither is checked here.
// The window is the parent, so positions are in its coordinates.
TFavIB *TFavouritesModule::CreateFavButton(int n)
{
    auto *button = new TFavIB(&Window.Window());
    button->iFavNum = n;
    button->setObjectName(SectionName(n));
    button->setCaption(QString());
    FavIB[size_t(n)] = button;
    return button;
}

// The hint texts are built from the title and address held at the time of the call, so both must
// be set first and this called again after either changes.
void TFavouritesModule::SetFavButtonHints(TFavIB *favButton)
{
    if (!favButton)
        return;
    SetControlHint(favButton->imageFav, IconHint(favButton->sTitle, favButton->sURL, sInterfaceFontName));
    SetControlHint(favButton->pnlPlus, PlusHint(favButton->sTitle, favButton->sURL, sInterfaceFontName));
}

// Fills the empty slots from the active sections of bopt.ini. Slots already filled are left alone,
// so a second call makes no duplicates. Callers set bFavButtonsPermaVis first, since it decides
// whether the loaded buttons are shown.
void TFavouritesModule::LoadFavButtonsAndFavPeopleFromINI()
{
    const TMemIniFile ini(BoptPath());
    QWidget &window = Window.Window();
    TUpdateLockScope lock(bFavButtonsPermaVis ? &window : nullptr, TUpdateLockForm::SharedOperations);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int n = 1; n <= kMaxButtons; ++n) {
        // A return inside this step leaves only the current number; the loop goes on with the
        // next.
        GuardedStep([&] {
            if (FavIB[size_t(n)])
                return;
            const TStoredButton stored = ReadButton(ini, n);
            if (!stored.active)
                return;
            TFavIB *b = CreateFavButton(n);
            b->iQuad = stored.quad;
            // The stored place is worked out against the window's present size, which may differ
            // from the size at which it was saved.
            b->move(LoadedPosition(stored.quad, stored.left, stored.top, window.width(), window.height()));
            b->sTitle = stored.name;
            b->sURL = stored.url;
            b->sUserIconFile = stored.userIconFile;
            LoadUserIconIntoFavButton(b, stored.userIconFile);
            SetFavButtonHints(b);
            b->iTrustLevel = stored.trustLevel;
            b->setVisible(bFavButtonsPermaVis);
            b->raise();
        });
    }
    QApplication::restoreOverrideCursor();
    if (bFavButtonsPermaVis)
        bFavBarShown = true;
    // The resize watch is made once, however often the loading runs; a second filter would shift
    // the buttons twice for one resize.
    if (!favWindowWatch) {
        favWindowWatch = std::make_unique<TFavWindowWatch>(*this);
        window.installEventFilter(favWindowWatch.get());
    }
}

// Shifts each button by the change in window size on the sides its quad is tied to. When the
// window grows from 1000x700 to 1200x800, a button of quad 4 at (900, 600) goes to (1100, 700),
// one of quad 2 moves only across and one of quad 3 only down. Others stay. Nothing is written to
// bopt.ini.
void TFavouritesModule::ReanchorFavButtons(const QSize &oldSize, const QSize &newSize)
{
    const int dw = newSize.width() - oldSize.width();
    const int dh = newSize.height() - oldSize.height();
    for (const QPointer<TFavIB> &b : FavIB) {
        if (!b)
            continue;
        const bool right = b->iQuad == 2 || b->iQuad == 4;
        const bool bottom = b->iQuad == 3 || b->iQuad == 4;
        if (right || bottom)
            b->move(b->x() + (right ? dw : 0), b->y() + (bottom ? dh : 0));
    }
}

// Writes the button's present place and values to its section. SavedPlace settles the quad, given
// keepQuad and the present one, and its answer is put back into the button so that later resizes
// follow what was stored. A button without a valid number is ignored.
void TFavouritesModule::SaveFavButtonPositionAndValues(TFavIB *favButton, bool keepQuad)
{
    if (!favButton || favButton->iFavNum < 1 || favButton->iFavNum > kMaxButtons)
        return;
    const QWidget &window = Window.Window();
    favButton->iSavedTop = favButton->y();
    favButton->iSavedLeft = favButton->x();
    const TSavedPlace place = SavedPlace(favButton->iSavedLeft, favButton->iSavedTop, window.width(), window.height(),
                                         keepQuad, favButton->iQuad);
    favButton->iQuad = place.quad;
    const int n = favButton->iFavNum;
    const QString name = favButton->sTitle, url = favButton->sURL, icon = favButton->sUserIconFile;
    const int trust = favButton->iTrustLevel;
    // Only this button's section is written, inside the locked change, so sections that another
    // window has written are kept. Returning true reports that there is something to save.
    ChangeIniFileLocked(BoptPath(), [&](TMemIniFile &ini) {
        WriteButton(ini, n, name, url, trust, icon, place);
        return true;
    });
}

// Returns the lowest free number, or 0 when all are taken. With 1, 2 and 4 in use it returns 3.
// The number is not reserved: it counts as taken once CreateFavButton fills the slot or the
// section is written.
int TFavouritesModule::GetNextAvailFavButton()
{
    TFavButtonState &state = favState();
    // The stored buttons come in first, so that no stored button's number is handed out again.
    if (!state.bFavButtonsLoaded) {
        // The visibility must be settled before the loading, which shows or hides each button by
        // it. State 1 turns the switch to its off pictures.
        if (!bFavButtonsOnAtStart && !Run.bStartingUp) {
            bFavButtonsPermaVis = false;
            ChangebtnFavoriteButtonsONOFFPics(1);
        } else if (bFavButtonsOnAtStart) {
            // Asked before the start-up stage loaded them: they come up as that stage would.
            bFavButtonsPermaVis = true;
        }
        LoadFavButtonsAndFavPeopleFromINI();
        state.bFavButtonsLoaded = true;
    }
    // A section in use counts as taken too: another window of the user may have written it.
    const TMemIniFile ini(BoptPath());
    // Both tests are needed: the slot covers a button not yet saved, the section one that this
    // window has not loaded.
    for (int n = 1; n <= kMaxButtons; ++n)
        if (!FavIB[size_t(n)] && !ini.ReadBool(SectionName(n), QStringLiteral("Active"), false))
            return n;
    return 0;
}

// ------------------------------------------------------------------------------------- icons

QPixmap TFavouritesModule::FavIconPicture(const QString &iconFile)
{
    // The two lists run in step: the name at an index belongs to the picture at the same index, so
    // they must be extended together. The first two entries are the built-in pictures, and entry 0
    // is the fallback used below.
    if (slistUserIconMasterFiles.isEmpty()) {
        slistUserIconMasterFiles = { QString::fromLatin1(kDefaultIcon), QStringLiteral("multi_def") };
        ilistUserIconMaster = { QPixmap::fromImage(TabSlots ? TabSlots->IconOfList(0) : QImage()),
                                QPixmap::fromImage(TabSlots ? TabSlots->IconOfList(1) : QImage()) };
    }
    const qsizetype known = slistUserIconMasterFiles.indexOf(iconFile);
    // A name seen before is answered from memory, without touching the disk. The file is not read
    // again if its contents change.
    if (known >= 0)
        return ilistUserIconMaster.at(known);
    const QPixmap fallback = ilistUserIconMaster.at(0);
    // The name is joined to folder paths below, so one that IsSafeIconName refuses never gets that
    // far.
    if (!QGroupFile::IsSafeIconName(iconFile))
        return fallback;
    QString path = dirFile(sUserUsedDir, iconFile);
    // The used-icon folder comes first, then the custom icons. The site icon folder is not
    // searched here, so a site icon has to be copied to the used-icon folder before a button can
    // show it.
    if (!isFile(path))
        path = dirFile(sUserIconDir, iconFile);
    if (!isFile(path))
        return fallback;
    QIcon icon(path);
    // Failures return the default without being remembered, so a file that turns up or is replaced
    // later is tried again at the next call.
    if (!CleanThisIconUp(icon, QColor(Qt::white)) || icon.isNull())
        return fallback;
    const QPixmap picture = icon.pixmap(16, 16);
    if (picture.isNull())
        return fallback;
    slistUserIconMasterFiles.append(iconFile);
    ilistUserIconMaster.append(picture);
    return picture;
}

// Sets only the picture. The caller keeps sUserIconFile itself, and a name that cannot be loaded
// shows the default picture while the stored name stays as it was.
void TFavouritesModule::LoadUserIconIntoFavButton(TFavIB *favButton, const QString &iconFile)
{
    if (!favButton)
        return;
    GuardedStep([&] { favButton->imageFav->setPicture(FavIconPicture(iconFile.left(255))); });
    favButton->imageFav->update();
}

// Shows an icon in the options panel. Unlike FavIconPicture it looks in the site icon folder first
// and reads the file on each call instead of remembering the picture.
void TFavouritesModule::LoadUserIconIntoFavButtonProperties(const QString &iconFile)
{
    if (!imageShowPageIcon)
        return;
    GuardedStep([&] {
        const QString name = iconFile.left(255);
        QString path;
        if (QGroupFile::IsSafeIconName(name)) {
            const QString site = dirFile(sUserSiteIcoDir, name);
            const QString used = dirFile(sUserUsedDir, name);
            if (isFile(site)) {
                // The copy puts the icon where FavIconPicture can find it for the button. If
                // copying fails, the panel still shows the icon straight from the site folder.
                if (!isFile(used)) {
                    QDir().mkpath(sUserUsedDir);
                    QFile::copy(site, used);
                }
                path = isFile(used) ? used : site;
            } else if (isFile(used)) {
                path = used;
            } else if (isFile(dirFile(sUserIconDir, name))) {
                path = dirFile(sUserIconDir, name);
            }
        }
        QIcon icon(path);
        // Reached with an empty path when the name was refused or no folder has the file; the
        // default picture then replaces whatever the panel showed before.
        if (path.isEmpty() || !CleanThisIconUp(icon, QColor(Qt::white)) || icon.isNull()) {
            imageShowPageIcon->setPicture(QPixmap::fromImage(TabSlots ? TabSlots->IconOfList(0) : QImage()));
            return;
        }
        imageShowPageIcon->setPicture(icon.pixmap(16, 16));
    });
}

// Copies a site icon into the custom icon folder with "a-" in front, so "x.ico" becomes "a-x.ico".
// AddCurrentPageIconToCustomIconList builds the same name for its overwrite question, so the two
// must stay alike.
bool TFavouritesModule::SaveThisIconToTheCustomIconList(const QString &iconFile)
{
    if (!QGroupFile::IsSafeIconName(iconFile))
        return false;
    const QString site = dirFile(sUserSiteIcoDir, iconFile);
    const QString copy = dirFile(sUserIconDir, QStringLiteral("a-") + iconFile);
    if (!isFile(site))
        return false;
    // QFile::copy does not overwrite, so an earlier copy has to go first. If it cannot be removed,
    // the save counts as failed.
    if (QFile::exists(copy) && !QFile::remove(copy))
        return false;
    QDir().mkpath(sUserIconDir);
    // Only a copy that is really there counts as saved.
    if (!QFile::copy(site, copy) || !isFile(copy))
        return false;
    // The chooser's list is emptied so that it does not go on showing the icons as they were
    // before this copy.
    if (auto *list = qobject_cast<QListWidget *>(ControlHost().Widgets.GFXIconSelect.data()))
        list->clear();
    return true;
}

void TFavouritesModule::AddCurrentPageIconToCustomIconList()
{
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!tab || !TabSlots)
        return;
    const QString icon = TabSlots->IconFileOfList(tab->Tab().iIconIndex);
    // The program's generic page icons are no page's own.
    if (icon == QLatin1String(kDefaultIcon) || icon == QLatin1String("multi_def")) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rThis page has no icon of its own to add."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QString copyName = QStringLiteral("a-") + icon;
    // The question comes up only when a copy is already there, and any answer but Yes leaves it
    // untouched. The saving function itself overwrites without asking.
    if (QFile::exists(dirFile(sUserIconDir, copyName)) &&
        MessageDlgCorval(
            QStringLiteral("Icon Filename Already in Use"),
            QStringLiteral("\r  An icon with the same name is already on the custom list:\r\r         \"") + copyName +
                QStringLiteral("\"\r\r  Overwrite it with the icon from the current page?"),
            kGlyphWarning, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    if (SaveThisIconToTheCustomIconList(icon)) {
        if (MasterTimer) {
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
            MasterTimer->ShowNotifyPanel(true, 12, 5, QStringLiteral("Page's icon saved to the custom list"));
        }
        return;
    }
    SimpleCorvalWarningMessage(
        QStringLiteral("\r\rError - the requested icon could not be found.  You can reload this web page to refresh "
                       "the page's icon in Corval's cache, then retry this operation.  (To reload the page for this "
                       "purpose press 'Go' instead of 'Refresh')"),
        TfrmMessageDlg::Variant::MainWindow);
}

// ---------------------------------------------------------------------------------- creating

QWidget *TFavouritesModule::ButtonFactory() const
{
    return Controls.imageButtonFactory;
}

bool TFavouritesModule::ButtonFactoryDragOver(QObject *Source) const
{
    if (!Source)
        return false;
    // The drag may start on the tab itself or on a control directly inside it, such as its label,
    // so the source's parent is tried too.
    if (qobject_cast<TTabPanel *>(Source) || qobject_cast<TTabPanel *>(Source->parent()))
        return true;
    // The address bar's page icon stands for the active tab, and counts only when the address bar
    // holds a real address.
    if (Source == Controls.imageCGActive) {
        const QString text = AddressBarText().trimmed();
        return !text.isEmpty() && text != QLatin1String("about:blank");
    }
    return false;
}

void TFavouritesModule::ButtonFactoryDragDrop(QObject *, QObject *Source, int, int)
{
    // The test is made again here because imageButtonFactoryClick calls this without a drag. It
    // also turns away a null source, which the code below dereferences.
    if (Run.bStartingUp || !ButtonFactoryDragOver(Source))
        return;
    // 1.
    TTabPanel *tab = nullptr;
    if (Source == Controls.imageCGActive)
        tab = Slots.pGlobalActiveTP;
    else if (auto *parentTab = qobject_cast<TTabPanel *>(Source->parent()))
        tab = parentTab;
    else
        tab = qobject_cast<TTabPanel *>(Source);
    if (!tab)
        return;
    // 2.
    const int n = GetNextAvailFavButton();
    if (n == 0) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo more Favorite Buttons available (100 already in use)\r\r"
                                               "(you may delete an existing button and try again)"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    QWidget &window = Window.Window();
    // 3. Centred under the factory, 9 pixels below its top.
    TFavIB *b = CreateFavButton(n);
    if (TImage *factory = Controls.imageButtonFactory) {
        const QPoint at = factory->mapTo(&window, QPoint(0, 0));
        // For a factory at x 200, 60 wide, and a button 40 wide this gives 200 + 10 + 1 = 211.
        b->move(at.x() + (factory->width() - b->width()) / 2 + 1, at.y() + 9);
    }
    // 4.
    const TTabState &facts = tab->Tab();
    b->sURL = facts.sURL;
    if (facts.sURL == QLatin1String("about:blank"))
        b->sTitle = QStringLiteral("about:blank");
    else
        b->sTitle = ReplacePipesWithHyphens(tab->TitleLabel ? tab->TitleLabel->Caption().trimmed() : QString());
    b->iTrustLevel = TrustFromStored(facts.iTrustLevel, false);
    b->bRediZevu = facts.bRediZevu;
    const QString icon = TabSlots ? TabSlots->IconFileOfList(facts.iIconIndex) : QString::fromLatin1(kDefaultIcon);
    // 5.
    b->sUserIconFile = icon;
    SetFavButtonHints(b);
    // Only a first value: the save at the end, called with keepQuad false, replaces it with the
    // quad SavedPlace returns.
    b->iQuad = 1;
    // 6. A site icon in use by a button is kept in the used-icon folder.
    if (QGroupFile::IsSafeIconName(icon) && !isFile(dirFile(sUserIconDir, icon)) &&
        !isFile(dirFile(sUserUsedDir, icon)) && isFile(dirFile(sUserSiteIcoDir, icon))) {
        // This must come before the icon is loaded into the button, since FavIconPicture looks
        // only in the used and custom icon folders. A file already in either is not copied again.
        QDir().mkpath(sUserUsedDir);
        QFile::copy(dirFile(sUserSiteIcoDir, icon), dirFile(sUserUsedDir, icon));
    }
    LoadUserIconIntoFavButton(b, icon);
    // 7.
    b->show();
    b->raise();
    // 8. The pointer onto the new button's drag handle, ready to move it.
    QCursor::setPos(b->mapToGlobal(QPoint(b->width() - 7, 9)));
    // 9.
    SaveFavButtonPositionAndValues(b, false);
}

// A click works as if the active tab had been dropped on the factory. The coordinates passed are
// not used by the drop.
void TFavouritesModule::imageButtonFactoryClick(QObject *)
{
    if (Run.bStartingUp)
        return;
    GuardedStep([&] {
        if (FloatingPanels)
            FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
        if (TTabPanel *tab = Slots.pGlobalActiveTP)
            ButtonFactoryDragDrop(Controls.imageButtonFactory, tab, 3, 3);
    });
}

// Brings back the button of a given number. Loading the stored buttons may already have made it;
// otherwise it is made here from its section, and an inactive section leaves nothing to show.
void TFavouritesModule::ShowRestoredFavButton(int number, bool rediZevu)
{
    if (number < 1 || number > kMaxButtons)
        return;
    TFavButtonState &state = favState();
    if (!state.bFavButtonsLoaded) {
        LoadFavButtonsAndFavPeopleFromINI();
        state.bFavButtonsLoaded = true;
    }
    TFavIB *b = FavIB[size_t(number)];
    // Possible when the section was written after the buttons had been loaded.
    if (!b) {
        const TMemIniFile ini(BoptPath());
        const TStoredButton stored = ReadButton(ini, number);
        if (!stored.active)
            return;
        const QWidget &window = Window.Window();
        b = CreateFavButton(number);
        b->iQuad = stored.quad;
        b->move(LoadedPosition(stored.quad, stored.left, stored.top, window.width(), window.height()));
        b->sTitle = stored.name;
        b->sURL = stored.url;
        b->sUserIconFile = stored.userIconFile;
        b->iTrustLevel = stored.trustLevel;
        LoadUserIconIntoFavButton(b, stored.userIconFile);
        SetFavButtonHints(b);
    }
    // The caller supplies this flag because it is not among the values
    // SaveFavButtonPositionAndValues writes to bopt.ini.
    b->bRediZevu = rediZevu;
    b->setVisible(bFavButtonsPermaVis || bFavBarShown);
    b->raise();
    SaveFavButtonPositionAndValues(b, false);
}

// -------------------------------------------------------------------------- moving, deleting

void TFavouritesModule::FavButtonPanelMouseDown(QObject *sender, Qt::MouseButton button)
{
    // A press of any mouse button closes the icon chooser and the options panel; only a left press
    // goes further.
    if (Run.bStartingUp)
        return;
    // 2.
    if (pnlIconSelect && pnlIconSelect->isVisible())
        pnlIconSelect->hide();
    if (pnlFavBtnOpts && pnlFavBtnOpts->isVisible())
        pnlFavBtnOpts->hide();
    HideHintIfVisible();
    // 3.
    if (button != Qt::LeftButton)
        return;
    if (Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    // 4.
    TFavIB *b = sender ? qobject_cast<TFavIB *>(sender->parent()) : nullptr;
    // The sender may be a control inside the button or the button itself. The parent is tried
    // first, and only then is the sender's name compared, as the arrow is told apart by its object
    // name.
    const bool arrow = b && sender->objectName() == QLatin1String("imageArrow");
    if (!b)
        b = qobject_cast<TFavIB *>(sender);
    if (!b)
        return;
    b->raise();
    b->update();
    if (FloatingPanels)
        FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(pnlFavBtnOpts, true);
    // 5. The arrow opens the options panel.
    if (arrow) {
        // Tag 0 means the switch is off, as ChangebtnFavoriteButtonsONOFFPics sets it. The buttons
        // may then be on view only for a while, so the switch's own click handler runs before the
        // panel opens.
        if (Controls.btnFavoriteButtonsONOFF && Controls.btnFavoriteButtonsONOFF->Tag() == 0)
            btnFavoriteButtonsONOFFClick(Controls.btnFavoriteButtonsONOFF);
        // Set before the panel is opened, because the panel and its delete and filing commands
        // work on this button.
        pFavButtonBeingEdited = b;
        ShowFavButtonOptionsPanelForAppropriateButtonAtAppropriateLocation();
        return;
    }
    // 6. The drag handle moves the button.
    TControlHost &host = ControlHost();
    // These marks hold for the length of the move; FinishFavButtonMove sets bLeftButtonUp and
    // bDragStarted back.
    host.Marks.bLeftButtonUp = false;
    host.TabStrip.iDragTicksLeft = 700;
    if (MasterTimer)
        MasterTimer->state.bDragStarted = true;
    // The trash can has to be on view during the move, as FinishFavButtonMove accepts a drop on it
    // only while it is visible.
    if (Controls.btnUndoBanger && !Controls.btnUndoBanger->isVisible())
        Controls.btnUndoBanger->show();
    // A hover countdown that is running is set to 3500, so that it does not run out during the
    // move. One that is not running is left alone.
    if (favState().iFavButtonsHoverTicks[0] > 0)
        favState().iFavButtonsHoverTicks[0] = 3500;
    // While a watch exists no second one is made; two filters would both move buttons and both
    // finish.
    if (!favMoveWatch)
        favMoveWatch = new TFavMoveWatch(*this, b, b->ptPressGlobal);
}

void TFavouritesModule::FinishFavButtonMove(TFavIB *favButton)
{
    // The drag marks are put back before the null test, so they are cleared even when there is no
    // button to place.
    TControlHost &host = ControlHost();
    host.Marks.bLeftButtonUp = true;
    if (MasterTimer)
        MasterTimer->state.bDragStarted = false;
    if (!favButton)
        return;
    // The old quad no longer applies after a move. 9 is none of the values ReanchorFavButtons acts
    // on, and the snap or the save below replaces it.
    favButton->iQuad = 9;
    QWidget &window = Window.Window();
    // 4. The trash can.
    if (QWidget *trash = Controls.btnUndoBanger; trash && trash->isVisible() && Controls.pnlBottomControls) {
        // The trash can sits inside other panels, so its place is mapped to the window, whose
        // coordinates the button's geometry already uses.
        const QPoint at = trash->mapTo(&window, QPoint(0, 0));
        if (OnTrashCan(favButton->geometry(), at.x(), at.y(), trash->width(), trash->height(),
                       Controls.pnlBottomControls->isVisible() ? Controls.pnlBottomControls->height() : 0)) {
            // The return matters: going on to the save would write the erased section back into
            // bopt.ini.
            WriteToUndoAndDeleteFavButton(favButton);
            return;
        }
    }
    // 5. Snapping to another button.
    QList<QRect> others;
    // Kept in step with the rectangles, because the snap result gives an index into that list and
    // not a slot number. With slots 1, 3 and 7 filled and 3 being moved, index 1 means button 7.
    QList<TFavIB *> otherButtons;
    for (int m = 1; m <= kMaxButtons; ++m) {
        TFavIB *other = FavIB[size_t(m)];
        if (!other || other == favButton)
            continue;
        others << other->geometry();
        otherButtons << other;
    }
    bool snapped = false;
    if (const std::optional<TSnap> snap =
            SnapPosition(favButton->geometry(), others, window.width(), window.height())) {
        favButton->move(snap->position);
        // The button takes its neighbour's quad, and the save is told to keep it, so that both
        // shift alike when the window is resized.
        favButton->iQuad = otherButtons.at(snap->index)->iQuad;
        snapped = true;
    }
    // 6.
    SaveFavButtonPositionAndValues(favButton, snapped);
}

void TFavouritesModule::WriteToUndoAndDeleteFavButton(TFavIB *favButton)
{
    if (!favButton)
        return;
    const int n = favButton->iFavNum;
    // The undo entry is written first, while the button still holds its values. Without the groups
    // module the button is deleted with no undo entry.
    if (Groups)
        Groups->WriteFavButtonToUndoList(favButton->sURL, favButton->sTitle, favButton->iTrustLevel,
                                         favButton->bRediZevu, favButton->sUserIconFile);
    if (n >= 1 && n <= kMaxButtons) {
        ChangeIniFileLocked(BoptPath(), [&](TMemIniFile &ini) {
            // Returning false reports that nothing was changed, as there was no section to erase.
            if (!ini.SectionExists(SectionName(n)))
                return false;
            ini.EraseSection(SectionName(n));
            return true;
        });
        // Both the section and the slot must be cleared, since GetNextAvailFavButton treats either
        // as taken. The comparison keeps the slot if it holds a different button by now.
        if (FavIB[size_t(n)] == favButton)
            FavIB[size_t(n)] = nullptr;
    }
    // The object lives on until deleteLater takes effect, so the shared pointers to it are cleared
    // now; otherwise a command could still act on a deleted button.
    if (pFavButtonBeingEdited == favButton)
        pFavButtonBeingEdited = nullptr;
    if (favState().pActiveFavButton == favButton)
        favState().pActiveFavButton = nullptr;
    // The button may be the one whose event is being handled: it goes once that is done.
    favButton->hide();
    favButton->deleteLater();
}

void TFavouritesModule::btnDeleteFavButtonClick(QObject *)
{
    if (pnlFavBtnOpts)
        pnlFavBtnOpts->hide();
    // A running hover countdown is set to 110, which gives the remaining buttons a fixed time on
    // view after the click.
    if (favState().iFavButtonsHoverTicks[0] > 0)
        favState().iFavButtonsHoverTicks[0] = 110;
    // With no button being edited this passes null, which the function ignores.
    WriteToUndoAndDeleteFavButton(pFavButtonBeingEdited);
}

bool TFavouritesModule::FavButtonBeingEdited(QString &url, QString &title, int &trustLevel, bool &rediZevu,
                                             QString &icon) const
{
    // When there is no button being edited the result is false and the caller's variables keep
    // their old values.
    const TFavIB *b = pFavButtonBeingEdited;
    if (!b)
        return false;
    url = b->sURL;
    title = b->sTitle;
    trustLevel = b->iTrustLevel;
    rediZevu = b->bRediZevu;
    icon = b->sUserIconFile;
    return true;
}

void TFavouritesModule::DeleteFavButtonBeingEdited()
{
    WriteToUndoAndDeleteFavButton(pFavButtonBeingEdited);
}

void TFavouritesModule::HideFavButtonOptionsPanel()
{
    if (pnlFavBtnOpts)
        pnlFavBtnOpts->hide();
}

void TFavouritesModule::btnAssimilateClick(QObject *)
{
    if (Run.bStartingUp || !Run.bMultiLoadComplete || !Groups)
        return;
    // The menu is built at the first click and used again afterwards, so its entries are connected
    // only once.
    if (!popupFavButtonConversions) {
        QMenu *m = popupFavButtonConversions = new QMenu(&Window.Window());
        m->setObjectName(QStringLiteral("popupFavButtonConversions"));
        using How = TGroupsPort::TFavFiling;
        // The menu is the connection's context, so the handlers go with it. Groups is tested again
        // when an entry is chosen, since that happens later than the test above.
        const auto add = [this, m](const char *name, const QString &caption, How how) {
            QAction *a = m->addAction(caption);
            a->setObjectName(QLatin1String(name));
            QObject::connect(a, &QAction::triggered, m, [this, how] {
                if (Groups)
                    GuardedStep([&] { Groups->FileFavButtonBeingEdited(how); });
            });
        };
        add("miAssimilateToExisting", QStringLiteral("Assimilate Favorite Button into an existing QuickGroup..."),
            How::ExistingGroup);
        add("miConvertToQuickGroup", QStringLiteral("Convert Favorite Button into a new QuickGroup..."), How::NewGroup);
        add("miAssimilateToHoldingTank", QStringLiteral("Assimilate Favorite Button into the Holding Tank QuickGroup"),
            How::HoldingTank);
        m->addSeparator();
        // This entry has no handler: choosing it just closes the menu.
        m->addAction(QStringLiteral("Close this menu"))->setObjectName(QStringLiteral("Closethismenu11"));
    }
    // The flag is false only while the menu call runs and must be set back afterwards, so no
    // return may be put between the two writes.
    Window.WriteSupplementalModelessFlag(false);
    PopupMenuThroughSeam(popupFavButtonConversions, QCursor::pos());
    Window.WriteSupplementalModelessFlag(true);
}
