// A page picture's quick effect, lock and unlock through the page's context menu in a real
// window: Rotate Right writes the edited JPEG copy and shows it turned, the lock item keeps it
// for the page's address so it comes back on reload, and unlock gives the page its own picture;
// the effects editor hands its picture back to the page the same way.
#include "picturepagetest.h"

#include "effects/fxeditor.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "pictures/ctrlprops.h"
#include "pictures/pagepictures.h"
#include "pictures/picturesmodule.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

class PagePictureWebTest : public PicturePageTest
{
protected:
    void SetUp() override
    {
        PicturePageTest::SetUp();
        servePicture("/img/cat.png", "image/png", pictureBytes("PNG", 60, 30));
        server.page("/pet.html",
                    "<html><head><title>Pet</title></head><body style='margin:0'>"
                    "<img id='p' src='/img/cat.png' width='60' height='30'></body></html>");
        ModalSeam::setResponder([](const ModalRequest &request) {
            ModalAnswer answer;
            // The unlock's question to refresh is answered No; the rest with OK.
            answer.result = request.text.contains(QLatin1String("refresh the page now?")) ? kResultNo : kResultOK;
            return answer;
        });
    }

    QMenu *menu() const { return browser->popCtx; }
    QAction *item(const char *name) const { return menu()->findChild<QAction *>(QLatin1String(name)); }
    bool rightClickPicture()
    {
        if (menu()->isVisible())
            menu()->hide();
        waitFor([&] { return !browser->Navigation->bContextMenuBuilding; });
        // As a user does: the pointer comes over the picture first. A page that has just loaded
        // may not have its pointer reports ready for the first click; the user clicks again.
        QTest::mouseMove(surface(), QPoint(20, 10));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
            if (waitFor([&] { return menu()->isVisible(); }, 6000))
                return true;
        }
        return false;
    }
    void choose(const char *name)
    {
        QAction *a = item(name);
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << name;
        a->trigger();
        menu()->hide();
        QCoreApplication::processEvents();
    }
    // The picture element's source and its shown and natural sizes, "src w h nw nh".
    QString picture()
    {
        QString result;
        bool done = false;
        wb->page()->runJavaScript(
            QStringLiteral("(function(){const i=document.getElementById('p');return i?i.src+' '+i.width+' '+"
                           "i.height+' '+i.naturalWidth+' '+i.naturalHeight:'';})()"),
            [&](const QVariant &v) {
                result = v.toString();
                done = true;
            });
        waitFor([&] { return done; });
        return result;
    }
};

TEST_F(PagePictureWebTest, RotateRightLockReloadAndUnlock)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    ASSERT_TRUE(waitFor([&] { return picture().endsWith(QStringLiteral(" 60 30 60 30")); }));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    const QString page = url(QStringLiteral("/pet.html"));
    const QString edited = PagePictures::EditedCopyPath(sUserTempDir, url(QStringLiteral("/img/cat.png")), page);
    ASSERT_FALSE(edited.isEmpty());

    // Rotate Right: the JPEG copy is written turned and the page shows it turned.
    ASSERT_TRUE(rightClickPicture());
    EXPECT_FALSE(item("LockMyModifiedImageonthisPage1")->isVisible());
    choose("RotatePictureRight90Degrees1");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(edited); }));
    QImageReader written(edited);
    EXPECT_EQ(written.format(), QByteArray("jpeg"));
    EXPECT_EQ(written.size(), QSize(30, 60));
    ASSERT_TRUE(waitFor([&] {
        return picture().startsWith(QStringLiteral("cvnpicture:")) &&
            picture().endsWith(QStringLiteral(" 30 60 30 60"));
    })) << picture().toStdString();

    // Lock: the copy moves into the page's folder.
    ASSERT_TRUE(rightClickPicture());
    QAction *lock = item("LockMyModifiedImageonthisPage1");
    ASSERT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->text(), QStringLiteral(" Lock this Edited Picture for this URL"));
    choose("LockMyModifiedImageonthisPage1");
    const QString folder = QDir(sUserTempDir).filePath(PagePictures::PageKey(page));
    const QString locked = folder + QStringLiteral("/") +
        QFileInfo(edited).fileName().mid(QFileInfo(edited).fileName().indexOf(QLatin1String("]-")));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(locked); }));
    EXPECT_FALSE(QFileInfo::exists(edited));

    // The page loaded again shows the locked copy.
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    ASSERT_TRUE(waitFor([&] {
        return picture().startsWith(QStringLiteral("cvnpicture:")) &&
            picture().endsWith(QStringLiteral(" 30 60 30 60"));
    })) << picture().toStdString();

    // Unlock: the copy and its folder go; the next load shows the page's own picture.
    ASSERT_TRUE(rightClickPicture());
    EXPECT_EQ(item("LockMyModifiedImageonthisPage1")->text(), QStringLiteral(" Unlock this Edited Picture"));
    choose("LockMyModifiedImageonthisPage1");
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(folder); }));
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    ASSERT_TRUE(waitFor([&] {
        return picture() == url(QStringLiteral("/img/cat.png")) + QStringLiteral(" 60 30 60 30");
    })) << picture().toStdString();
}

