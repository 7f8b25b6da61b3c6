/*
 * Turns the first start parameter, or a target handed to a running instance, into one command
 * record. A normal start yields the default record; otherwise a trust marker settles the level,
 * and text without one is sorted into document, web address or local target. Both entry points
 * share those unmarked rules.
 */
#include "commandline.h"

#include "foundation/handoverreceivers.h"
#include "foundation/helpercontrol.h"
#include "foundation/sessionwindows.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"

namespace {

// The markers in the order they are looked for, with the level each gives.
struct TMarker
{
    const char *text;
    int level;
};
constexpr TMarker kMarkers[] = {
    { kTrustMarkerTrusted, 5 },
    { kTrustMarkerCautious, 3 },
    { kTrustMarkerJungle, 1 },
};

// The rules for a parameter without a trust marker.
TStartupCommand readUnmarked(const QString &parameter)
{
    TStartupCommand command;
    command.bSetNewTabDefault = true;
    command.iFirstPageTrustLevel = 3;
    const QString trimmed = TrimLowChars(parameter);
    // Tested before the web prefix, so an http address ending in .cwp counts as a document. The
    // untrimmed text is tested and stored, so a trailing space rules this branch out.
    if (IsWordProcessorDocumentArgument(parameter)) {
        command.kind = TStartupCommand::WPDocument;
        command.sStartupWPDocument = parameter;
        command.sFirstPageURL = kAboutBlank;
    } else if (UpperAscii(trimmed).startsWith(QLatin1String("HTTP"))) {
        command.kind = TStartupCommand::WebAddress;
        command.sFirstPageURL = trimmed;
    } else {
        command.kind = TStartupCommand::LocalTarget;
        command.iPendingLaunchAction = kLaunchActionNewTab;
        command.sPendingLaunchTarget = trimmed;
        command.sFirstPageURL = kAboutBlank;
    }
    return command;
}

} // namespace

bool IsNormalStartParameter(const QString &firstParameter)
{
    const QString trimmed = TrimLowChars(firstParameter);
    // A window reopening another window's session starts as a normal start would.
    return trimmed.isEmpty() || trimmed == QLatin1String("[sfl]") ||
        SessionWindows::WindowOfRecoveryArgument(trimmed) > 0;
}

bool IsWordProcessorDocumentArgument(const QString &text)
{
    const qsizetype at = UpperAscii(text).indexOf(QLatin1String(".CWP"));
    // The check for at >= 0 matters: for a three-character text without the extension, both sides
    // of the comparison would be -1. Only the first occurrence is looked at, so "a.cwp.cwp" does
    // not match.
    return at >= 0 && at == text.size() - 4;
}

TStartupCommand ParseStartupCommandLine(const QString &firstParameter)
{
    if (IsNormalStartParameter(firstParameter))
        return {};
    // Table order decides, not position in the text. The address is whatever stands before the
    // marker, untrimmed, and the rest is dropped.
    for (const TMarker &marker : kMarkers) {
        const qsizetype at = firstParameter.indexOf(QLatin1String(marker.text));
        if (at < 0)
            continue;
        TStartupCommand command;
        command.kind = TStartupCommand::MarkedAddress;
        command.sFirstPageURL = firstParameter.left(at);
        command.iFirstPageTrustLevel = marker.level;
        command.bSetNewTabDefault = true;
        command.bTrustedMarker = marker.level == 5;
        return command;
    }
    // The "no level known" marker: the text before it, read as an unmarked parameter.
    const qsizetype errorAt = firstParameter.indexOf(QLatin1String(kTrustMarkerError));
    if (errorAt >= 0)
        return readUnmarked(firstParameter.left(errorAt));
    return readUnmarked(firstParameter);
}

TStartupCommand ParseWokenInstanceTarget(const QString &target)
{
    // Markers are stripped without being read, so the level here is 3 whichever marker the target
    // carried. An empty target is not treated as a normal start; it becomes a local target.
    TStartupCommand command = readUnmarked(StripTrustMarkers(target));
    return command;
}
