// The page menu's picture effects and the picture save dialog.
#include "picturesmodule.h"

#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/standin.h"
#include "pictures/pagepictures.h"
#include "platform/filedialogs.h"
#include "platform/shellfolders.h"

#include <QDir>
#include <QFileInfo>

void TPicturesModule::RunPagePictureEffect(const QString &, const QString &)
{
    CVN_STANDIN("pictures", "RunPagePictureEffect (quick effects and the special-effects editor of a page picture)");
}

QString TPicturesModule::AskPictureSaveName(const QString &address, QWidget *owner)
{
    const PagePictures::TSaveName proposal = PagePictures::ProposedSaveName(address);
    QString folder = sLastPictureSaveDir;
    if (folder.isEmpty()) {
        folder = PrefStore.Read(prf::usrchspsaf).trimmed();
        if (folder.isEmpty())
            folder = ShellFolders::pictures();
        QDir().mkpath(folder);
    }
    const QString chosen = FileDialogs::saveFileName(
        owner, QStringLiteral("Save Picture As"), QDir(folder).filePath(proposal.name),
        QStringLiteral("Picture Files (*.jpg *.jpeg *.bmp *.gif *.png *.ico *.psd *.pdd *.psp *.tif *.tiff *.dib "
                       "*.jpe *.jfif);;All Files (*)"),
        proposal.defaultExt.mid(1));
    if (chosen.isEmpty())
        return {};
    const QString chosenFolder = QFileInfo(chosen).absolutePath();
    if (QFileInfo(chosenFolder).isDir())
        sLastPictureSaveDir = chosenFolder;
    return chosen;
}
