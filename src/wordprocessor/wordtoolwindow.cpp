/*
 * Builds the dictionary dialog and drives it from one lookup result that the database holds. Typed
 * words, page selections, word links, list words and the Previous button all end in LookUpTyped,
 * which copies the edit text to CurrentWord and has LookUpCurrent refill page, list, tabs and
 * history. Sense links and word type buttons look nothing up: they change the selection inside the
 * same result and redraw. ViewType says what the list shows: 0 to 11 a relation, 12 synonyms, 13
 * the nearest words. The web buttons close the dialog with a result code and leave the term in
 * SearchTerm.
 */
#include "wordtoolwindow.h"

#include "platform/outsidetext.h"
#include "wwengine/wwdata.h"
#include "wwengine/wwerrors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each byte becomes one character, read as Latin-1. The length is passed along, so a zero byte
// does not end the text early.
QString Q(const std::string &s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
// The way back to the dictionary's bytes. Characters outside Latin-1 have no byte here and are not
// kept.
std::string S(const QString &s)
{
    return s.toLatin1().toStdString();
}
QString Html(const std::string &s)
{
    return Q(s).toHtmlEscaped();
}

// The list item's text: the word, and its register label (vulgar, offensive) when it has one.
QString ListText(const QString &word, int flags)
{
    if (flags & kRegisterBits)
        return word + QStringLiteral(" [") + Q(UsageLabelText(flags & kRegisterBits)) + QLatin1Char(']');
    return word;
}

// Undoes ListText before a list entry is looked up: "word* [label]" becomes "word".
QString CleanListWord(QString word)
{
    // The label has to go first, because the star is only recognised at the very end of the text.
    const int label = word.indexOf(QStringLiteral(" ["));
    if (label >= 0)
        word.truncate(label);
    if (word.endsWith(QLatin1Char('*')))
        word.chop(1);
    return word;
}

// Cuts the head word at its first bracket and puts byte B2 there, which Q turns into a raised two.
// A head word without a bracket comes back unchanged.
std::string HeadWordDisplay(const std::string &head)
{
    const size_t bracket = head.find('[');
    return bracket == std::string::npos ? head : head.substr(0, bracket) + "\xb2";
}

} // namespace

