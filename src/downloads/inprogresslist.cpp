/*
 * Keeps the unfinished downloads in a text file, one record line per download, optionally followed
 * by a validator line that belongs to the record directly above it. The functions of the namespace
 * turn records into lines and back and decide which lines survive; the class holds the lines in
 * m_lines and rewrites the whole file from them after a change. Load must run before the first
 * SaveOrUpdate or Remove, because Write replaces the file with m_lines alone. A download is
 * identified by file name, URL and folder together.
 */
#include "inprogresslist.h"

#include "platform/atomicfile.h"

#include <QFile>

namespace InProgress {

namespace {

const QString kMark = QStringLiteral("<<-|f|->>");
const QString kMarkEscaped = QStringLiteral("<<-%7Cf%7C->>");
// The escape's own beginning is escaped too, so a field that already holds "<<-%7C" comes back
// unchanged: it is stored as "<<-%257C", and decoding turns "<<-%25" back into "<<-%".
const QString kEscapeLead = QStringLiteral("<<-%");
const QString kEscapeLeadEscaped = QStringLiteral("<<-%25");
const QString kFieldEnd = QStringLiteral(" <<-|f|->>");

} // namespace

QString EncodeField(const QString &field)
{
    if (!field.contains(QLatin1String("<<-")))
        return field;
    QString out;
    out.reserve(field.size() + 8);
    for (qsizetype i = 0; i < field.size();) {
        if (QStringView(field).mid(i).startsWith(kMark)) {
            out += kMarkEscaped;
            i += kMark.size();
        } else if (QStringView(field).mid(i).startsWith(kEscapeLead)) {
            out += kEscapeLeadEscaped;
            i += kEscapeLead.size();
        } else {
            out += field.at(i++);
        }
    }
    return out;
}

QString DecodeField(const QString &field)
{
    // Both escaped forms begin with this lead, so a field without it has nothing to decode.
    if (!field.contains(kEscapeLead))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size();) {
        if (QStringView(field).mid(i).startsWith(kMarkEscaped)) {
            out += kMark;
            i += kMarkEscaped.size();
        } else if (QStringView(field).mid(i).startsWith(kEscapeLeadEscaped)) {
            out += kEscapeLead;
            i += kEscapeLeadEscaped.size();
        } else {
            out += field.at(i++);
        }
    }
    return out;
}

QString JoinRecord(const TDLInProgressRec &rec)
{
    // The order here is the file format: SplitRecord's target list must name the same fields in
    // the same order. The validator is not among them; it gets its own line.
    const QStringList fields { rec.Status,  rec.FileName, rec.Size, rec.Percent, rec.Elapsed,
                               rec.ToGo,    rec.Speed,    rec.URL,  rec.Folder };
    QStringList encoded;
    for (const QString &f : fields)
        encoded << EncodeField(f);
    return encoded.join(kSeparator);
}

TDLInProgressRec SplitRecord(const QString &line)
{
    // Field 1 ends at the first " <<-|f|->>"; each further field starts after a "<<-|f|->>" and
    // ends at the next " <<-|f|->>"; the ninth is the whole rest.
    QString fields[9];
    const qsizetype firstEnd = line.indexOf(kFieldEnd);
    fields[0] = (firstEnd >= 0 ? line.left(firstEnd) : line).trimmed();
    const qsizetype firstMark = line.indexOf(kMark);
    QString rest = firstMark >= 0 ? line.mid(firstMark + kMark.size()) : QString();
    // Fields 2 to 8 count only when an end mark follows them, so a line cut short yields empty
    // strings for the rest instead of failing. The ninth takes everything left, further marks
    // included.
    for (int i = 1; i < 9; ++i) {
        if (i == 8) {
            fields[i] = rest.trimmed();
            break;
        }
        const qsizetype end = rest.indexOf(kFieldEnd);
        fields[i] = end >= 0 ? rest.left(end).trimmed() : QString();
        const qsizetype mark = rest.indexOf(kMark);
        rest = mark >= 0 ? rest.mid(mark + kMark.size()) : QString();
    }
    TDLInProgressRec rec;
    QString *targets[9] = { &rec.Status,  &rec.FileName, &rec.Size, &rec.Percent, &rec.Elapsed,
                            &rec.ToGo,    &rec.Speed,    &rec.URL,  &rec.Folder };
    // Decoding comes after the cutting; done earlier, a mark restored inside a name or URL would
    // be taken for a field boundary.
    for (int i = 0; i < 9; ++i)
        *targets[i] = DecodeField(fields[i]);
    return rec;
}

// An empty validator still gets a line. That keeps "the answer had none" (set but empty) apart
// from "not known" (no line, so unset), which a resume treats differently.
QString JoinValidator(const QString &validator)
{
    return kValidatorTag + kSeparator + EncodeField(validator);
}

bool IsValidatorLine(const QString &line)
{
    const qsizetype end = line.indexOf(kFieldEnd);
    return end >= 0 && QStringView(line).left(end).trimmed() == kValidatorTag;
}

QString SplitValidator(const QString &line)
{
    const qsizetype mark = line.indexOf(kMark);
    return mark < 0 ? QString() : DecodeField(line.mid(mark + kMark.size()).trimmed());
}

bool LineMatches(const QString &line, const QString &fileName, const QString &url, const QString &folder)
{
    // The fields are compared one by one: a URL or name that happens to equal another field's
    // text, or a folder text found earlier in the line, cannot make a line match a download it
    // does not belong to.
    const TDLInProgressRec rec = SplitRecord(line);
    // The arguments are trimmed because SplitRecord trims the stored fields; an untrimmed name
    // would never find its own line. The comparison is case-sensitive.
    return rec.URL == url.trimmed() && rec.FileName == fileName.trimmed() && rec.Folder == folder.trimmed();
}

