// The magnifier's placement, source area and quick-save names, the display check's rules and
// the picture properties' texts on plain values; the display warning and the picture
// properties dialog as forms.
#include "pictures/ctrlprops.h"
#include "mainwindow/displaymodefix.h"
#include "mainwindow/zoomer.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

// ---- the magnifier ----------------------------------------------------------------------------

TEST(ZoomerRules, PlacementInsideTheMainWindowOnlyWhenItIsLargeEnough)
{
    // With these sizes the main window must measure at least 495 x 490, the magnifier plus 100
    // each way. The first row then gives (684, 407), and the fallback in the screen's corner is
    // (815, 534).
    const QRect screen(0, 0, 1280, 1024);
    const QSize zoomer(395, 390);
    struct Case
    {
        // The last row repeats the first one's window with only this flag cleared, so the flag
        // alone must send the magnifier to the screen's corner.
        bool showing;
        QRect main;
        QPoint expected;
    } cases[] = {
        // Large enough: bottom right inside the main window.
        { true, QRect(100, 50, 1000, 800), QPoint(100 + 1000 - 21 - 395, 50 + 800 - 390 - 53) },
        // Exactly 100 wider and higher still fits.
        { true, QRect(0, 0, 495, 490), QPoint(495 - 21 - 395, 490 - 390 - 53) },
        // 450 x 450: too small in both, and 99 short in one dimension: the screen's corner.
        { true, QRect(10, 10, 450, 450), QPoint(1280 - 70 - 395, 1024 - 390 - 100) },
        { true, QRect(0, 0, 494, 900), QPoint(1280 - 70 - 395, 1024 - 390 - 100) },
        { true, QRect(0, 0, 900, 489), QPoint(1280 - 70 - 395, 1024 - 390 - 100) },
        // Hidden or minimised: the screen's corner.
        { false, QRect(100, 50, 1000, 800), QPoint(1280 - 70 - 395, 1024 - 390 - 100) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.main.width());
        EXPECT_EQ(ZoomerPlacement(c.showing, c.main, zoomer, screen), c.expected);
    }
    // A second screen right of the first: its own corner.
    EXPECT_EQ(ZoomerPlacement(false, QRect(), zoomer, QRect(1280, 0, 1920, 1080)),
              QPoint(1280 + 1920 - 70 - 395, 1080 - 390 - 100));
}

// The expected areas come from half sides: the picture's side divided by twice the factor,
// rounded, then laid off on both sides of the pointer. For 400 x 300 at factor 2 that is 100 and
// 75, so the pointer (400, 300) gives the corner (300, 225) and the size 200 x 150. Rounding the
// half keeps each side an even number.
TEST(ZoomerRules, SourceAreaIsThePictureDividedByTheFactorAndStaysOnTheScreen)
{
    // An area that would leave the screen is moved and not cut, so its size, and with it the
    // magnification, stays the same. The pointer at x = 799 would start it at 699; it is pushed
    // back to 800 - 200 = 600.
    const QRect screen(0, 0, 800, 600);
    struct Case
    {
        QPoint pointer;
        QSize image;
        int factor;
        // The 10 x 10 row is the one that pins the rounding of halves: 2.5 must become 2. Rounding
        // halves upwards, as qRound does, would give 3 and the area (97, 97, 6, 6), whereas 85.5
        // becomes 86 either way.
        QRect expected;
    } cases[] = {
        { { 400, 300 }, { 400, 300 }, 2, QRect(300, 225, 200, 150) },
        { { 400, 300 }, { 400, 300 }, 8, QRect(375, 281, 50, 38) }, // 18.75 -> 19 each side
        // 395 / 4 = 98.75 -> 99; 342 / 4 = 85.5 -> 86 (half to even)
        { { 400, 300 }, { 395, 342 }, 2, QRect(301, 214, 198, 172) },
        // 10 / 4 = 2.5 -> 2 (half to even)
        { { 100, 100 }, { 10, 10 }, 2, QRect(98, 98, 4, 4) },
        // Pushed back onto the screen at each edge.
        { { 5, 300 }, { 400, 300 }, 2, QRect(0, 225, 200, 150) },
        { { 400, 3 }, { 400, 300 }, 2, QRect(300, 0, 200, 150) },
        { { 799, 300 }, { 400, 300 }, 2, QRect(600, 225, 200, 150) },
        { { 400, 599 }, { 400, 300 }, 2, QRect(300, 450, 200, 150) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(ZoomerSourceRect(c.pointer, c.image, c.factor, screen), c.expected);
    }
}

// The name is made of month, day and two-digit year, then the time on the 24 hour clock, two
// digits each. Unpadded, both moments of the last two rows would read 11210-1115.
TEST(ZoomerRules, QuickSaveNamesAreZeroPaddedSoNoTwoMomentsShareOne)
{
    struct Case
    {
        QDateTime when;
        const char *name;
    } cases[] = {
        { QDateTime(QDate(2010, 2, 3), QTime(9, 5, 7)), "QSaved-020310-090507" },
        { QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)), "QSaved-123110-235959" },
        // Without padding these pairs gave the same name.
        { QDateTime(QDate(2010, 1, 12), QTime(1, 11, 5)), "QSaved-011210-011105" },
        { QDateTime(QDate(2010, 11, 2), QTime(11, 1, 5)), "QSaved-110210-110105" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuickSaveBaseName(c.when), QLatin1String(c.name));
}