// Every widget made here gets a Qt parent, which deletes it, so the destructor has nothing to
// free. Most signals are connected after the widgets are set up, which keeps the setup from
// starting any handler.
TWWForm::TWWForm(TWWDatabase &database, QWidget *parent)
    : QDialog(parent)
    , Database(database)
{
    setObjectName(QStringLiteral("WWForm"));
    setWindowTitle(QStringLiteral(" Corval Word Tool"));
    setFixedSize(680, 513);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);

    auto *top = new QFrame(left);
    top->setObjectName(QStringLiteral("pnlTopBack"));
    top->setFixedHeight(87);
    top->setAutoFillBackground(true);
    QPalette blue = top->palette();
    blue.setColor(QPalette::Window, QColor(132, 193, 255));
    top->setPalette(blue);
    auto *topLayout = new QVBoxLayout(top);
    auto *webRow = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("Search the web for this term"), top);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    webRow->addWidget(label1, 1);
    btnOnlineDictionary = new QPushButton(QStringLiteral("Online dictionary lookup"), top);
    btnSearchWeb = new QPushButton(QStringLiteral("Web search"), top);
    btnSearchWebImages = new QPushButton(QStringLiteral("Image search"), top);
    for (QPushButton *b : { btnOnlineDictionary, btnSearchWeb, btnSearchWebImages }) {
        // Push buttons in a dialog are auto-default, so one with the focus would take the Enter
        // key away from "Look up".
        b->setAutoDefault(false);
        webRow->addWidget(b);
    }
    topLayout->addLayout(webRow);
    auto *lookupRow = new QHBoxLayout;
    auto *lookupLab = new QLabel(QStringLiteral("Definition for"), top);
    KeyWord = new QComboBox(top);
    KeyWord->setObjectName(QStringLiteral("KeyWord"));
    KeyWord->setEditable(true);
    // LookUpCurrent fills the drop-down from the history; without this, Enter would add the typed
    // text as an entry of its own, found or not.
    KeyWord->setInsertPolicy(QComboBox::NoInsert);
    KeyWord->setCompleter(nullptr);
    // The limit also holds for text set by code, so a longer word given to LookUp or LookUpLater
    // is cut to 40 characters.
    KeyWord->lineEdit()->setMaxLength(40);
    lookupLab->setBuddy(KeyWord);
    SearchButton = new QPushButton(QStringLiteral("Look up"), top);
    SearchButton->setDefault(true);
    SearchButton->setEnabled(false);
    lookupRow->addWidget(lookupLab);
    lookupRow->addWidget(KeyWord, 1);
    lookupRow->addWidget(SearchButton);
    topLayout->addLayout(lookupRow);
    leftLayout->addWidget(top);

    auto *split = new QSplitter(Qt::Vertical, left);
    Defs = new QTextBrowser(split);
    Defs->setObjectName(QStringLiteral("Defs"));
    GuardTextView(Defs); // the dictionary's words go into its markup: it reads no file they might name
    // The "sense:" and "word:" links name no page to load; they are left to the anchorClicked
    // handler.
    Defs->setOpenLinks(false);
    Defs->setMinimumHeight(40);
    Defs->setToolTip(QStringLiteral("(double-click on any word for its definition)"));
    Defs->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on Defs itself would miss
    // the double click.
    Defs->viewport()->installEventFilter(this);
    auto *lower = new QWidget(split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    ViewTabs = new QTabBar(lower);
    ViewTabs->setObjectName(QStringLiteral("ViewTabs"));
    ViewTabs->setExpanding(false);
    ViewTabs->setDrawBase(true);
    Synonyms = new QListWidget(lower);
    Synonyms->setObjectName(QStringLiteral("Synonyms"));
    Synonyms->setFrameShape(QFrame::NoFrame);
    Synonyms->installEventFilter(this);
    lowerLayout->addWidget(ViewTabs);
    lowerLayout->addWidget(Synonyms, 1);
    split->addWidget(Defs);
    split->addWidget(lower);
    split->setSizes({ 237, 170 });
    leftLayout->addWidget(split, 1);
    outer->addWidget(left, 1);

    auto *right = new QFrame(this);
    right->setFixedWidth(104);
    right->setMinimumHeight(180);
    auto *rightLayout = new QVBoxLayout(right);
    EscBut = new QPushButton(QStringLiteral("esc"), right);
    EscBut->setAutoDefault(false);
    EscBut->setFocusPolicy(Qt::NoFocus);
    rightLayout->addWidget(EscBut);
    PreviousBut = new QToolButton(right);
    PreviousBut->setText(QStringLiteral("&Previous"));
    PreviousBut->setEnabled(false);
    rightLayout->addWidget(PreviousBut);
    // The order is that of the section numbers. Button i stands for bit 1 << i in LookUpCurrent
    // and WordTypeButClick, so swapping names here would make a button filter the wrong part of
    // speech.
    const char *const typeNames[4] = { "&Nouns", "&Verbs", "&Adjectives", "Adver&bs" };
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = WordTypeButtons[i] = new QToolButton(right);
        b->setText(QString::fromLatin1(typeNames[i]));
        b->setCheckable(true);
        b->setEnabled(false);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        rightLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { WordTypeButClick(i); });
    }
    PreviousBut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rightLayout->addStretch(1);
    CloseButton = new QToolButton(right);
    CloseButton->setText(QStringLiteral("Close"));
    CloseButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rightLayout->addWidget(CloseButton);
    outer->addWidget(right);

    DefPopup = new QMenu(this);
    QAction *lookupAction = DefPopup->addAction(QStringLiteral("&Lookup word"));
    QAction *copyAction = DefPopup->addAction(QStringLiteral("&Copy"));
    connect(Defs, &QWidget::customContextMenuRequested, this, [this, lookupAction](const QPoint &at) {
        // The state is set just before the menu opens, as the selection may have changed since the
        // last time.
        lookupAction->setEnabled(Defs->textCursor().hasSelection());
        DefPopup->popup(Defs->mapToGlobal(at));
    });
    connect(lookupAction, &QAction::triggered, this, &TWWForm::LookUpSelection);
    connect(copyAction, &QAction::triggered, this, [this] {
        // Without a selection the whole page is copied as plain text.
        const QString text =
            Defs->textCursor().hasSelection() ? Defs->textCursor().selectedText() : Defs->toPlainText();
        QGuiApplication::clipboard()->setText(text);
    });

    connect(EscBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnOnlineDictionary, &QPushButton::clicked, this, [this] { SearchFor(WordTool::kOnlineDictionary); });
    connect(btnSearchWeb, &QPushButton::clicked, this, [this] { SearchFor(WordTool::kWebSearch); });
    connect(btnSearchWebImages, &QPushButton::clicked, this, [this] { SearchFor(WordTool::kImageSearch); });
    connect(SearchButton, &QPushButton::clicked, this, [this] {
        KeyWord->lineEdit()->selectAll();
        LookUpTyped();
    });
    connect(KeyWord, &QComboBox::editTextChanged, this,
            [this](const QString &text) { SearchButton->setEnabled(!text.trimmed().isEmpty()); });
    // The activated signal comes from a choice by the user, not from changes made by code, so
    // refilling the history does not start a look-up.
    connect(KeyWord, &QComboBox::activated, this, [this](int index) { LookUpLater(KeyWord->itemText(index)); });
    connect(PreviousBut, &QToolButton::clicked, this, &TWWForm::PreviousButClick);
    connect(ViewTabs, &QTabBar::currentChanged, this, [this](int index) {
        // Removing and adding tabs moves the current index too. RebuildTabs sets the flag so that
        // those moves do not reload the list.
        if (RebuildingTabs || index < 0)
            return;
        const int type = ViewTabs->tabData(index).toInt();
        if (type == 13) {
            ShowNearest(QString());
        } else {
            ViewType = type;
            ShowRelated(type);
        }
    });
    connect(Synonyms, &QListWidget::itemDoubleClicked, this, &TWWForm::SynonymsDblClick);
    connect(Defs, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // The path of a sense link is the index into Senses, counted from zero over the whole
        // page, and not the number printed beside the sense.
        if (url.scheme() == QLatin1String("sense"))
            SelectSenseNumber(url.path().toInt());
        else if (url.scheme() == QLatin1String("word"))
            LookUpLater(url.path());
    });
}

