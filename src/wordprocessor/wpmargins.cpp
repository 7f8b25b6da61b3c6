// The word processor's page margins: the ruler above the document, and beside it the margin
// strip of read-only edits, sliders and mirror boxes, kept in step with the editor.
#include "wordprocessormodule.h"

#include "foundation/startupglobals.h"
#include "foundation/trackbars.h"
#include "foundation/windowhelpers.h"
#include "wpruler.h"
#include "wprules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace {

// The button's text is the only record of whether the ruler shows: btnShowHideRulerClick compares
// against this string, so both places must use the same constant, spaces included.
const QString kShowRuler = QStringLiteral(" Show Ruler ");

// The module and the ruler number their sides with separate enums, so a side is translated here,
// never cast. The right side leaves the switch and is returned below it, which gives the function
// a value on every path.
TWPRuler::TSide RulerSide(TWordProcessorModule::TMarginSide side)
{
    switch (side) {
    case TWordProcessorModule::mTop:
        return TWPRuler::Top;
    case TWordProcessorModule::mBottom:
        return TWPRuler::Bottom;
    case TWordProcessorModule::mLeft:
        return TWPRuler::Left;
    case TWordProcessorModule::mRight:
        break;
    }
    return TWPRuler::Right;
}

// The opposite side of the same pair, which a mirrored margin has to follow. Applying it twice
// gives the side back.
TWordProcessorModule::TMarginSide Partner(TWordProcessorModule::TMarginSide side)
{
    switch (side) {
    case TWordProcessorModule::mTop:
        return TWordProcessorModule::mBottom;
    case TWordProcessorModule::mBottom:
        return TWordProcessorModule::mTop;
    case TWordProcessorModule::mLeft:
        return TWordProcessorModule::mRight;
    case TWordProcessorModule::mRight:
        break;
    }
    return TWordProcessorModule::mLeft;
}

// The ruler's change handling detached while the program sets margins itself.
class TRulerDetach
{
public:
    // Takes the handler out and leaves an empty one, so SetMargin calls made while this object
    // lives cannot reach RVRuler1MarginChanged.
    explicit TRulerDetach(TWPRuler *ruler)
        : m_ruler(ruler)
        , m_handler(std::exchange(ruler->OnMarginChanged, nullptr))
    { }
    // Putting the handler back in the destructor restores it however the scope is left. The ruler
    // must outlive this object, which keeps only a plain pointer to it.
    ~TRulerDetach() { m_ruler->OnMarginChanged = std::move(m_handler); }
    TRulerDetach(const TRulerDetach &) = delete;
    TRulerDetach &operator=(const TRulerDetach &) = delete;

private:
    TWPRuler *m_ruler;
    std::function<void()> m_handler;
};

} // namespace