// Takes the temporary folder tree from its base class, since these tests create real files.
class QuickSavePathTest : public TempHomeTest
{
};

TEST_F(QuickSavePathTest, ATakenNameGetsTheNextFreeNumber)
{
    // The slash at the end matters, because the file names below are appended to this string
    // directly.
    const QString folder = tree->path(QStringLiteral("pics/"));
    // The folder has to exist before the loop below can create files in it.
    QDir().mkpath(folder);
    const QDateTime when(QDate(2010, 2, 3), QTime(9, 5, 7));
    const QString first = folder + QStringLiteral("QSaved-020310-090507.bmp");
    // While the folder is empty the plain name is free and carries no number.
    EXPECT_EQ(FreeQuickSavePath(folder, when), first);
    // Opening for writing creates an empty file, which is enough to take a name. Numbering starts
    // at 2 for the second picture of the same second, so with the plain name and "-2" taken, "-3"
    // is next.
    for (const QString &taken : { first, folder + QStringLiteral("QSaved-020310-090507-2.bmp") }) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FreeQuickSavePath(folder, when), folder + QStringLiteral("QSaved-020310-090507-3.bmp"));
}

// ---- the display check --------------------------------------------------------------------------

TEST(DisplayModeRules, AdequacyListingStarsAndTexts)
{
    // A mode is adequate from 1024 x 600 with 16 bit colour, each limit included; the second to
    // fifth rows miss just one of them. The stars are independent of that: 1023 x 768 is rejected
    // but still has five. At 1024 x 768 and 32 bit, 69 Hz gives none, 70 Hz three, 72 Hz four and
    // 75 Hz five.
    struct Case
    {
        TDisplayMode mode;
        bool adequate;
        // Equal to the adequacy in each row, but checked through its own function, because the
        // list of modes depends on this one.
        bool listed;
        const char *stars;
    } cases[] = {
        { { 1024, 600, 16, 60 }, true, true, "" },
        { { 1023, 768, 32, 75 }, false, false, " * * * * *" },
        { { 1024, 599, 32, 75 }, false, false, " * * * *" },
        { { 1280, 1024, 8, 75 }, false, false, " * * *" },
        { { 1280, 1024, 15, 75 }, false, false, " * * *" },
        { { 1024, 768, 32, 75 }, true, true, " * * * * *" },
        { { 1024, 768, 32, 60 }, true, true, "" },
        { { 1024, 768, 32, 69 }, true, true, "" },
        { { 1024, 768, 32, 70 }, true, true, " * * *" },
        { { 1024, 768, 32, 72 }, true, true, " * * * *" },
        { { 1024, 768, 24, 72 }, true, true, " * * *" },
        { { 1024, 700, 16, 80 }, true, true, " * *" },
        { { 1920, 1080, 64, 144 }, true, true, " * * * * *" },
    };
    for (const Case &c : cases) {
        // Names the mode in each failure message, since the checks themselves print only the
        // differing values.
        SCOPED_TRACE(QStringLiteral("%1x%2 %3 bit %4 Hz")
                         .arg(c.mode.width)
                         .arg(c.mode.height)
                         .arg(c.mode.colorBits)
                         .arg(c.mode.refreshHz)
                         .toStdString());
        EXPECT_EQ(DisplayModeIsAdequate(c.mode), c.adequate);
        EXPECT_EQ(DisplayModeListed(c.mode), c.listed);
        EXPECT_EQ(DisplayModeStars(c.mode), QLatin1String(c.stars));
    }

    // The two texts agree for 16, 24, 32 and 64 bits. For other depths the list column is just the
    // number with "bit" and a blank behind it, so 8 bits loses its "256 colors" there.
    struct Depth
    {
        int bits;
        const char *level;
        const char *column;
    } depths[] = {
        { 1, "monochrome", "1 bit " },
        { 8, "256 colors (8 bit)", "8 bit " },
        { 15, "15 bit", "15 bit " },
        { 16, "high color (16 bit)", "high color (16 bit)" },
        { 24, "true color (24 bit)", "true color (24 bit)" },
        { 30, "30 bit", "30 bit " },
        { 32, "true color (32 bit)", "true color (32 bit)" },
        { 64, "ultra color (64 bit)", "ultra color (64 bit)" },
    };
    for (const Depth &d : depths) {
        EXPECT_EQ(ColorLevelText(d.bits), QLatin1String(d.level));
        EXPECT_EQ(ModeListDepthText(d.bits), QLatin1String(d.column));
    }
    // The fifth value of the mode ends up, unformatted, as the last column.
    EXPECT_EQ(DisplayModeRow({ 1280, 1024, 32, 75, 3 }),
              QStringList({ " * * * * *", "1280x1024 pixels", "true color (32 bit)", "75 Hz", "3" }));
}

