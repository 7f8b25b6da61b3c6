/*
 * Gives tests a throwaway home by redirecting environment variables, and supplies the small file,
 * date and dialog helpers that fixtures share. TempUserTree saves each variable as it replaces it
 * and restores them on destruction; TempHomeTest ties one such tree to each test.
 */
#include "testenv.h"

#include "platform/modalseam.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

TempUserTree::TempUserTree()
{
    const QString r = root();
    for (const char *sub : { "home", "home/.config", "home/.local/share", "home/.cache", "runtime", "install" })
        QDir().mkpath(r + QLatin1String(sub));
    // The XDG rules require a runtime folder that only its owner can enter.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("HOME", home());
    setVar("XDG_CONFIG_HOME", configHome());
    setVar("XDG_DATA_HOME", dataHome());
    setVar("XDG_CACHE_HOME", r + QLatin1String("home/.cache"));
    setVar("XDG_RUNTIME_DIR", runtimeDir());
    // User folders fall back to names below HOME when no user-dirs file exists.
    setVar("XDG_CONFIG_DIRS", r + QLatin1String("home/.config"));
}

TempUserTree::~TempUserTree()
{
    // Newest first, so a name that was set twice ends with its oldest value. The folder itself
    // goes afterwards, with m_dir.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->second.isNull())
            qunsetenv(it->first.constData());
        else
            qputenv(it->first.constData(), it->second);
    }
}

void TempUserTree::setVar(const char *name, const QString &value)
{
    // A null value marks a variable that was not set, which the destructor then unsets.
    m_saved.append({ QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray() });
    qputenv(name, QFile::encodeName(value));
}

QString TempUserTree::root() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempUserTree::home() const
{
    return root() + QLatin1String("home");
}

QString TempUserTree::configHome() const
{
    return root() + QLatin1String("home/.config");
}

QString TempUserTree::dataHome() const
{
    return root() + QLatin1String("home/.local/share");
}

QString TempUserTree::runtimeDir() const
{
    return root() + QLatin1String("runtime");
}

QString TempUserTree::installDir() const
{
    return root() + QLatin1String("install");
}

void TempHomeTest::SetUp()
{
    // Must be read before the tree is made, since the tree changes HOME.
    m_programHome = QDir::homePath();
    tree = std::make_unique<TempUserTree>();
    ASSERT_TRUE(tree->isValid());
}

QString TempHomeTest::programFolder(const QString &name) const
{
    // Shared by all tests of the program, so equal names never collide: "web" gives web-1, then
    // web-2. The folder is only named here, not created.
    static int folders = 0;
    return m_programHome + QStringLiteral("/%1-%2/").arg(name).arg(++folders);
}

void TempHomeTest::TearDown()
{
    // Restores the environment, so a derived fixture closes what still uses the tree first.
    tree.reset();
}

ScriptedDialogs::ScriptedDialogs()
{
    ModalSeam::reset();
    ModalSeam::setScripted(true);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ModalSeam::reset();
}

void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves only this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

QByteArray InternetDateAgo(qint64 secondsAgo)
{
    // The C locale keeps day and month names English, and UTC makes the literal GMT true. A
    // negative argument gives a future date.
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

void CopyFolder(const QString &from, const QString &to)
{
    // Only files are listed, so empty folders are not recreated.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a file already at the target stays as it is.
        QFile::copy(file, target);
    }
}

QString testHelperProgram()
{
    const QByteArray env = qgetenv("CORVALON_TEST_HELPER");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QLatin1String("/../support/corvalon_testhelper");
}