TWWForm::~TWWForm() = default;

bool TWWForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Defs->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The double click selects the word first; the look-up follows.
        QTimer::singleShot(0, this, &TWWForm::LookUpSelection);
    } else if (watched == Synonyms && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on a list row acts like a double click. Returning true stops the key here; passed
        // on, it could reach the dialog and press the default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Synonyms->currentItem()) {
            SynonymsDblClick(Synonyms->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TWWForm::ListedWords() const
{
    QStringList words;
    for (int i = 0; i < Synonyms->count(); ++i)
        words << Synonyms->item(i)->text();
    return words;
}

// Looks a word up at once and tells whether it has any sense. Errors from the dictionary reach the
// caller, whereas LookUpLater shows them on the page.
bool TWWForm::LookUp(const QString &word)
{
    KeyWord->setEditText(word);
    KeyWord->lineEdit()->selectAll();
    return LookUpTyped();
}

bool TWWForm::LookUpTyped()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // CurrentWord keeps the word that was looked up while the user goes on typing; the history and
    // the examples rely on it rather than on the edit text.
    CurrentWord = KeyWord->currentText().trimmed();
    bool found = false;
    try {
        found = LookUpCurrent();
    } catch (...) {
        // Override cursors are stacked for the whole application, so the failing path must take
        // its own off before the error travels on.
        SearchButton->setEnabled(false);
        QApplication::restoreOverrideCursor();
        throw;
    }
    SearchButton->setEnabled(false);
    QApplication::restoreOverrideCursor();
    return found;
}

bool TWWForm::LookUpCurrent()
{
    // An empty word leaves the page, the list and the tabs of the last look-up as they are.
    if (CurrentWord.isEmpty())
        return false;
    // The object lives until the method returns, so the bracket that ShowRelated opens further
    // down is nested inside this one.
    TWWDatabase::TOpenBracket open(Database);
    TWordLookup &l = Database.Lookup;
    ViewType = 12;
    // The index belongs to the old Senses and would highlight an unrelated entry in the new ones.
    SelectedSense = -1;
    LastError.clear();
    Database.LookUpWord(S(CurrentWord));
    // A word without senses is tried again without its final s: "cats" becomes "cat", while "is"
    // is too short. CurrentWord keeps the typed form, and that form is what enters the history.
    if (l.Senses.empty() && CurrentWord.size() > 2 && CurrentWord.back().toLower() == QLatin1Char('s')) {
        try {
            Database.LookUpWord(S(CurrentWord.chopped(1)));
        } catch (...) {
            // The second try is only a guess at a plural; its failure changes nothing.
        }
    }
    ShowDefinitions();
    int sections = 0;
    // Senses of sections 0 and 2 give 1 | 4 = 5, which enables the first and the third button.
    for (const auto &s : l.Senses)
        sections |= 1 << s->Section;
    for (int i = 0; i < 4; ++i) {
        WordTypeButtons[i]->setChecked(false);
        WordTypeButtons[i]->setEnabled(!l.Senses.empty() && (sections & (1 << i)));
    }
    // Synonyms come first. Without them the list shows the first available relation in the fixed
    // order 6, 11, 10, 3, and ViewType follows so that RebuildTabs can mark the matching tab.
    if (!l.Synonyms.empty()) {
        QList<QPair<QString, int>> words;
        for (const TFlaggedWord &w : l.Synonyms)
            words.append({ Q(w.Word), w.Flags });
        FillWordList(words, -1);
    } else {
        bool shown = false;
        for (int type : { 6, 11, 10, 3 }) {
            if (l.AvailableRelations & (1 << type)) {
                ViewType = type;
                ShowRelated(type);
                shown = true;
                break;
            }
        }
        if (!shown)
            Synonyms->clear();
    }
    // Only words with senses enter the history, so Previous does not lead back to a misspelling.
    const bool found = !l.Senses.empty();
    if (found) {
        PreviousBut->setEnabled(!History.Items.isEmpty());
        History.Add(CurrentWord);
        // Clearing and filling the box changes its edit text. The typed text is saved and put
        // back, and the blocked signals keep the "Look up" button from being switched on in
        // between.
        KeyWord->blockSignals(true);
        const QString typed = KeyWord->currentText();
        KeyWord->clear();
        KeyWord->addItems(History.Items);
        KeyWord->setEditText(typed);
        KeyWord->blockSignals(false);
        // The first word sits at index 0 and leaves the button off; a second one moves the index
        // to 1 and turns it on.
        PreviousBut->setEnabled(History.HistoryIndex > 0);
        RebuildTabs();
    } else {
        // ViewType is set before the tabs are rebuilt, so that the Nearest tab becomes the current
        // one. The message goes in last and replaces the page ShowDefinitions wrote.
        ViewType = 13;
        RebuildTabs();
        ShowNearest(QString());
        ShowNotFound(CurrentWord);
    }
    // Add has read the flag by now. Cleared, it lets the next typed word move to the end of the
    // history again.
    History.NavigatingHistory = false;
    return found;
}

void TWWForm::ShowNotFound(const QString &word)
{
    Defs->setHtml(QStringLiteral("<p><b>Word not found: ") + word.toHtmlEscaped() + QStringLiteral("</b></p>"));
}

// Writes the page as one HTML string: a heading for each run of senses that share head word,
// section and label, then one small table per sense. It reads the result as it stands, so it can
// be called again whenever only the selection has changed.
void TWWForm::ShowDefinitions()
{
    TWordLookup &l = Database.Lookup;
    const TWordMorpher &m = Database.Morpher;
    QString html;
    const TSynset *previous = nullptr;
    int number = 0;
    for (size_t i = 0; i < l.Senses.size(); ++i) {
        const TSynset &s = *l.Senses[i];
        const std::string label = TWordLookup::SectionLabel(s);
        // Two noun senses of "bank" share a heading; a verb sense after them opens a new one, and
        // its numbering starts again at 1.
        if (!previous || previous->HeadWord != s.HeadWord || previous->Section != s.Section ||
            TWordLookup::SectionLabel(*previous) != label) {
            std::string header = label + ": " + HeadWordDisplay(s.HeadWord);
            const std::string forms = m.WordFormsText(s.HeadWord, s.Section);
            if (!forms.empty())
                header += " (" + forms + ")";
            html += QStringLiteral("<p style=\"margin-top:6px; margin-bottom:2px\"><b>") + Html(header) +
                QStringLiteral("</b>");
            if (const TWordRootInfo *info = l.RootInfoFor(s.HeadWord)) {
                std::string pron;
                // The pronunciations stand one to a line. A line that starts with a bracket and
                // this section's letter wins and ends the search, its first three characters
                // dropped; otherwise the first line without a bracket is used. For the last line,
                // end is the text's size, so start passes it and the loop stops.
                for (size_t start = 0; start <= info->Pronunciations.size();) {
                    size_t end = info->Pronunciations.find('\n', start);
                    if (end == std::string::npos)
                        end = info->Pronunciations.size();
                    const std::string line = info->Pronunciations.substr(start, end - start);
                    if (!line.empty() && line[0] == '[') {
                        if (line.size() > 3 && line[1] == kSectionLetters[s.Section]) {
                            pron = line.substr(3);
                            break;
                        }
                    } else if (!line.empty() && pron.empty()) {
                        pron = line;
                    }
                    start = end + 1;
                }
                if (!pron.empty())
                    html += QStringLiteral(" &nbsp;<span style=\"color:maroon; font-family:'Times New Roman'\">") +
                        Html(ExpandPronunciation(PronunciationVariant(pron, 0), 0)) + QStringLiteral("</span>");
                const int usage = info->UsageFlags(kSectionLetters[s.Section]);
                if (usage) {
                    html += QStringLiteral("<br><span style=\"color:blue\">Usage: ") + Html(UsageLabelText(usage));
                    const std::string equivalent = info->EquivalentWord();
                    // The link leads through the "word" branch of the anchorClicked handler to a
                    // new look-up.
                    if (!equivalent.empty())
                        html +=
                            QStringLiteral(" (=<a href=\"word:%1\">%2</a>)").arg(Html(equivalent), Html(equivalent));
                    html += QStringLiteral("</span>");
                }
            }
            html += QStringLiteral("</p>");
            number = 0;
        }
        previous = &s;
        // The forms that pick the examples of a synset of several words.
        std::vector<std::string> forms { s.HeadWord };
        if (S(CurrentWord) != s.HeadWord)
            forms.push_back(S(CurrentWord));
        {
            // InflectAll is set on a copy, because m is the database's own morpher and has to keep
            // its setting for other calls.
            TWordMorpher inflecting = m;
            inflecting.InflectAll = true;
            inflecting.AddInflections(s.HeadWord, s.Section, forms);
        }
        std::string gloss = m.ConvertSpelling(s.Gloss, 0);
        // Only plain a to z is raised: "a" is 97, and 97 - 32 = 65 is "A". Other first characters
        // stay as they are.
        if (!gloss.empty() && gloss[0] >= 'a' && gloss[0] <= 'z')
            gloss[0] = static_cast<char>(gloss[0] - 32);
        const std::string examples = [&] {
            std::string out;
            // With a single word in the synset every example belongs to it. The separator closes
            // one quotation and opens the next, and the outer pair is added at the end, so two
            // examples read "one"; "two".
            if (s.WordsWithFlags.size() <= 1) {
                for (const std::string &e : s.Examples)
                    out += (out.empty() ? "" : "\"; \"") + m.ConvertSpelling(e, 0);
                size_t caret;
                while ((caret = out.find('^')) != std::string::npos)
                    out.replace(caret, 1, s.HeadWord);
                return out.empty() ? out : "\"" + out + "\"";
            }
            for (const std::string &e : s.Examples) {
                // In a synset of several words an example may be about another member. It stays if
                // it has a caret, which stands for the head word, or contains one of the forms as
                // a whole word.
                bool keep = e.find('^') != std::string::npos;
                for (const std::string &f : forms)
                    keep = keep || FindWholeWord(f, e);
                if (!keep)
                    continue;
                std::string c = m.ConvertSpelling(e, 0);
                const size_t caret = c.find('^');
                if (caret != std::string::npos)
                    c.replace(caret, 1, s.HeadWord);
                out += (out.empty() ? "" : "; ") + ("\"" + c + "\"");
            }
            return out;
        }();
        // A sense without a gloss gets no number, yet i still counts it. If the second of three
        // has none, the third is printed as 2 while its link says "sense:2", its index from zero.
        if (gloss.empty())
            continue;
        ++number;
        const bool selected = static_cast<int>(i) == SelectedSense;
        const QString highlight = selected
            ? QStringLiteral(" style=\"background-color:%1; color:%2\"")
                  .arg(palette().color(QPalette::Highlight).name(), palette().color(QPalette::HighlightedText).name())
            : QString();
        QStringList others;
        for (const TFlaggedWord &w : s.Words)
            others << ListText(Q(w.Word), w.Flags);
        // The highlight fills both %1 places, so both cells are coloured. The first follows the
        // width directly: 28 is the number and %1 the place marker.
        html += QStringLiteral("<table cellspacing=0 cellpadding=1><tr><td valign=top align=right width=28%1>"
                               "<a href=\"sense:%2\" title=\"%3\">%4.</a></td><td%1>%5")
                    .arg(highlight)
                    .arg(i)
                    .arg(others.join(QLatin1Char('\n')).toHtmlEscaped())
                    .arg(number)
                    .arg(Html(gloss));
        if (!examples.empty())
            html += QStringLiteral("<br><span style=\"color:navy\">") + Html(examples) + QStringLiteral("</span>");
        html += QStringLiteral("</td></tr></table>");
    }
    // The position is read before setHtml replaces the page. It is put back only when a sense is
    // selected, so that the clicked sense stays where it was.
    const int scroll = Defs->verticalScrollBar()->value();
    Defs->setHtml(html);
    if (SelectedSense >= 0)
        Defs->verticalScrollBar()->setValue(scroll);
}

// Replaces the whole list, which deletes the old items; no pointer to one may be used afterwards.
// A selectIndex outside the list, such as -1, selects nothing.
void TWWForm::FillWordList(const QList<QPair<QString, int>> &words, int selectIndex)
{
    Synonyms->clear();
    for (const auto &[word, flags] : words)
        Synonyms->addItem(ListText(word, flags));
    if (selectIndex >= 0 && selectIndex < Synonyms->count()) {
        Synonyms->setCurrentRow(selectIndex);
        Synonyms->scrollToItem(Synonyms->item(selectIndex), QAbstractItemView::PositionAtCenter);
    }
}

void TWWForm::RebuildTabs()
{
    RebuildingTabs = true;
    while (ViewTabs->count())
        ViewTabs->removeTab(0);
    // The type is stored with the tab because positions vary: with synonyms and relations 3 and 6
    // available, the tabs carry 13, 12, 3 and 6.
    auto add = [this](const QString &name, int type) { ViewTabs->setTabData(ViewTabs->addTab(name), type); };
    add(QStringLiteral("Nearest"), 13);
    const TWordLookup &l = Database.Lookup;
    if (!l.SelectedSenses.empty()) {
        if (!l.Synonyms.empty())
            add(QStringLiteral("Synonyms"), 12);
        for (int t = 0; t < 12; ++t)
            if (l.AvailableRelations & (1 << t))
                add(QString::fromLatin1(kRelationNames[t]), t);
    }
    int current = -1;
    for (int i = 0; i < ViewTabs->count(); ++i)
        if (ViewTabs->tabData(i).toInt() == ViewType)
            current = i;
    ViewTabs->setCurrentIndex(current);
    // The bar keeps the height of its tabs even while the window is hidden.
    ViewTabs->setMinimumHeight(ViewTabs->sizeHint().height());
    RebuildingTabs = false;
}

// Fills the list with the words of one relation, or with synonyms for type 12. A failure is kept
// in LastError and leaves the list empty instead of reaching the event loop.
void TWWForm::ShowRelated(int type)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QPair<QString, int>> words;
    try {
        // Opened inside the try, so a failure to open is caught as well.
        TWWDatabase::TOpenBracket open(Database);
        for (const TFlaggedWord &w : Database.Lookup.RelatedWordsOfType(type))
            words.append({ Q(w.Word), w.Flags });
    } catch (const std::exception &e) {
        LastError = QString::fromLocal8Bit(e.what());
    }
    QApplication::restoreOverrideCursor();
    FillWordList(words, -1);
}