class DisplayModeFixTest : public ::testing::Test
{
protected:
    // The reader is set on the class and not on a form, so it would outlive the test that
    // installed it. TearDown also runs after a failed ASSERT, which a reset at the end of the test
    // body would not.
    void TearDown() override { TDisplayModes::SetReader({}); }
};

TEST_F(DisplayModeFixTest, TheWarningShowsTheCurrentModeAndListsOnlyAdequateModesAndBothButtonsGoOn)
{
    // The first function supplies the current mode, the second the modes to choose from. Both must
    // be in place before the form is built, because its labels and list are checked without a
    // further call to fill them.
    TDisplayModes::SetReader(
        [] {
            return std::optional<TDisplayMode>(TDisplayMode { 800, 600, 32, 60, 0 });
        },
        [] {
            // The 800 x 600 mode is offered too and must be left out of the list, which leaves one
            // row.
            return QList<TDisplayMode> { { 800, 600, 32, 60, 0 }, { 1280, 1024, 32, 75, 1 } };
        });
    TfrmDisplayModeFix form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corvalon - Incompatible Display Mode Detected"));
    EXPECT_EQ(form.lblResolution->text(), QStringLiteral("800x600 pixels"));
    EXPECT_EQ(form.lblColor->text(), QStringLiteral("true color (32 bit)"));
    // An ASSERT, because the lines below use the first item, and there is none in an empty list.
    ASSERT_EQ(form.ListView1->topLevelItemCount(), 1);
    // The texts of DisplayModeRow start at column 1 of the list, so the stars are in column 1 and
    // the size in column 2.
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(2), QStringLiteral("1280x1024 pixels"));
    EXPECT_EQ(form.ListView1->topLevelItem(0)->text(1), QStringLiteral(" * * * * *"));
    // The program never changes the mode: no change button, and Continue needs no change.
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("btnChangeDispMode")), nullptr);
    EXPECT_TRUE(form.btnContinue->isEnabled());
    form.show();
    QTest::mouseClick(form.btnContinue, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Finishing a dialog hides it, so it is shown again before the second button is clicked.
    form.show();
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // A screen that cannot be read shows "(error)".
    TDisplayModes::SetReader([] { return std::optional<TDisplayMode>(); });
    // The mode is read again on this call, now through the reader that returns nothing; both
    // labels have to change, or one would keep the old mode.
    form.UpdateCurrentColorAndResolutionLabels();
    EXPECT_EQ(form.lblResolution->text(), QStringLiteral("(error)"));
    EXPECT_EQ(form.lblColor->text(), QStringLiteral("(error)"));
}

