#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A private tree for one test: HOME, the XDG folders and an install folder below a temporary
// folder, set in the environment for the test's duration and restored afterwards. Nothing a
// test does reaches the real home.
class TempUserTree
{
public:
    TempUserTree();
    ~TempUserTree();
    TempUserTree(const TempUserTree &) = delete;
    TempUserTree &operator=(const TempUserTree &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const; // ends in "/"
    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    QString runtimeDir() const;
    QString installDir() const;
    QString path(const QString &relative) const { return root() + relative; }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    void setVar(const char *name, const QString &value);
};

// A gtest fixture that gives every test its own TempUserTree.
class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TempUserTree> tree;
    // A folder of its own for this test in the test program's home, which goes only when the
    // program ends, after the web engine has shut down: for a web profile, which the engine still
    // writes on threads of its own after the profile closes (it would make a removed folder again).
    QString programFolder(const QString &name) const;

private:
    QString m_programHome;
};

// Scripts the modal seam for one scope: dialogs record and answer at once, never block.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;
};

// Writes `bytes` as the whole file at `path`, making its folders; the test fails when it cannot.
void WriteTestFile(const QString &path, const QByteArray &bytes);

// An Internet date (RFC 822, as feeds and HTTP headers write it) `secondsAgo` before the clock
// the code under test reads. Fixtures give dates relative to now, so that they hold on any day.
QByteArray InternetDateAgo(qint64 secondsAgo);

// Copies every file below `from` (hidden ones too) into `to`, keeping the sub-folders; both end
// in "/". Used to lay out an install folder's shared data.
void CopyFolder(const QString &from, const QString &to);

// Path of the multi-purpose helper program that multi-process tests start.
QString testHelperProgram();