void TWWForm::ShowNearest(const QString &word)
{
    ViewType = 13;
    if (!Database.Index)
        return;
    TFlaggedList list;
    int at = -1;
    try {
        at = Database.Index->ListNearbyWords(list, 500, S(word));
    } catch (const std::exception &e) {
        LastError = QString::fromLocal8Bit(e.what());
        return;
    }
    // A negative position means there is nothing to show, and the list keeps its rows.
    if (at < 0)
        return;
    QList<QPair<QString, int>> words;
    // The ".." rows at both ends let SynonymsDblClick move on through the index. The first one
    // shifts the words down by one, hence at + 1 below: position 0 is row 1.
    words.append({ QStringLiteral(".."), 0 });
    for (const TFlaggedWord &w : list)
        words.append({ Q(w.Word), w.Flags });
    words.append({ QStringLiteral(".."), 0 });
    FillWordList(words, at + 1);
}

// Selects one sense, or takes the selection off when the same sense is clicked again. The lookup
// narrows its words first; page, list and tabs are then redrawn from it.
void TWWForm::SelectSenseNumber(int index)
{
    TWordLookup &l = Database.Lookup;
    if (index < 0 || static_cast<size_t>(index) >= l.Senses.size())
        return;
    if (index == SelectedSense) {
        SelectedSense = -1;
        l.SelectSense(-1);
    } else {
        // The clicked sense may belong to a section that is filtered out. With SectionsShown at 2,
        // a sense of section 0 gives 2 & 1 = 0, so all sections are brought back and the type
        // buttons released before it is selected.
        if (!(l.SectionsShown & (1 << l.Senses[static_cast<size_t>(index)]->Section))) {
            l.SelectAllSenses(kAllSections);
            for (QToolButton *b : WordTypeButtons)
                b->setChecked(false);
        }
        SelectedSense = index;
        l.SelectSense(index);
    }
    ShowDefinitions();
    RefreshView();
}

