#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The unfinished downloads of the download manager window, kept in "fdip.dat" in the user's
// data folder: one line per download of nine fields joined by " <<-|f|->> " (status, file name,
// size, percentage, elapsed, to go, speed, URL, folder). The window changes the lines in memory
// and rewrites the whole file, atomically, after every change; the file is read once, when the
// window first shows.
//
// A field that itself holds the separator's nine characters "<<-|f|->>" (a URL can) is written
// with them as "<<-%7Cf%7C->>", and a field's own "<<-%" as "<<-%25", so no field can split a
// record; lines written without those marks read back as they stand. The file is UTF-8, read
// with either line end.
//
// A download whose server named a validator for its file (the If-Range value of a resume, see
// TBSCB::Validator) has it on a line of its own right after its record: "If-Range" and the value
// joined by the same separator (the value empty when the server named none). The nine fields of
// the record stay as they were; a copy of the program that does not know that line drops it at
// load like any other line that is no unfinished download, and reads the records as before.

struct TDLInProgressRec
{
    QString Status;
    QString FileName;
    QString Size;
    QString Percent;
    QString Elapsed;
    QString ToGo;
    QString Speed;
    QString URL;
    QString Folder;
    // The download's validator (TBSCB::Validator); unset when its line has none.
    std::optional<QString> Validator;
    bool operator==(const TDLInProgressRec &) const = default;
};

namespace InProgress {

inline const QString kSeparator = QStringLiteral(" <<-|f|->> ");
inline const QString kFileName = QStringLiteral("fdip.dat");
inline const QString kValidatorTag = QStringLiteral("If-Range");

// One field as written, and back.
QString EncodeField(const QString &field);
QString DecodeField(const QString &field);

// The record's line, and the record of a line by the field rule (fields trimmed; missing fields
// empty).
QString JoinRecord(const TDLInProgressRec &rec);
TDLInProgressRec SplitRecord(const QString &line);

// The validator line that follows a record, and back; a validator line is one whose first field
// is "If-Range".
QString JoinValidator(const QString &validator);
bool IsValidatorLine(const QString &line);
QString SplitValidator(const QString &line);

// The line belongs to the download (file name, URL and folder equal, as texts).
bool LineMatches(const QString &line, const QString &fileName, const QString &url, const QString &folder);

// The load's rule: a line is kept when its status begins with "Downloading" or "Paused", it has
// a size, a percentage or an elapsed time, and it is not a ".php" page name without percentage
// or elapsed time.
bool KeepLineAtLoad(const QString &line);

// The load's reading of the file's bytes: the lines that stay (the records the load's rule keeps,
// each with the validator line right after it, if any), `pruned` telling whether any went; and
// the records to restore from such lines, with their validators: those whose status is exactly
// "Downloading" or "Paused".
QStringList KeptLines(const QByteArray &bytes, bool &pruned);
QList<TDLInProgressRec> RestoredRecords(const QStringList &lines);

} // namespace InProgress

class TDLInProgressList
{
public:
    // `path`: the full path of fdip.dat.
    explicit TDLInProgressList(const QString &path = {});

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    const QStringList &Lines() const { return m_lines; }
    bool Loaded() const { return m_loaded; }

    // Reads the file once (a missing file is an empty list), drops the lines the load's rule
    // refuses (and rewrites the file when any went) and answers the records to restore: the
    // lines whose status is exactly "Downloading" or "Paused".
    QList<TDLInProgressRec> Load();

    // Replaces the download's line, keeping its place, or appends it; writes the file.
    void SaveOrUpdate(const TDLInProgressRec &rec);
    // Deletes the download's line and writes the file; nothing when there is none.
    void Remove(const QString &fileName, const QString &url, const QString &folder);
    // Deletes fdip.dat when it exists and forgets its lines, so no later write brings them back.
    void DeleteFile();

private:
    int IndexOf(const QString &fileName, const QString &url, const QString &folder) const;
    bool HasValidatorLine(int recordIndex) const;
    bool Write() const;

    QString m_path;
    QStringList m_lines;
    bool m_loaded = false;
};
