#pragma once

#include <QString>
#include <QStringList>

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
    bool operator==(const TDLInProgressRec &) const = default;
};

namespace InProgress {

inline const QString kSeparator = QStringLiteral(" <<-|f|->> ");
inline const QString kFileName = QStringLiteral("fdip.dat");

// One field as written, and back.
QString EncodeField(const QString &field);
QString DecodeField(const QString &field);

// The record's line, and the record of a line by the field rule (fields trimmed; missing fields
// empty).
QString JoinRecord(const TDLInProgressRec &rec);
TDLInProgressRec SplitRecord(const QString &line);

// The line belongs to the download (file name, URL and folder equal, as texts).
bool LineMatches(const QString &line, const QString &fileName, const QString &url, const QString &folder);

// The load's rule: a line is kept when its status begins with "Downloading" or "Paused", it has
// a size, a percentage or an elapsed time, and it is not a ".php" page name without percentage
// or elapsed time.
bool KeepLineAtLoad(const QString &line);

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
    bool Write() const;

    QString m_path;
    QStringList m_lines;
    bool m_loaded = false;
};