void TWWForm::RefreshView()
{
    const TWordLookup &l = Database.Lookup;
    // A relation the new selection does not offer falls back to synonyms. The test for 12 keeps
    // the shift to the relation bits.
    if (ViewType < 12 && !(l.AvailableRelations & (1 << ViewType)))
        ViewType = 12;
    // The nearest words do not depend on the selected sense, so the list changes to synonyms,
    // which do.
    if (ViewType == 13)
        ViewType = 12;
    ShowRelated(ViewType);
    RebuildTabs();
}

void TWWForm::WordTypeButClick(int section)
{
    TWordLookup &l = Database.Lookup;
    // A selected sense and a section filter exclude each other, so the sense goes first.
    if (SelectedSense >= 0) {
        SelectedSense = -1;
        l.SelectSense(-1);
    }
    // The button has already toggled when clicked arrives. Down means filter by this section, and
    // up means show all of them again; section 2, for example, gives the mask 1 << 2 = 4.
    const bool down = WordTypeButtons[section]->isChecked();
    // Changing a button by setChecked sends no clicked signal, so this method is not entered
    // again.
    for (int i = 0; i < 4; ++i)
        if (i != section)
            WordTypeButtons[i]->setChecked(false);
    l.SelectAllSenses(down ? 1 << section : kAllSections);
    ShowDefinitions();
    if (down) {
        // The first header of that part of speech comes into view.
        const QString name = QString::fromLatin1(kSectionNames[section]) + QLatin1Char(':');
        // The search runs forward from the cursor, so it has to start at the top. The last move
        // also drops the selection that find leaves on the heading.
        Defs->moveCursor(QTextCursor::Start);
        Defs->find(name);
        Defs->moveCursor(QTextCursor::StartOfLine);
    }
    RefreshView();
}

