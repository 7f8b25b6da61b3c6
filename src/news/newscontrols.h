#pragma once

class QLabel;
class QLineEdit;
class TImgBtn;
class TSpinButton;

// The main window's controls the newsfeeds and reminders code shows its state in. The window
// owns them and fills this record once it has built them; a pointer stays null where the
// control does not exist.
struct TNewsControls
{
    TImgBtn *btnNews = nullptr; // the Newsfeeds button: its pictures signal new stories
    // The reminder's time controls: a clock time, or minutes from now.
    QLineEdit *editTimeFormat = nullptr;
    QLineEdit *editMinsFromNow = nullptr;
    TSpinButton *spinMinsFromNow = nullptr;
    QLabel *lblMinsFromNow1 = nullptr;
    QLabel *lblMinsFromNow2 = nullptr;
};
