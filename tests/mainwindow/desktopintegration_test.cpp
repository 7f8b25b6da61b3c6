// The browser on the Linux desktop: the desktop entry and the MIME package as the desktop's own
// tools check them, the document types registered in a private home, the default web browser
// asked and set, and the registry writer's rules.
#include "support/desktopenv.h"

#include "mainwindow/cvnform.h"
#include "mainwindow/desktopintegration.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace DI = DesktopIntegration;

namespace {

struct ToolRun
{
    bool ran = false;
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun run(const QString &tool, const QStringList &arguments)
{
    ToolRun r;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return r;
    QProcess p;
    p.start(program, arguments);
    r.ran = p.waitForFinished(60000);
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace

TEST(DesktopEntryText, ExecArgumentIsQuotedAndEscaped)
{
    const struct
    {
        const char *argument;
        const char *quoted;
    } cases[] = {
        { "/opt/corvalon/Corvalon", R"("/opt/corvalon/Corvalon")" },
        { "/opt/Corval Web/Corvalon", R"("/opt/Corval Web/Corvalon")" },
        { R"(/opt/a"b/C)", R"("/opt/a\\"b/C")" },
        { "/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")" },
        { R"(/opt/back\slash)", R"("/opt/back\\\\slash")" },
        { "/opt/100%/C", R"("/opt/100%%/C")" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(DI::QuoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted));
    }
}

TEST(DesktopEntryText, ClassesRootTextsQuoteTheProgram)
{
    EXPECT_EQ(DI::OpenCommandText(QStringLiteral("/opt/Corval Web/Corvalon")),
              QStringLiteral("\"/opt/Corval Web/Corvalon\" \"%1\""));
    EXPECT_EQ(DI::DocumentMimeType(QStringLiteral("CWPE")), QStringLiteral("application/x-corvalon-cwpe"));
}

class DesktopIntegrationTest : public DesktopHomeTest
{
protected:
    // A program file with a blank and a quote in its folder's name, as a person may install it.
    QString program()
    {
        const QString folder = tree->path(QStringLiteral("install/Corval \"Web\"/"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("Corvalon");
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        }
        return path;
    }
};

TEST_F(DesktopIntegrationTest, DesktopEntryAndMimePackageValidate)
{
    ASSERT_TRUE(DI::WriteDesktopFiles(program()));
    // The entry: valid, its icon a real picture, its program quoted.
    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), { DI::DesktopEntryFile() });
    if (!validate.ran)
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    EXPECT_EQ(validate.exitCode, 0) << validate.out.toStdString() << validate.err.toStdString();
    EXPECT_TRUE(validate.out.isEmpty()) << validate.out.toStdString(); // not even a hint
    QFile entry(DI::DesktopEntryFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=") + DI::QuoteExecArgument(program()) + QStringLiteral(" %u\n")));
    // The entry names the icon, so each desktop takes the picture of the size it shows.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=corvalon\n")));
    for (const char *type : { "text/html", "x-scheme-handler/http", "x-scheme-handler/https",
                              "application/x-corvalon-cwp", "application/x-corvalon-cwpe" })
        EXPECT_TRUE(text.contains(QLatin1String(type) + QLatin1Char(';'))) << type;

    // The MIME package: the database takes it without a complaint, and the two extensions
    // then have our types.
    const ToolRun update = run(QStringLiteral("update-mime-database"), { tree->dataHome() + QStringLiteral("/mime") });
    if (!update.ran)
        GTEST_SKIP() << "update-mime-database is not installed (package shared-mime-info)";
    EXPECT_EQ(update.exitCode, 0);
    EXPECT_TRUE(update.err.isEmpty()) << update.err.toStdString();
    QFile globs(tree->dataHome() + QStringLiteral("/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray globText = globs.readAll();
    for (const QString &extension : DI::DocumentExtensions())
        EXPECT_TRUE(globText.contains((QStringLiteral(":") + DI::DocumentMimeType(extension) + QStringLiteral(":*.") +
                                       extension + QLatin1Char('\n'))
                                          .toUtf8()))
            << globText.toStdString();
}

// The icon is in the user's icon theme at every size launchers, docks and window switchers ask
// for, each a real PNG picture drawn at its size, and as a scalable drawing.
TEST_F(DesktopIntegrationTest, TheIconIsInstalledAtEverySizeDesktopsShow)
{
    ASSERT_TRUE(DI::WriteDesktopFiles(program()));
    const QString icons = tree->dataHome() + QStringLiteral("/icons/hicolor/");
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        SCOPED_TRACE(size);
        const QString file = icons + QStringLiteral("%1x%1/apps/corvalon.png").arg(size);
        EXPECT_EQ(DI::IconFile(size), file);
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        ASSERT_EQ(picture.size(), QSize(size, size));
        // A globe on a transparent ground: clear corners, an opaque middle.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size / 2 - 1, size / 4)), 255);
        // Drawn at its size, not a small picture enlarged: the globe's edge on the middle row
        // passes from clear to opaque within a pixel or two, at any size.
        int partial = 0;
        for (int x = 0; x < size / 4; ++x) {
            const int alpha = qAlpha(picture.pixel(x, size / 2 - size / 5));
            if (alpha > 0 && alpha < 255)
                ++partial;
        }
        EXPECT_LE(partial, 3);
    }
    QFile svg(DI::ScalableIconFile());
    EXPECT_EQ(DI::ScalableIconFile(), icons + QStringLiteral("scalable/apps/corvalon.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    EXPECT_EQ(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 16 16"));
    int shapes = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            QStringList { "circle", "ellipse", "line" }.contains(xml.name().toString()))
            ++shapes;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(shapes, 3);

    // Written once: a second run changes no file.
    const QDateTime written = QFileInfo(DI::IconFile(256)).lastModified();
    QFile::remove(DI::IconFile(48));
    ASSERT_TRUE(DI::WriteDesktopFiles(program()));
    EXPECT_EQ(QFileInfo(DI::IconFile(256)).lastModified(), written);
    EXPECT_EQ(QImage(DI::IconFile(48)).size(), QSize(48, 48));
}

TEST_F(DesktopIntegrationTest, DocumentTypesNameCorvalonInThePrivateHome)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (package xdg-utils)";
    const QString prog = program();
    for (const QString &extension : DI::DocumentExtensions())
        DI::WriteDocumentType(extension, prog);
    DI::NotifyAssociationsChanged();
    for (const QString &extension : DI::DocumentExtensions()) {
        SCOPED_TRACE(extension.toStdString());
        const ToolRun query =
            run(QStringLiteral("xdg-mime"),
                { QStringLiteral("query"), QStringLiteral("default"), DI::DocumentMimeType(extension) });
        EXPECT_EQ(query.out, QLatin1String(DI::kDesktopFileId));
        // The program's own record under the classes root.
        using Registry::Hive;
        const QString typeKey = extension + QStringLiteral("file");
        EXPECT_EQ(Registry::readString(Hive::ClassesRoot, QLatin1Char('.') + extension, QString()), typeKey);
        EXPECT_EQ(
            Registry::readString(Hive::ClassesRoot, typeKey + QStringLiteral("\\shell\\open\\command"), QString()),
            QLatin1Char('"') + prog + QStringLiteral("\" \"%1\""));
        // The icon names a program that exists (the cleanup helper is not installed here).
        const std::optional<QString> icon =
            Registry::readString(Hive::ClassesRoot, typeKey + QStringLiteral("\\DefaultIcon"), QString());
        ASSERT_TRUE(icon.has_value());
        EXPECT_TRUE(icon->endsWith(QStringLiteral(",0")));
        EXPECT_TRUE(QFileInfo(icon->chopped(2)).isFile()) << icon->toStdString();
    }
    // The desktop's caches know our entry.
    EXPECT_TRUE(QFileInfo::exists(tree->dataHome() + QStringLiteral("/mime/mime.cache")));
    QFile cache(DI::ApplicationsFolder() + QStringLiteral("mimeinfo.cache"));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty()) {
        ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
        EXPECT_TRUE(cache.readAll().contains("application/x-corvalon-cwp=corvalon.desktop;"));
    }
}

TEST_F(DesktopIntegrationTest, DefaultWebBrowserIsAskedAndSet)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-settings")).isEmpty())
        GTEST_SKIP() << "xdg-settings is not installed (package xdg-utils)";
    installOtherBrowserAsDefault();
    EXPECT_EQ(DI::DefaultWebBrowser(), QStringLiteral("other-browser.desktop"));
    EXPECT_FALSE(DI::NamesOurDesktopEntry(QStringLiteral("other-browser.desktop")));
    ASSERT_TRUE(DI::MakeDefaultWebBrowser(program()));
    EXPECT_EQ(DI::DefaultWebBrowser(), QLatin1String(DI::kDesktopFileId));
    EXPECT_TRUE(DI::NamesOurDesktopEntry(QStringLiteral("corvalon.desktop\n")));
}

