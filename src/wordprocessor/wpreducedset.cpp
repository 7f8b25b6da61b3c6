// The word processor's reduced tool bar: one bar of the most used commands shown in place of the
// two full bars, so that the document gets more of the page. Its buttons are twins of full-set
// buttons and run their commands. Also the watch on the buttons that open dialogs.
#include "wordprocessormodule.h"

#include "wpflowlayout.h"

#include "foundation/startupglobals.h"
#include "foundation/windowhelpers.h"
#include "foundation/windowupdatelock.h"
#include "mainwindow/windowhost.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The reduced bar's buttons in their order, each with the full-set button whose command it
// runs; an entry without names is a gap, the one without a full-set button the place of the
// font lists.
struct TTwin
{
    const char *full;
    const char *twin;
};
constexpr TTwin kTwins[] = {
    { "btnNewWPDoc", "btnNewWPDocSimple" },
    { "btnOpenWPDoc", "btnOpenWPDocSimple" },
    { "btnSaveAsWPDoc", "btnSaveasWPDocSimple" },
    { nullptr, nullptr },
    { "btnUndoWPDoc", "btnUndoWPDocSimple" },
    { "btnCutWPDoc", "btnCutWPDocSimple" },
    { "btnCopyWPDoc", "btnCopyWPDocSimple" },
    { "btnPasteWPDoc", "btnPasteWPDocSimple" },
    { nullptr, nullptr },
    { nullptr, "cmbFontSimple" },
    { "btnBoldWPDoc", "btnBoldWPDocSimple" },
    { "btnItalicWPDoc", "btnItalicWPDocSimple" },
    { "btnUnderlineWPDoc", "btnUnderlineWPDocSimple" },
    { "btnFontColorWPDoc", "btnFontColorWPDocSimple" },
    { nullptr, nullptr },
    { "btnSingleSpacingWPDoc", "btnSingleSpacingWPDocSimple" },
    { "btnOneAndAHalfSpacingWPDoc", "btnOneAndAHalfSpacingWPDocSimple" },
    { "btnDoubleSpacingWPDoc", "btnDoubleSpacingWPDocSimple" },
    { "btnIndentDecreaseWPDoc", "btnIndentDecreaseWPDocSimple" },
    { "btnIndentIncreaseWPDoc", "btnIndentIncreaseWPDocSimple" },
    { nullptr, nullptr },
    { "btnFindTextWPDoc", "btnFindTextWPDocSimple" },
    { "btnFindNextWPDoc", "btnFindNextWPDocSimple" },
    { "btnQuickPrintWPDoc", "btnQuickPrintWPDocSimple" },
    { "btnPrintPreviewWPDoc", "btnPrintPreviewWPDocSimple" },
    { "btnSpellWPDoc", "btnSpellWPDocSimple" },
    { "btnThesaurusWPDoc", "btnThesaurusWPDocSimple" },
};