// "Edit Picture in Special FX..." opens the editor on the page's picture; what the editor hands
// back to the page is written as the picture's edited JPEG copy, and the page shows it.
TEST_F(PagePictureWebTest, TheEffectsEditorHandsItsPictureBackToThePage)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    ASSERT_TRUE(waitFor([&] { return picture().endsWith(QStringLiteral(" 60 30 60 30")); }));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    const QString edited = PagePictures::EditedCopyPath(sUserTempDir, url(QStringLiteral("/img/cat.png")),
                                                        url(QStringLiteral("/pet.html")));
    ASSERT_FALSE(edited.isEmpty());

    // The editor is modal: a timer answers it from inside its own event loop, sending the picture
    // back to the page.
    bool editorShown = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        TfrmSpecialFX *fx = OpenSpecialFX();
        if (!fx || !fx->isVisible())
            return;
        editorShown = true;
        answer.stop();
        EXPECT_EQ(fx->MainPicture().size(), QSize(60, 30));
        QTest::mouseClick(fx->Controls().btnInsertBackIntoWebPage, Qt::LeftButton);
    });
    answer.start();
    ASSERT_TRUE(rightClickPicture());
    choose("PictureFXEditinSpecialFX1");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(edited); }, 15000));
    EXPECT_TRUE(editorShown);
    QImageReader written(edited);
    EXPECT_EQ(written.format(), QByteArray("jpeg"));
    EXPECT_EQ(written.size(), QSize(60, 30));
    EXPECT_TRUE(waitFor([&] {
        return picture().startsWith(QStringLiteral("cvnpicture:")) &&
            picture().endsWith(QStringLiteral(" 60 30 60 30"));
    })) << picture().toStdString();
}

// The picture properties' "Save Picture As..." saves the page's picture under the name the user
// gives, as the page menu's own Save Picture As does.
TEST_F(PagePictureWebTest, PropertiesSaveAsWritesThePicture)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    ASSERT_TRUE(waitFor([&] { return picture().endsWith(QStringLiteral(" 60 30 60 30")); }));
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    const QString target = tree->path(QStringLiteral("saved/cat-copy.png"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    bool propertiesShown = false;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        ModalAnswer answer;
        answer.result = kResultOK;
        if (request.kind == QLatin1String("pictureProperties")) {
            propertiesShown = request.text == url(QStringLiteral("/img/cat.png"));
            answer.result = TfrmCtrlProps::ResultSaveAs;
        } else if (request.kind == QLatin1String("saveFile")) {
            answer.result = 1;
            answer.text = target;
        }
        return answer;
    });
    ASSERT_TRUE(rightClickPicture());
    choose("Properties1");
    ASSERT_TRUE(waitFor([&] { return propertiesShown; }));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(target).size() > 0; }, 15000));
    QImageReader written(target);
    EXPECT_EQ(written.format(), QByteArray("png"));
    EXPECT_EQ(written.size(), QSize(60, 30));
}

// A page's picture at a file: address that is a named pipe held the window until some writer
// came, one that is a link to a device was read without end, and one of any length was read
// whole: the effect is refused at once with the reason, and no copy is written.
TEST_F(PagePictureWebTest, AFilePictureThatIsNoRegularFileOrTooLongIsRefusedWithItsReason)
{
    open();
    ASSERT_TRUE(loadPage(QStringLiteral("/pet.html")));
    const QString folder = tree->path(QStringLiteral("outside/"));
    QDir().mkpath(folder);
    const QString pipe = folder + QStringLiteral("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder + QStringLiteral("zero.png");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = folder + QStringLiteral("big.png");
    WriteTestFile(big, pictureBytes("PNG", 60, 30));
    ASSERT_TRUE(QFile::resize(big, kMaxPictureFileBytes + 1));
    const QString notRegular =
        QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).");
    const struct
    {
        QString path;
        QString why;
    } cases[] = { { pipe, notRegular },
                  { zero, notRegular },
                  { big, QStringLiteral("The file is larger than 128 MB.") } };
    QStringList shown;
    ModalSeam::setResponder([&](const ModalRequest &request) {
        shown << request.text;
        ModalAnswer answer;
        answer.result = kResultOK;
        return answer;
    });
    for (const auto &c : cases) {
        shown.clear();
        const QString address = QUrl::fromLocalFile(c.path).toString();
        browser->Pictures->RunPagePictureEffect(QStringLiteral("RotatePictureRight90Degrees1"), address, wb);
        ASSERT_EQ(shown.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(
            shown.first().contains(QStringLiteral("The picture could not be read, so the effect was not applied.")))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(c.why)) << shown.first().toStdString();
        const QString edited = PagePictures::EditedCopyPath(sUserTempDir, address, wb->LocationURL());
        EXPECT_FALSE(!edited.isEmpty() && QFileInfo::exists(edited)) << edited.toStdString();
    }
}