// --- The registry writer.

namespace {

ino_t hiveInode(Registry::Hive hive)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(Registry::hiveFile(hive)).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST_F(DesktopHomeTest, RegistryWriterFollowsItsPathAndValueRules)
{
    TfrmCVN cvn;
    using Registry::Hive;
    auto write = [&cvn](const QString &path, const QString &name, const QString &kind, int i, const QString &s,
                        bool b) {
        return cvn.CreateThisRegistryKeyIfNeededThenWriteValueIfAny(path, name, kind, i, s, b);
    };
    // Three new keys below the current user's root, an integer 10.
    const QString three = QStringLiteral("HKEY_CURRENT_USER\\Software\\Acme\\Tool");
    EXPECT_TRUE(write(three, QStringLiteral("Limit"), QStringLiteral("integer"), 10, {}, false));
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\Acme\\Tool"), QStringLiteral("Limit")),
              10);
    // Called again it writes nothing (the hive file is not replaced) and succeeds.
    const ino_t before = hiveInode(Hive::CurrentUser);
    ASSERT_NE(before, ino_t(0));
    EXPECT_TRUE(write(three, QStringLiteral("Limit"), QStringLiteral("integer"), 10, {}, false));
    EXPECT_EQ(hiveInode(Hive::CurrentUser), before);
    // A different value is written.
    EXPECT_TRUE(write(three, QStringLiteral("Limit"), QStringLiteral("integer"), 16, {}, false));
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\Acme\\Tool"), QStringLiteral("Limit")),
              16);

    struct Case
    {
        const char *path;
        const char *name;
        const char *kind;
        int i;
        const char *s;
        bool b;
        bool result;
    };
    const Case cases[] = {
        // Only the long root names count; the short form and unknown roots fail.
        { "HKCU\\Software\\Short", "v", "integer", 1, "", false, false },
        { "HKEY_USERS\\Software\\Other", "v", "integer", 1, "", false, false },
        { "Software\\NoRoot", "", "", 0, "", false, false },
        // An empty kind only makes the keys; a missing first key alone is taken as there.
        { "HKEY_CURRENT_USER\\Lonely", "", "", 0, "", false, true },
        { "HKEY_CURRENT_USER\\Made\\Below", "", "", 0, "", false, true },
        // Strings, Booleans and the unnamed value.
        { "HKEY_CURRENT_USER\\Software\\Acme", "(default)", "string", 0, "acme", false, true },
        { "HKEY_CURRENT_USER\\Software\\Acme", "On", "boolean", 0, "", true, true },
        { "HKEY_CLASSES_ROOT\\.acme", "(default)", "string", 0, "acmefile", false, true },
        // At most 20 keys below the root.
        { "HKEY_CURRENT_USER\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16\\17\\18\\19\\20", "v", "integer",
          20, "", false, true },
        { "HKEY_CURRENT_USER\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16\\17\\18\\19\\20\\21", "v",
          "integer", 21, "", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(
            write(QLatin1String(c.path), QLatin1String(c.name), QLatin1String(c.kind), c.i, QLatin1String(c.s), c.b),
            c.result);
    }
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("Software\\Short")));
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("Lonely")));
    EXPECT_TRUE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("Made\\Below")));
    EXPECT_EQ(Registry::readString(Hive::CurrentUser, QStringLiteral("Software\\Acme"), QString()),
              QStringLiteral("acme"));
    EXPECT_EQ(Registry::readInteger(Hive::CurrentUser, QStringLiteral("Software\\Acme"), QStringLiteral("On")), 1);
    EXPECT_EQ(Registry::readString(Hive::ClassesRoot, QStringLiteral(".acme"), QString()), QStringLiteral("acmefile"));
    EXPECT_FALSE(Registry::keyExists(
        Hive::CurrentUser,
        QStringLiteral("1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14\\15\\16\\17\\18\\19\\20\\21")));

    // A value of the other kind with the same text is rewritten with the kind asked for.
    Registry::writeString(Hive::CurrentUser, QStringLiteral("Software\\Acme"), QStringLiteral("Count"),
                          QStringLiteral("7"));
    EXPECT_TRUE(write(QStringLiteral("HKEY_CURRENT_USER\\Software\\Acme"), QStringLiteral("Count"),
                      QStringLiteral("integer"), 7, {}, false));
    EXPECT_EQ(Registry::valueKind(Hive::CurrentUser, QStringLiteral("Software\\Acme"), QStringLiteral("Count")),
              Registry::ValueKind::Integer);
}