// No reader is installed here, so the answer is the platform's own. No screen is reported as an
// empty optional and not as a mode of size zero, so callers must test it before use.
TEST_F(DisplayModeFixTest, ThePlatformWithoutADisplayHasNoModeToCheck)
{
    // The tests run on the offscreen platform, which draws into memory only.
    EXPECT_FALSE(TDisplayModes::Current().has_value());
}

// ---- the picture properties ---------------------------------------------------------------------

TEST(PicturePropertiesRules, FieldTexts)
{
    // Kilobytes are 1024 bytes, but a megabyte here is 1000 of those kilobytes: 2560000 / 1024 =
    // 2500 KB, shown as 2.5 MB. The step to MB is taken at 1024000 bytes, so 1023999 stays in KB
    // although it rounds to 1000. Two decimals at most are shown, without trailing zeros: 1.024
    // becomes 1.02.
    struct Size
    {
        qint64 bytes;
        const char *text;
    } sizes[] = {
        { -5, "(unknown)" },
        { 0, "(unknown)" },
        { 1, "1 bytes" },
        { 1023, "1023 bytes" },
        { 1024, "1 KB  (1024 bytes)" },
        { 1536, "1.5 KB  (1536 bytes)" },
        { 2048, "2 KB  (2048 bytes)" },
        { 1023999, "1000 KB  (1023999 bytes)" },
        { 1024000, "1 MB  (1000 KB)" },
        { 2560000, "2.5 MB  (2500 KB)" },
        { 1048576, "1.02 MB  (1024 KB)" },
    };
    for (const Size &s : sizes)
        EXPECT_EQ(PictureSizeText(s.bytes), QLatin1String(s.text)) << s.bytes;

    // Blanks before the address and the case of its scheme must not hide an encrypted connection.
    EXPECT_EQ(PictureConnectionText(QStringLiteral("  https://x/a.png")), QStringLiteral("Encrypted (SSL)"));
    EXPECT_EQ(PictureConnectionText(QStringLiteral("HTTPS://x/a.png")), QStringLiteral("Encrypted (SSL)"));
    EXPECT_EQ(PictureConnectionText(QStringLiteral("http://x/a.png")), QStringLiteral("Not Encrypted"));
    // The query is dropped from the name; an address ending in a slash has no name to show.
    EXPECT_EQ(PictureFileNameText(QStringLiteral("http://x/pics/cat.jpg?size=2")), QStringLiteral("cat.jpg"));
    EXPECT_EQ(PictureFileNameText(QStringLiteral("http://x/")), QStringLiteral("(picture filename not available)"));
    EXPECT_EQ(PictureProtocolText(QStringLiteral("https://x/a.png")),
              QStringLiteral("HyperText Transfer Protocol with Privacy"));
    EXPECT_EQ(PictureTypeText(QStringLiteral("http://x/")), QStringLiteral("(unknown)"));
    // Only requires that some type is found for a .png address; the wording is left open.
    EXPECT_NE(PictureTypeText(QStringLiteral("http://x/a.png")), QStringLiteral("(unknown)"));
}

