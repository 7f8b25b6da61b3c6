// The plain-value rules of the preference pages (foundation/preferencepages.h).
#include "foundation/preferencepages.h"

#include <cstddef>
#include <iterator>

// The text is trimmed and parsed, stepped by one, then wrapped. The wrap tests the result and not
// the input, so a typed number outside the range also lands on an end: "150" stepped up gives 151
// and then 1, "-5" stepped up gives -4 and then 99.
int StepSpinValue(const QString &text, int defaultValue, bool up)
{
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    // toInt also fails on empty text and on numbers too large for an int. The default is stepped
    // like a typed number, so a default of 10 stepped up shows 11, not 10.
    if (!ok)
        value = defaultValue;
    value += up ? 1 : -1;
    if (value > 99)
        value = 1;
    else if (value < 1)
        value = 99;
    return value;
}

namespace {

// Each position here belongs to the text at the same position in AntifreezeComboItems, as in 90000
// ms and "1.5". A change to one list needs the same change in the other.
const int kInitialMinutesMs[] = { 30000, 60000, 90000, 120000, 150000, 180000 };
const int kIgnoreAWhileMs[] = { 60000, 120000, 180000, 240000, 300000, 600000, 900000, 1200000, 1800000, 3600000 };

// N is deduced from the array, so one search serves both lists whatever their lengths. Only an
// exact match counts; -1 tells the caller to use its own fallback.
template<std::size_t N>
int indexIn(const int (&values)[N], int ms)
{
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == ms)
            return int(i);
    return -1;
}

} // namespace

int AntifreezeComboMilliseconds(TAntifreezeCombo combo, int index)
{
    // The range test runs before the array is read, so an index of -1 takes the fallback. The
    // fallbacks, 60000 and 300000, are the entries at index 1 and 4, the same ones
    // AntifreezeComboIndex selects for an unlisted value.
    if (combo == TAntifreezeCombo::InitialMinutes)
        return index >= 0 && index < int(std::size(kInitialMinutesMs)) ? kInitialMinutesMs[index] : 60000;
    return index >= 0 && index < int(std::size(kIgnoreAWhileMs)) ? kIgnoreAWhileMs[index] : 300000;
}

int AntifreezeComboIndex(TAntifreezeCombo combo, int milliseconds)
{
    // The combo must match the stored setting, since the lists overlap: 180000 is index 5 in the
    // first and index 2 in the second.
    const int index = combo == TAntifreezeCombo::InitialMinutes ? indexIn(kInitialMinutesMs, milliseconds)
                                                                : indexIn(kIgnoreAWhileMs, milliseconds);
    if (index >= 0)
        return index;
    return combo == TAntifreezeCombo::InitialMinutes ? 1 : 4;
}

QStringList AntifreezeComboItems(TAntifreezeCombo combo)
{
    if (combo == TAntifreezeCombo::InitialMinutes)
        return { QStringLiteral("0.5"), QStringLiteral("1.0"), QStringLiteral("1.5"),
                 QStringLiteral("2.0"), QStringLiteral("2.5"), QStringLiteral("3.0") };
    return { QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
             QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
             QStringLiteral("30"), QStringLiteral("60") };
}

QString FolderWithTrailingSeparator(const QString &folder)
{
    // "/home/a" becomes "/home/a/", while "/" stays as it is, so applying this twice changes
    // nothing more.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

const std::array<TFileTypeRow, 46> &FileActionTypes()
{
    // The count 46 is part of the return type, so a new row means changing it here and in the
    // header. The rows are not strictly alphabetical (OGG comes last), which rules out a binary
    // search.
    static const std::array<TFileTypeRow, 46> rows = { {
        { "AIF", "Audio Interchange" },
        { "AIFF", "Audio Interchange (Apple)" },
        { "ASF", "Advanced Streaming Media" },
        { "ASX", "ASF Media Redirector" },
        { "AVI", "AVI Video" },
        { "CDR", "Corel Draw" },
        { "DIB", "Device Independent Bitmap" },
        { "DOC", "Microsoft Word" },
        { "FLV", "Flash Video" },
        { "M1V", "MPEG-1 Video" },
        { "M2A", "Apple MPEG-1/2 Audio" },
        { "M2V", "MPEG-2 Video" },
        { "M3V", "MPEG-3 Video" },
        { "M4V", "MPEG-4 Video" },
        { "MID", "MIDI Music" },
        { "MIDI", "MIDI Music" },
        { "MOV", "Apple Quicktime Video" },
        { "MP2", "MPEG-2 Audio Stream" },
        { "MP3", "MP3 Audio" },
        { "MP4", "MP4 Video" },
        { "MPA", "MPEG Video" },
        { "MPE", "MPEG Video" },
        { "MPEG", "MPEG Video" },
        { "MPG", "MPEG Video" },
        { "MPGA", "MPEG-3 Audio Stream" },
        { "PDF", "Adobe Acrobat" },
        { "PPT", "Microsoft PowerPoint" },
        { "PSD", "Adobe Photoshop" },
        { "QT", "Apple Quicktime Movie" },
        { "RA", "RealMedia Streaming" },
        { "RAR", "WinRAR Compressed Archive" },
        { "RM", "RealMedia Streaming" },
        { "RAM", "RealMedia Video/Audio" },
        { "RMM", "RealMedia Metafile" },
        { "RTF", "Rich Text" },
        { "TIF", "Tiff Image" },
        { "TIFF", "Tiff Image" },
        { "WAV", "Waveform Audio" },
        { "WMA", "Windows Media Audio" },
        { "WMF", "Windows Metafile" },
        { "WMV", "Windows Video/Audio" },
        { "WPD", "WordPerfect" },
        { "WRI", "Windows Write" },
        { "XLS", "Microsoft Excel" },
        { "ZIP", "Compressed Zip Archive" },
        { "OGG", "Ogg Vorbis Multimedia" },
    } };
    return rows;
}

QString FileActionText(int action)
{
    switch (action) {
    case 100:
        return QStringLiteral("Play/Open URL in selected program");
    case 110:
        return QStringLiteral("Play URL in Corval's Media Window");
    case 150:
        return QStringLiteral("Try to open it in a new tab");
    case 200:
        return QStringLiteral("Download using Download Manager");
    case 210:
        return QStringLiteral("Download then play/open in selected program");
    default:
        return QStringLiteral("(not specified)");
    }
}

bool FileActionShowsProgram(int action)
{
    // These are the two actions whose text in FileActionText speaks of a selected program; a new
    // action of that sort has to be added in both functions.
    return action == 100 || action == 210;
}
