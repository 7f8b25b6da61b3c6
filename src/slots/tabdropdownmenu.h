#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TPanel;
class TWindowHost;

// The program's own drop-down menu (frmMySpecialMenu): a small borderless white form of up to
// nine rows, each a panel (Panel1 to Panel9, Tag = row number) holding a label (Label1 to
// Label9). The row under the mouse is highlighted; the form hides when the mouse leaves it.
// Whoever fills it sets iItemCount, the labels' captions, the rows' press handlers and the
// form's place, then shows it. It is made with the main window and lives as long as it; it
// keeps inside the window's right edge less the side border `sideBorderCX` (iSideBorderCX).
class TfrmMySpecialMenu : public QWidget
{
    Q_OBJECT
public:
    TfrmMySpecialMenu(TWindowHost &owner, const int &sideBorderCX);

    static constexpr int kRowCount = 9;
    static constexpr int kRowHeight = 21;
    static constexpr int kRowWidth = 312; // the rows' design width

    std::array<TPanel *, kRowCount + 1> Panel {}; // [1..9]
    std::array<QLabel *, kRowCount + 1> Label {}; // [1..9]
    int iItemCount = 1; // rows in use, 1 to 9

    // All nine rows take this width.
    void SetAllMenuPanelsToWidth(int width);
    // A press on row `row` (its panel or its label) calls `handler` with the control pressed.
    void SetRowMouseDown(int row, std::function<void(QObject *, Qt::MouseButton)> handler);
    // The row whose panel or label `control` is, 0 for none.
    int RowOf(const QObject *control) const;

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TWindowHost &Window;
    const int &SideBorderCX;
    void FormShow();
    // Highlights the row under the mouse (the row of `over`, a row panel or its label).
    void PanelMouseMove(QObject *over);
};