void TWordProcessorModule::BuildMarginStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("pnlMarginStrip"));
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // The rows follow the numeric order of TMarginSide, since the loop casts its index to that
    // type and uses it for the edit and slider arrays too.
    const char *const names[4][3] = { { "Top", "editTopMargin", "sliderTopMargin" },
                                      { "Bottom", "editBottomMargin", "sliderBottomMargin" },
                                      { "Left", "editLeftMargin", "sliderLeftMargin" },
                                      { "Right", "editRightMargin", "sliderRightMargin" } };
    auto *heading = new QLabel(QStringLiteral("Margins (inches)"), strip);
    grid->addWidget(heading, 0, 0, 1, 2);
    int row = 1;
    for (int i = 0; i < 4; ++i) {
        const auto side = TMarginSide(i);
        grid->addWidget(new QLabel(QLatin1String(names[i][0]), strip), row, 0);
        auto *edit = new QLineEdit(strip);
        edit->setObjectName(QLatin1String(names[i][1]));
        edit->setReadOnly(true);
        // A fixed size, so that the rounded corners (radius 3) fit the box as it shows.
        edit->setFixedSize(48, edit->sizeHint().height());
        MakeRounded(edit, 3);
        grid->addWidget(edit, row, 1);
        auto *slider = new TCoolTracker(strip);
        slider->setObjectName(QLatin1String(names[i][2]));
        slider->setMinimum(0);
        // Slider positions are whole steps from 0 to 40; WPRules::SliderToInches and
        // InchesToSlider convert between them and inches.
        slider->setMaximum(40);
        slider->setiPosValue(0);
        slider->setFixedSize(120, 22);
        grid->addWidget(slider, row + 1, 0, 1, 2);
        QObject::connect(slider, &TTrackBarCore::onChangedValue, slider,
                         [this, side](int value) { SliderMarginChangedValue(side, value); });
        MarginEdits[size_t(i)] = edit;
        MarginSliders[size_t(i)] = slider;
        row += 2;
        // A mirror box closes each pair. Top takes grid rows 1 and 2, Bottom 3 and 4, its box 5;
        // Left takes 6 and 7, Right 8 and 9, its box 10. The ruler button then lands in row 11,
        // and row 12 takes the spare height.
        if (side == mBottom || side == mRight) {
            auto *mirror = new QCheckBox(QStringLiteral(" Mirror"), strip);
            mirror->setChecked(true);
            const bool topAndBottom = side == mBottom;
            mirror->setObjectName(topAndBottom ? QStringLiteral("cboxMirrorTopAndBottom")
                                               : QStringLiteral("cboxMirrorLeftAndRight"));
            mirror->setToolTip(topAndBottom ? QStringLiteral("Mirror top and bottom margins")
                                            : QStringLiteral("Mirror left and right margins"));
            // The clicked signal comes from the user's clicks, not from setChecked, so ticking the
            // box above does not start any mirroring while the strip is half built.
            QObject::connect(mirror, &QCheckBox::clicked, mirror,
                             [this, topAndBottom] { cboxMirrorClick(topAndBottom); });
            (topAndBottom ? cboxMirrorTopAndBottom : cboxMirrorLeftAndRight) = mirror;
            grid->addWidget(mirror, row++, 0, 1, 2);
        }
    }
    btnShowHideRuler = new QPushButton(kShowRuler, strip);
    btnShowHideRuler->setObjectName(QStringLiteral("btnShowHideRuler"));
    QObject::connect(btnShowHideRuler, &QPushButton::clicked, btnShowHideRuler, [this] { btnShowHideRulerClick(); });
    grid->addWidget(btnShowHideRuler, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    parent->layout()->addWidget(strip);

    // Connected last, when the edits and sliders that the handler fills all exist.
    RVRuler1->OnMarginChanged = [this] { RVRuler1MarginChanged(); };
}

// Brings document, ruler, edits and sliders into step. Normally the ruler is the source and the
// document's root frame is written; when bTakeMarginsFromDocument is set, the direction turns
// round for one call.
void TWordProcessorModule::RVRuler1MarginChanged()
{
    // Without the strip there is nothing to fill. Returning here also leaves
    // bTakeMarginsFromDocument set, so the request is still pending for the next call.
    if (!RVRuler1 || !RichViewEdit1 || !MarginEdits[0])
        return;
    QTextDocument *doc = RichViewEdit1->document();
    QTextFrameFormat ff = doc->rootFrame()->frameFormat();
    const bool fromDocument = bTakeMarginsFromDocument;
    if (fromDocument) {
        // An opened document keeps its own margins: the ruler takes them.
        bTakeMarginsFromDocument = false;
        TRulerDetach detached(RVRuler1);
        // The frame holds pixels at 96 to the inch, so a margin of 144 becomes 1.5. With the
        // handler attached, a change to the first side could re-enter this method with the flag
        // already cleared and write the ruler's old other sides into the document.
        RVRuler1->SetMargin(TWPRuler::Left, ff.leftMargin() / 96.0);
        RVRuler1->SetMargin(TWPRuler::Top, ff.topMargin() / 96.0);
        RVRuler1->SetMargin(TWPRuler::Bottom, ff.bottomMargin() / 96.0);
        RVRuler1->SetMargin(TWPRuler::Right, ff.rightMargin() / 96.0);
    } else {
        ff.setLeftMargin(WPRules::InchesToPixels(RVRuler1->Margin(TWPRuler::Left)));
        ff.setRightMargin(WPRules::InchesToPixels(RVRuler1->Margin(TWPRuler::Right)));
        ff.setTopMargin(WPRules::InchesToPixels(RVRuler1->Margin(TWPRuler::Top)));
        ff.setBottomMargin(WPRules::InchesToPixels(RVRuler1->Margin(TWPRuler::Bottom)));
        doc->rootFrame()->setFrameFormat(ff);
    }
    // In both directions the ruler now holds the valid margins, so the edits and sliders are
    // filled from it alone.
    for (const TMarginSide side : { mTop, mBottom, mLeft, mRight }) {
        const double m = WPRules::RoundTo2(RVRuler1->Margin(RulerSide(side)));
        MarginEdits[size_t(side)]->setText(WPRules::TwoDecimals(m));
        MarginSliders[size_t(side)]->setiPosValue(WPRules::InchesToSlider(m));
    }
}

