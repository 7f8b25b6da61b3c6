#pragma once

#include <QString>

// The wording test for message boxes that pages ask for: fake security products that want the
// user to run a "scan" or an installation. Pure functions over the box's text.
namespace DialogWording {

enum class TVerdict { None, Weak, Strong };

// The verdict for a box's text (caption + " - " + text as the page handler joins them). Words
// match as whole words in any letter case: a listed word must begin a word of the text, and a
// full listed word must also end one (a plural "S" may follow), so "FIX" does not hit "PREFIX",
// nor "HEAL" "HEALTH", nor "KILL" "SKILL". Word stems ("INSTAL", "OPTIMIZ", "ANTIVI"...) match
// the words they begin. The run words count only when the text does not mention "SCRIPT".
TVerdict Classify(const QString &text);

// The question put to the user for a verdict: the introduction, the page's cleaned text in
// double quotes, and the closing question. Empty for TVerdict::None.
QString Question(TVerdict verdict, const QString &cleanedText);

// The message box title.
inline const QString kTitle = QStringLiteral("Suspicious Dialog Verbiage Warning");

} // namespace DialogWording
