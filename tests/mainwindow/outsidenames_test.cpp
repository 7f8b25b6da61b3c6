// Names that come from outside shown in the program's forms: a picture's file name as the page
// gives it (Picture Properties) and a downloaded file's name (the file action question). Markup
// in them shows as written; the picture it names, a file beside the program's current folder, is
// never read.
#include "downloads/fileactiondialogs.h"
#include "pictures/ctrlprops.h"
#include "support/openwatch.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

TEST(OutsideNamesTest, NamesFromOutsideShowAsWrittenAndReadNothing)
{
    QTemporaryDir dir;
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(dir.filePath(QStringLiteral("private.png")), "PNG"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    TOpenWatch watch(dir.path());
    ASSERT_TRUE(watch.valid());
    const QString name = QStringLiteral("<img src=private.png> holiday.png");
    const struct
    {
        const char *what;
        std::function<QWidget *()> make; // the form, its name filled in
        std::function<QLabel *(QWidget *)> label;
    } cases[] = {
        { "a picture's name on its page",
          [&] {
              auto *form = new TfrmCtrlProps;
              TPictureProperties picture;
              picture.address = QStringLiteral("https://example.test/pics/") + name;
              picture.altText = name;
              picture.longDesc = name;
              picture.linkAddress = QStringLiteral("https://example.test/") + name;
              form->FillFromPicture(picture);
              return form;
          },
          [](QWidget *w) { return static_cast<TfrmCtrlProps *>(w)->lblPictureFilename; } },
        { "a downloaded file's name",
          [&] {
              auto *form = new TfrmMediaChoice;
              form->SetFileName(name);
              return form;
          },
          [](QWidget *w) { return static_cast<TfrmMediaChoice *>(w)->lblFilename; } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> form(c.make());
        form->show();
        (void)form->grab();
        EXPECT_EQ(c.label(form.get())->text(), name);
        // Every label's tool tip, as Qt's tip label shows it.
        for (QLabel *label : form->findChildren<QLabel *>()) {
            QLabel tip;
            tip.setText(label->toolTip());
            (void)tip.grab();
        }
        EXPECT_EQ(watch.opened(), QStringList());
    }
    QDir::setCurrent(before);
}