void TWordProcessorModule::ResetWPDocStyleOnUserMarginDrag()
{
    // A margin moved by hand (the sliders report only the user's drags): the preset no longer
    // describes the document.
    comboWPDocStyle->setCurrentIndex(0);
}

// Handles a drag: the ruler is set first, for this side and, when mirrored, its partner, and the
// document then follows in a single step at the end.
void TWordProcessorModule::SliderMarginChangedValue(TMarginSide side, int value)
{
    const double m = WPRules::SliderToInches(value);
    {
        // The inner block ends before the final call, so the handler is attached again by then and
        // the document gets both sides together, not one after the other.
        TRulerDetach detached(RVRuler1);
        ResetWPDocStyleOnUserMarginDrag();
        QCheckBox *mirror = side == mTop || side == mBottom ? cboxMirrorTopAndBottom : cboxMirrorLeftAndRight;
        if (mirror->isChecked()) {
            const TMarginSide partner = Partner(side);
            MarginSliders[size_t(partner)]->setiPosValue(value);
            MarginEdits[size_t(partner)]->setText(WPRules::TwoDecimals(m));
            RVRuler1->SetMargin(RulerSide(partner), m);
        }
        MarginEdits[size_t(side)]->setText(WPRules::TwoDecimals(m));
        RVRuler1->SetMargin(RulerSide(side), m);
    }
    // The editor takes the ruler's margins (the partner's too).
    RVRuler1MarginChanged();
}

// Ticking a box makes the second side equal to the first at once: bottom takes top, right takes
// left. Unticking changes no margin, it only lets the two sides move apart later.
void TWordProcessorModule::cboxMirrorClick(bool topAndBottom)
{
    QCheckBox *box = topAndBottom ? cboxMirrorTopAndBottom : cboxMirrorLeftAndRight;
    if (!box->isChecked())
        return;
    const auto first = topAndBottom ? TWPRuler::Top : TWPRuler::Left;
    const auto second = topAndBottom ? TWPRuler::Bottom : TWPRuler::Right;
    // The sides are compared at two decimals, as the edits show them: 1.001 and 1.004 count as
    // equal and nothing is set. The ruler's handler stays attached here, since this method does
    // not update the document itself.
    if (WPRules::RoundTo2(RVRuler1->Margin(first)) != WPRules::RoundTo2(RVRuler1->Margin(second)))
        RVRuler1->SetMargin(second, RVRuler1->Margin(first));
}

void TWordProcessorModule::btnShowHideRulerClick()
{
    const bool shown = btnShowHideRuler->text() != kShowRuler;
    RVRuler1->setVisible(!shown);
    btnShowHideRuler->setText(shown ? kShowRuler : QStringLiteral(" Hide Ruler "));
    SizeWPDocAndRulerPanels();
}

// Sets all four margins in inches as one change. Mind the parameter order: left, top, bottom,
// right.
void TWordProcessorModule::ApplyRulerMargins(double left, double top, double bottom, double right)
{
    // A pending request to read the document's margins would make the call below overwrite the
    // values just given, so it is dropped first.
    bTakeMarginsFromDocument = false;
    {
        TRulerDetach detached(RVRuler1);
        RVRuler1->SetMargin(TWPRuler::Left, left);
        RVRuler1->SetMargin(TWPRuler::Top, top);
        RVRuler1->SetMargin(TWPRuler::Bottom, bottom);
        RVRuler1->SetMargin(TWPRuler::Right, right);
    }
    RVRuler1MarginChanged();
}

void TWordProcessorModule::AdjustExcludedControlColorsForNewSkin()
{
    // The sliders take the colour of the page behind the document.
    if (bStartingUp || !pnlDocBackBehind)
        return;
    const QColor back = pnlDocBackBehind->palette().color(QPalette::Window);
    // The back panel is created before the strip that fills this array, so a slider can still be
    // null here.
    for (TCoolTracker *slider : MarginSliders) {
        if (slider)
            slider->setBackColor(back);
    }
}