bool KeepLineAtLoad(const QString &line)
{
    // Only the status decides whether a download failed: an "error" in a URL or a file name is
    // part of an ordinary download that can still be resumed.
    const TDLInProgressRec rec = SplitRecord(line);
    // A prefix is enough to stay in the file, while RestoredRecords wants the exact word: a status
    // such as "Paused 5" is kept but not returned.
    if (!rec.Status.startsWith(QLatin1String("Downloading")) && !rec.Status.startsWith(QLatin1String("Paused")))
        return false;
    const QString upperName = rec.FileName.toUpper();
    const qsizetype php = upperName.indexOf(QLatin1String(".PHP"));
    // A name like "get.php" is dropped when elapsed time or percent is empty; "get.php.zip"
    // passes, since its ".PHP" is not at the end.
    if (php >= 0 && php + 4 == upperName.size() && (rec.Elapsed.isEmpty() || rec.Percent.isEmpty()))
        return false;
    return rec.Size != QLatin1String("(unknown)") || !rec.Percent.isEmpty() || !rec.Elapsed.isEmpty();
}

QStringList KeptLines(const QByteArray &bytes, bool &pruned)
{
    pruned = false;
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    // A validator line stays only right after the record it belongs to.
    bool afterKeptRecord = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const bool recordBefore = afterKeptRecord;
        // Cleared for each line, so a blank line, a dropped record or a first validator line
        // breaks the link. Otherwise a stray validator would attach itself to the wrong download.
        afterKeptRecord = false;
        if (line.trimmed().isEmpty()) {
            // The empty text after the last line end is no line of the file.
            if (i + 1 < lines.size() || !line.isEmpty())
                pruned = true;
        } else if (IsValidatorLine(line)) {
            if (recordBefore)
                kept << line;
            else
                pruned = true;
        } else if (KeepLineAtLoad(line)) {
            kept << line;
            afterKeptRecord = true;
        } else {
            pruned = true;
        }
    }
    return kept;
}

QList<TDLInProgressRec> RestoredRecords(const QStringList &lines)
{
    QList<TDLInProgressRec> restored;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsValidatorLine(lines.at(i)))
            continue;
        TDLInProgressRec rec = SplitRecord(lines.at(i));
        if (rec.Status != QLatin1String("Downloading") && rec.Status != QLatin1String("Paused"))
            continue;
        if (i + 1 < lines.size() && IsValidatorLine(lines.at(i + 1)))
            rec.Validator = SplitValidator(lines.at(i + 1));
        restored << rec;
    }
    return restored;
}

} // namespace InProgress

TDLInProgressList::TDLInProgressList(const QString &path)
    : m_path(path)
{ }

QList<TDLInProgressRec> TDLInProgressList::Load()
{
    // Only the first call reads the file; later calls return an empty list, which does not mean
    // that nothing is stored.
    if (m_loaded)
        return {};
    m_loaded = true;
    bool exists = false;
    bool ok = false;
    const QByteArray bytes = readWholeFile(m_path, &exists, &ok);
    bool pruned = false;
    // A missing or unreadable file counts as empty bytes. These give no lines and leave pruned
    // false, so Load does not overwrite the file in that case.
    m_lines = InProgress::KeptLines(exists && ok ? bytes : QByteArray(), pruned);
    if (pruned)
        Write();
    return InProgress::RestoredRecords(m_lines);
}

int TDLInProgressList::IndexOf(const QString &fileName, const QString &url, const QString &folder) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (!InProgress::IsValidatorLine(m_lines.at(i)) && InProgress::LineMatches(m_lines.at(i), fileName, url, folder))
            return i;
    return -1;
}

bool TDLInProgressList::HasValidatorLine(int recordIndex) const
{
    return recordIndex + 1 < m_lines.size() && InProgress::IsValidatorLine(m_lines.at(recordIndex + 1));
}

void TDLInProgressList::SaveOrUpdate(const TDLInProgressRec &rec)
{
    const QString line = InProgress::JoinRecord(rec);
    int at = IndexOf(rec.FileName, rec.URL, rec.Folder);
    if (at >= 0) {
        // A known download keeps its place in the list; a new one goes to the end.
        m_lines[at] = line;
    } else {
        m_lines << line;
        at = int(m_lines.size()) - 1;
    }
    // The validator line follows the record as the record has it now.
    if (HasValidatorLine(at)) {
        if (rec.Validator)
            m_lines[at + 1] = InProgress::JoinValidator(*rec.Validator);
        else
            m_lines.removeAt(at + 1);
    } else if (rec.Validator) {
        // For a record just appended, at + 1 equals the list's size, and the insert becomes an
        // append.
        m_lines.insert(at + 1, InProgress::JoinValidator(*rec.Validator));
    }
    Write();
}

void TDLInProgressList::Remove(const QString &fileName, const QString &url, const QString &folder)
{
    const int at = IndexOf(fileName, url, folder);
    if (at < 0)
        return;
    // The validator line goes first, while the record's index still holds. Left behind, it would
    // move up behind the preceding record and could be read as that one's validator.
    if (HasValidatorLine(at))
        m_lines.removeAt(at + 1);
    m_lines.removeAt(at);
    Write();
}

// Forgets the lines as well, so that the next save does not bring the old records back. The loaded
// flag stays as it is.
void TDLInProgressList::DeleteFile()
{
    m_lines.clear();
    if (!m_path.isEmpty() && QFile::exists(m_path))
        QFile::remove(m_path);
}

bool TDLInProgressList::Write() const
{
    if (m_path.isEmpty())
        return false;
    QByteArray bytes;
    // Every line ends in CR LF, the last one too; KeptLines therefore accepts one empty text at
    // the end without calling the file pruned.
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(m_path, bytes);
}
