#pragma once

// The two small dialogs of the media-launch decision: the File Action Preference dialog asks what
// to do with one link (its result is the action code); the file-type editor changes or removes
// the stored action of one file type.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Asks the user for a program file; empty when cancelled.
QString ChooseProgramFile(QWidget *parent);

class TfrmMediaChoice : public QDialog
{
public:
    explicit TfrmMediaChoice(QWidget *parent = nullptr);

    // The program the actions 100 and 210 use.
    QString sProgramPath;
    // Asks for a new default download folder and keeps it; the folder, or empty when cancelled.
    std::function<QString()> ChooseDownloadFolder;

    QLabel *lblWhatWouldYou = nullptr;
    QLabel *lblFilename = nullptr;
    QPushButton *btnLaunchItExternal = nullptr;
    QPushButton *btnLaunchItCorval = nullptr;
    QPushButton *btnOpenInANewTab = nullptr;
    QPushButton *btnDLManager = nullptr;
    QPushButton *btnDLThenLaunch = nullptr;
    QPushButton *btnJustPerformDefault = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblProgram = nullptr;
    QLabel *lblProgramLocation = nullptr;
    QPushButton *btnSelectAnotherProgram = nullptr;
    QLabel *lblDefaultSaveFolder = nullptr;
    QPushButton *btnSelectFolder = nullptr;
    QCheckBox *cbxAlwaysDoThis = nullptr;

    void SetFileName(const QString &name);
    void SetProgram(const QString &path);
    void ShowDefaultFolder(const QString &folder);
    void btnSelectAnotherProgramClick();
    void btnSelectFolderClick();
};

class TfrmFiletypeEdit : public QDialog
{
public:
    explicit TfrmFiletypeEdit(QWidget *parent = nullptr);

    QLabel *lblExtension = nullptr;
    QLabel *lblFiletype = nullptr;
    QComboBox *comboAction = nullptr;
    QLabel *lblProgramCaption = nullptr;
    QLabel *lblProgramLocationCaption = nullptr;
    QLabel *lblProgram = nullptr;
    QLabel *lblProgramLocation = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSelectAnotherProgram = nullptr;

    // The program row shows for the actions that start a program; Apply becomes possible.
    void comboActionCloseUp();
    void btnSelectAnotherProgramClick();
};