TEST(PicturePropertiesRules, PositionBesideThePointer)
{
    // The part above the pointer is 479 / 3 = 159 in whole numbers, times two = 318. Multiplying
    // first would give 319, so the order of the two steps matters. Sideways the gap is 50 pixels,
    // which makes 374 + 50 = 424 to the left of the pointer.
    const QSize form(374, 479);
    const QSize screen(1280, 1024);
    struct Case
    {
        QPoint cursor;
        QPoint expected;
    } cases[] = {
        // Left two fifths (x < 512): right of the pointer; two thirds of the form above it.
        { { 100, 500 }, { 150, 500 - 318 } },
        // Right part: left of the pointer.
        { { 900, 500 }, { 900 - 424, 500 - 318 } },
        { { 520, 500 }, { 96, 500 - 318 } },
        { { 1000, 500 }, { 1000 - 424, 500 - 318 } },
        // Near the top: at 80; near the bottom: clear of the bottom 200 pixels.
        { { 100, 100 }, { 150, 80 } },
        { { 100, 1000 }, { 150, 1024 - 479 - 200 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cursor.x());
        EXPECT_EQ(PicturePropertiesPosition(c.cursor, form, screen), c.expected);
    }
    // A narrow screen: the form may reach 20 pixels past the right edge, and stays 20 from the left.
    EXPECT_EQ(PicturePropertiesPosition({ 150, 500 }, form, QSize(500, 1024)).x(), 500 - 374 + 20);
    // Here 300 lies right of two fifths of 500, so the form would start at 300 - 424 = -124 and is
    // held at 20. The pointer at 150 above lies left of it, and 150 + 50 = 200 is pulled back to
    // 146.
    EXPECT_EQ(PicturePropertiesPosition({ 300, 500 }, form, QSize(500, 1024)).x(), 20);
}

TEST(PicturePropertiesDialog, EveryButtonEndsTheDialogWithItsResult)
{
    TPictureProperties picture;
    picture.address = QStringLiteral("http://example.test/cat.png");
    // Needed for the shortcut button and the shortcut field, which are hidden for a picture
    // without a link and could then not be clicked by a user.
    picture.linkAddress = QStringLiteral("http://example.test/cats.html");
    struct Case
    {
        // A function and not a pointer to the control, because each row gets a form of its own,
        // built only inside the loop. It returns a QWidget since the last control is a field and
        // not a button.
        QWidget *(*control)(TfrmCtrlProps &);
        // The number is how the caller learns which control ended the dialog, so each has its own;
        // 1 equals QDialog::Accepted.
        int result;
    } cases[] = {
        { [](TfrmCtrlProps &f) -> QWidget * { return f.btnOK; }, 1 },
        { [](TfrmCtrlProps &f) -> QWidget * { return f.btnShowShortcutProps; }, 6 },
        { [](TfrmCtrlProps &f) -> QWidget * { return f.btnSavePictureAs; }, 8 },
        { [](TfrmCtrlProps &f) -> QWidget * { return f.btnCopyPicture; }, 9 },
        { [](TfrmCtrlProps &f) -> QWidget * { return f.btnSaveToPictureTool; }, 10 },
        { [](TfrmCtrlProps &f) -> QWidget * { return f.memoShortcut; }, 999 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        TfrmCtrlProps form;
        form.FillFromPicture(picture);
        form.show();
        // The timer runs while the dialog is shown and must have stopped once it is closed, as
        // checked below; otherwise it would go on firing for a hidden form.
        EXPECT_TRUE(form.timerBringToFront->isActive());
        QTest::mouseClick(c.control(form), Qt::LeftButton);
        EXPECT_EQ(form.result(), c.result);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.timerBringToFront->isActive());
    }
}

TEST(PicturePropertiesDialog, FieldsFromThePageAndTheLinkPartOnlyWithALink)
{
    // Height, byte count, alternate text and link address are left at their defaults on purpose.
    // The first two must read "n/a" and "(unknown)", and the long description takes the place of
    // the alternate text.
    TPictureProperties picture;
    picture.address = QStringLiteral("https://example.test/pics/cat.png");
    picture.longDesc = QStringLiteral("a cat on a mat");
    picture.width = 120;
    TfrmCtrlProps form;
    form.FillFromPicture(picture);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Picture Properties"));
    EXPECT_EQ(form.lblPictureFilename->text(), QStringLiteral("cat.png"));
    EXPECT_EQ(form.edAltText->text(), QStringLiteral("a cat on a mat"));
    EXPECT_EQ(form.edConnectionSecure->text(), QStringLiteral("Encrypted (SSL)"));
    EXPECT_EQ(form.memoLocation->text(), picture.address);
    EXPECT_EQ(form.lblWidth->text(), QStringLiteral("120 pixels"));
    EXPECT_EQ(form.lblHeight->text(), QStringLiteral("n/a"));
    EXPECT_EQ(form.lblBytes->text(), QStringLiteral("(unknown)"));
    // The form must be visible before the next checks: a child of a hidden window reports itself
    // as not visible, so without this line they would pass whatever the form does.
    form.show();
    for (QWidget *w : { static_cast<QWidget *>(form.lblShortcut), static_cast<QWidget *>(form.memoShortcut),
                        static_cast<QWidget *>(form.btnShowShortcutProps) })
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // No alternate text and no description: "(none)".
    TfrmCtrlProps plain;
    TPictureProperties bare;
    bare.address = QStringLiteral("http://example.test/a.gif");
    plain.FillFromPicture(bare);
    EXPECT_EQ(plain.edAltText->text(), QStringLiteral("(none)"));
    EXPECT_EQ(plain.edConnectionSecure->text(), QStringLiteral("Not Encrypted"));
}
