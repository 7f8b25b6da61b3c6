#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeView;
class TImage;

// The Picture Tool page's controls: the folder views with their explorer buttons on the left,
// the preview with its buttons and the harvest controls on the right. The page owns them (Qt
// parents); the pictures module makes them once and works them.
struct TPictureToolPage
{
    QSplitter *splitterPictStore = nullptr; // explorer | preview
    QSplitter *Splitter2 = nullptr; // tree | list
    // Folder views.
    QComboBox *ShellComboPics = nullptr;
    QFileSystemModel *treeModel = nullptr; // folders only
    QFileSystemModel *listModel = nullptr; // folders and files
    QTreeView *ShellPicTree = nullptr;
    QListView *ShellPicList = nullptr;
    QLabel *StatusBarPics = nullptr;
    // Explorer buttons.
    QPushButton *btnSelectFolderPic = nullptr;
    QPushButton *btnMyComputerPic = nullptr;
    QPushButton *btnDesktopPic = nullptr;
    QPushButton *btnPictureStore = nullptr;
    QPushButton *btnDetailsPic = nullptr;
    QPushButton *btnParentPicExpl = nullptr;
    QPushButton *btnNewFolderPic = nullptr;
    QPushButton *btnThumbsPic = nullptr;
    QPushButton *btnMoveBackPic = nullptr;
    QPushButton *btnMoveForwardPic = nullptr;
    QPushButton *btnSelectAllPics = nullptr;
    QPushButton *btnDeletePic = nullptr;
    // Preview and its buttons.
    QLabel *lblSizeDimensions = nullptr;
    TImage *imagePicStore = nullptr;
    QPushButton *btnSpecialFX = nullptr;
    QPushButton *btnCaptureFromScreen = nullptr;
    QPushButton *btnCaptureFromTwain = nullptr;
    QPushButton *btnPasteIntoWP = nullptr;
    QPushButton *btnCopyImageToClip = nullptr;
    QPushButton *btnClearPic = nullptr;
    // Harvest.
    QCheckBox *cbDiscardFiles = nullptr;
    QPushButton *btnAllPagePicstoPicstore = nullptr;
    QPushButton *btnAllPagePicLinkstoPicstore = nullptr;
    // Click-to-capture: the window's two boxes are taken into the page beside the target choice.
    QLabel *lblSpecifyCapTarget = nullptr;
    QRadioButton *radioPicOnCurrentPage = nullptr;
    QRadioButton *radioHyperlinkedPic = nullptr;

    // The folder the list shows, and the folders visited before and after it.
    QString currentFolder;
    QStringList backFolders;
    QStringList forwardFolders;
};
