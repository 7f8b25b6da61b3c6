#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The current user's and the machine's registry, kept as one file per hive in the user's
// config folder ("$XDG_CONFIG_HOME/corvalon/"). Keys are paths of names separated by "\"
// (or "/"), matched without regard to case and created on demand by the writers. Values hold
// a string or an integer; Booleans are integers 0 and 1. The value name "" or "(default)" is
// the key's default value. Every change is a read-modify-write of the hive file under a file
// lock, written atomically, so several processes can change different values at once.
// A hive file that cannot be read whole is never written over: a change fails (false), and a
// file that was read but is not a hive (damaged) is renamed aside first, as
// "<file>.damaged-<yyyyMMdd-HHmmss>", with a warning; the next change starts a new file. Readers
// see such a file as empty.
namespace Registry {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };
enum class ValueKind { None, String, Integer };

// "HKEY_CURRENT_USER\Software\X" -> CurrentUser, "Software\X". Only the long root names count.
bool splitRootedPath(const QString &rootedPath, Hive *hive, QString *keyPath);
QString hiveFile(Hive hive);

bool keyExists(Hive hive, const QString &key);
bool createKey(Hive hive, const QString &key);
bool deleteKey(Hive hive, const QString &key); // with every key below it
QStringList keyNames(Hive hive, const QString &key);
QStringList valueNames(Hive hive, const QString &key);

bool writeString(Hive hive, const QString &key, const QString &name, const QString &value);
bool writeInteger(Hive hive, const QString &key, const QString &name, qint64 value);
bool writeBool(Hive hive, const QString &key, const QString &name, bool value);
// Several integer values of one key in one change of the hive file (one lock, one read, at most
// one write).
bool writeIntegers(Hive hive, const QString &key, const QList<QPair<QString, qint64>> &values);

ValueKind valueKind(Hive hive, const QString &key, const QString &name);
bool valueExists(Hive hive, const QString &key, const QString &name);
// A value of the other kind is converted: an integer reads as its decimal text, a text that
// holds a decimal number reads as that integer, and any other text as no value.
std::optional<QString> readString(Hive hive, const QString &key, const QString &name);
std::optional<qint64> readInteger(Hive hive, const QString &key, const QString &name);
std::optional<bool> readBool(Hive hive, const QString &key, const QString &name);
bool deleteValue(Hive hive, const QString &key, const QString &name);

// The bytes a change that alters nothing would write over a hive file holding `fileBytes`, or
// nothing when those bytes are not a hive (an empty file is an empty hive). The file reader and
// writer of this module, for tests that feed them outside input.
std::optional<QByteArray> rewrittenHiveFile(const QByteArray &fileBytes);

} // namespace Registry