void TWWForm::SynonymsDblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text();
    if (text == QLatin1String("..")) {
        // Fewer than three rows would mean there is no word between the two ".." rows to go on
        // from.
        if (ViewType != 13 || Synonyms->count() < 3)
            return;
        const int row = Synonyms->row(item);
        // The top row continues from row 1 and the bottom row from the last word: of 52 rows, row
        // 51 takes row 50. The text is copied out before ShowNearest deletes the items.
        ShowNearest(CleanListWord(Synonyms->item(row == 0 ? 1 : Synonyms->count() - 2)->text()));
        return;
    }
    LookUpLater(CleanListWord(text));
    KeyWord->setFocus();
}

void TWWForm::LookUpSelection()
{
    const QTextCursor c = Defs->textCursor();
    if (c.selectedText().size() < 2)
        return;
    const QString word = WordTool::CleanSelection(c.selectedText());
    // A word that already stands in the edit field is not looked up again.
    if (!word.isEmpty() && word != KeyWord->currentText())
        LookUpLater(word);
}

// Puts the word in the edit field and looks it up once the current event is done. The look-up
// clears the list, the drop-down and the page, one of which may have sent the signal still being
// handled.
void TWWForm::LookUpLater(const QString &word)
{
    KeyWord->setEditText(word);
    QTimer::singleShot(0, this, [this] {
        // An exception must not escape into Qt's event loop, so the error is shown on the page
        // instead.
        try {
            LookUpTyped();
        } catch (const std::exception &e) {
            LastError = QString::fromLocal8Bit(e.what());
            Defs->setHtml(QStringLiteral("<p><b>The dictionary cannot be read: ") + LastError.toHtmlEscaped() +
                          QStringLiteral("</b></p>"));
        }
        KeyWord->setFocus();
    });
}

void TWWForm::PreviousButClick()
{
    const QString word = History.Previous(CurrentWord);
    if (word.isEmpty())
        return;
    // Set only when there is a word to go to. The deferred look-up passes it to THistory::Add,
    // which then moves the position and leaves the word in its place.
    History.NavigatingHistory = true;
    LookUpLater(word);
}

void TWWForm::SearchFor(int result)
{
    // Stored before done closes the dialog, so the term is there for whoever receives the result
    // code.
    SearchTerm = KeyWord->currentText();
    done(result);
}
