// A favourite button filed into a QuickGroup ("Convert..." of its options panel): as the first
// page of a new group, of a group the user picks, or of the holding tank; afterwards the user
// may delete the button, which then goes to the undo list like any deleted button.
#include "groupsmodule.h"

#include "favourites/favouritesport.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "groups/groupswindowservices.h"
#include "groups/qgpagerules.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The category given to a group that has to be created here, whether for a new name or for the
// holding tank.
const QString kGeneral = QStringLiteral("General");

// Cancelling and leaving the name blank both come back as an empty string, so the caller handles
// them alike and creates no group.
QString AskNewGroupName(QWidget *owner, const QString &proposal)
{
    TfrmCorvalInput box(owner);
    box.setWindowTitle(QStringLiteral("  Corvalon - Add a New QuickGroup"));
    box.Label1->setText(QStringLiteral("Enter a name for the new QuickGroup"));
    box.Edit1->setText(proposal);
    box.resize(350, box.height());
    if (box.ShowModal() != 1)
        return QString();
    return box.Edit1->text().trimmed();
}

bool UserWantsButtonDeleted(const QString &title, const QString &text)
{
    return MessageDlgCorval(title, text, kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) ==
        kResultYes;
}

QString Quoted(const QString &title)
{
    return u'"' + title + u'"';
}

} // namespace

// The button's page is put into a TTabFacts so that the store can file it the same way as a tab.
// Each case then fills in question only after the store has accepted the page. An empty question
// at the end therefore means that nothing was filed, and the method stops before offering the
// deletion.
void TGroupsModule::FileFavButtonBeingEdited(TFavFiling how)
{
    if (Run.bStartingUp || GroupDialogVisible())
        return;
    TFavouritesPort *favourites = m_services->FavouritesPort();
    if (!favourites)
        return;
    // The button's page stands in for a tab.
    TTabFacts button;
    QString title;
    if (!favourites->FavButtonBeingEdited(button.url, title, button.trustLevel, button.rediZevu, button.iconName))
        return;
    // The title is also kept in its own variable, because filing into an existing group may change
    // the caption, while the final question must still show the button's own title.
    button.caption = title;
    if (button.iconName.trimmed().isEmpty())
        button.iconName = QGroupFile::kDefaultPageIcon;
    QString group;
    QString question;
    QString questionTitle = QStringLiteral("Favorite Button Assimilated");
    switch (how) {
    case TFavFiling::NewGroup: {
        // The proposal uses at most 30 characters of the cleaned title. A title of 40 characters
        // is cut to 30 and " QuickGroup" adds 11, giving 41 at most. If cleaning leaves nothing, a
        // fixed text is proposed.
        const QString cleaned = QGPageRules::CleanGroupName(title).left(30).trimmed();
        const QString proposal =
            cleaned.isEmpty() ? QStringLiteral("(New QuickGroup)") : cleaned + QStringLiteral(" QuickGroup");
        bOwnDialogShowing = true;
        const QString typed = AskNewGroupName(&Window.Window(), proposal);
        bOwnDialogShowing = false;
        // The proposal was already cleaned, but the user can type anything over it, so the answer
        // is cleaned again before it is checked and used as a group name.
        group = QGPageRules::CleanGroupName(typed).trimmed();
        if (QGPageRules::CheckGroupName(group) != QGPageRules::TNameProblem::None) {
            m_services->ShowInfoMessage(QStringLiteral("\r\r     (QuickGroup not saved)"));
            return;
        }
        // A group of that name is simply added to.
        Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(group, kGeneral);
        const bool filed =
            Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(button, TQGAddSource::FavouriteButton, group);
        // The list is reloaded and the group selected even when the page was not filed, because
        // the group itself may have been created just before.
        LoadExistingQGroupsIntoListView(false);
        SelectQuickGroupOrFirst(group);
        sSelectedQGName = group;
        sLastPickedQuickGroup = group;
        if (!filed)
            break; // nothing was filed: the button is not offered for deletion
        questionTitle = QStringLiteral("Favorite Button Converted");
        question = QStringLiteral("\rSaved new QuickGroup as '") + group + QStringLiteral("'") +
            QStringLiteral("\r\r") + QStringLiteral("Would you also like to delete the original Favorite Button?");
        break;
    }
    case TFavFiling::ExistingGroup: {
        QString pageTitle = title.trimmed();
        // group and pageTitle are filled in by the picker. pageTitle goes in as the button's title
        // and may come back edited, which is why the caption is set again from it below.
        if (!GetQGNameFromQGList(true, QStringLiteral("Add Current Tab to Existing QuickGroup"), group, pageTitle)) {
            favourites->HideFavButtonOptionsPanel();
            return;
        }
        m_services->RepaintWindow();
        button.caption = QStringLiteral("  ") + pageTitle.trimmed();
        if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(button, TQGAddSource::FavouriteButton, group))
            break; // nothing was filed: the button is not offered for deletion
        const QString label = QGPageRules::GroupLabel(group);
        ShowFilingNotice(QStringLiteral("Button assimilated into ") + label);
        LoadExistingQGroupsIntoListView(false);
        SelectQuickGroupOrFirst(group);
        question = QStringLiteral("\r") +
            QStringLiteral("Would you also like to delete the original Favorite Button?") + QStringLiteral("\r\r") +
            QStringLiteral("(It was assimilated into the ") + label + u')';
        break;
    }
    case TFavFiling::HoldingTank: {
        group = QGroupFile::kHoldingTankName;
        const bool created = Store().CreateAndLoadQuickGroupIfDoesntAlreadyExistAndNameIt(group, kGeneral);
        if (!Store().AddThePassedTabpanelOrLinkToQuickGroupNamed(button, TQGAddSource::FavouriteButton, group))
            break;
        ShowFilingNotice(QStringLiteral("Button assimilated into ") + group);
        // A newly created holding tank has no row yet, so the list must be loaded before the
        // selection.
        if (created || Controls.ListViewQuickGroups)
            LoadExistingQGroupsIntoListView(false);
        SelectQuickGroupOrFirst(group);
        question = QStringLiteral("\r") +
            QStringLiteral("Would you also like to delete the original Favorite Button?") + QStringLiteral("\r\r") +
            QStringLiteral("(It was assimilated into the ") + QStringLiteral("Holding Tank QuickGroup)");
        break;
    }
    }
    // Every case that leaves the switch by break passes here, filed or not, so the options panel
    // is hidden before the deletion question appears.
    favourites->HideFavButtonOptionsPanel();
    // The button is offered for deletion only once its page is in the group's file.
    if (question.isEmpty())
        return;
    // The deletion call names no button and acts on the one the port holds as being edited. That
    // must still be the same button after its panel has been hidden and the question answered.
    if (UserWantsButtonDeleted(questionTitle, question + QStringLiteral("\r\r") + Quoted(title) + QStringLiteral("\r")))
        favourites->DeleteFavButtonBeingEdited();
}