// A mouse button other than the middle one going down on a watched button: the dialog that the
// button opens takes the activation, and that change is the program's own doing.
class TDialogButtonPressWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton)
                bOwnWindowOpening = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TWordProcessorModule::BuildReducedBar(QVBoxLayout *pageRows, int index)
{
    pnlToolBarWPDocSimple = new QWidget(pnlCorvalWPtsBack);
    pnlToolBarWPDocSimple->setObjectName(QStringLiteral("pnlToolBarWPDocSimple"));
    auto *panelRows = new QVBoxLayout(pnlToolBarWPDocSimple);
    panelRows->setContentsMargins(0, 0, 0, 0);
    ToolBarWPDocSimple = new QWidget(pnlToolBarWPDocSimple);
    ToolBarWPDocSimple->setObjectName(QStringLiteral("ToolBarWPDocSimple"));
    panelRows->addWidget(ToolBarWPDocSimple);
    auto *row = new TWPFlowLayout(ToolBarWPDocSimple);

    for (const TTwin &t : kTwins) {
        if (!t.twin) {
            row->addGap(8);
            continue;
        }
        if (!t.full) {
            // The font list is made when the bar first shows, as the formatting bar's is.
            const int at = row->count();
            RunOnFirstShow(ToolBarWPDocSimple, [this, row, at] {
                if (cmbFontSimple)
                    return;
                cmbFontSimple = MakeFontNameCombo(ToolBarWPDocSimple, row, at, "cmbFontSimple");
                RichViewEdit1CurTextStyleChanged();
            });
            cmbFontSizeSimple = MakeFontSizeCombo(ToolBarWPDocSimple, row, "cmbFontSizeSimple");
            continue;
        }
        auto *full = pnlCorvalWPtsBack->findChild<QToolButton *>(QLatin1String(t.full));
        if (!full)
            continue;
        auto *b = new QToolButton(ToolBarWPDocSimple);
        b->setObjectName(QLatin1String(t.twin));
        b->setText(full->text());
        b->setToolTip(full->toolTip());
        b->setIcon(full->icon());
        b->setAutoRaise(true);
        b->setCheckable(full->isCheckable());
        if (full->menu()) {
            b->setMenu(full->menu());
            b->setPopupMode(full->popupMode());
        }
        row->addWidget(b);
        // The full-set button's own click, with the state the twin was given.
        QObject::connect(b, &QToolButton::clicked, full, [full](bool down) {
            if (full->isCheckable())
                full->setChecked(!down);
            full->click();
        });
        SimpleTwins.emplace_back(full, b);
    }
    // The switch at the end of each set swaps the two sets.
    const auto addSwitch = [this](QWidget *bar, const char *name, const QString &caption, const QString &hint) {
        auto *layout = static_cast<TWPFlowLayout *>(bar->layout());
        layout->addGap(16);
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        layout->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, button, [this, button] { btnReduceHeaderSpaceWPDocClick(button); });
        return button;
    };
    btnShowAllWPButtons = addSwitch(ToolBarWPDocSimple, "btnShowAllWPButtons", QStringLiteral("More"),
                                    QStringLiteral("Show Full WP Button Set"));
    btnShowReducedSetWPButtons = addSwitch(ToolBarWPDoc1, "btnShowReducedSetWPButtons", QStringLiteral("Less"),
                                           QStringLiteral("Show Reduced WP Button Set"));

    // The full set shows at first.
    pnlToolBarWPDocSimple->hide();
    pageRows->insertWidget(index, pnlToolBarWPDocSimple);
}

void TWordProcessorModule::btnReduceHeaderSpaceWPDocClick(QObject *)
{
    if (!pnlToolBarWPDocSimple)
        return;
    TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::MainWindow);
    const bool reduced = !pnlToolBarWPDocSimple->isHidden();
    pnlToolBarWPDocSimple->setVisible(!reduced);
    ToolBarWPDoc1->setVisible(reduced);
    ToolBarWPDoc2->setVisible(reduced);
    SizeWPDocAndRulerPanels();
}

void TWordProcessorModule::ShowReducedWPButtonSet()
{
    if (pnlToolBarWPDocSimple && pnlToolBarWPDocSimple->isHidden())
        btnReduceHeaderSpaceWPDocClick(nullptr);
}

void TWordProcessorModule::MaximiseWPDocumentRoom()
{
    ShowReducedWPButtonSet();
    if (btnShowHideRuler && btnShowHideRuler->text() == QLatin1String(" Hide Ruler "))
        btnShowHideRulerClick();
}

bool TWordProcessorModule::HandOverPictureToWP(const QImage &picture)
{
    BuildPage();
    if (!RichViewEdit1)
        return false;
    if (!bWPInitialized) {
        DoCorvalWPInitialization();
        ShowReducedWPButtonSet();
    }
    return InsertPictureAtCaret(picture);
}

void TWordProcessorModule::WatchDialogButtons(QWidget *form, const QStringList &names)
{
    if (!DialogButtonPressWatch)
        DialogButtonPressWatch = new TDialogButtonPressWatch(pnlCorvalWPtsBack ? pnlCorvalWPtsBack : form);
    for (const QString &name : names)
        if (auto *b = form->findChild<QAbstractButton *>(name))
            b->installEventFilter(DialogButtonPressWatch);
}
