#include "registry.h"

#include "atomicfile.h"
#include "shellfolders.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace Registry {
namespace {

struct Value
{
    QString name;
    ValueKind kind = ValueKind::None;
    QString text;
    qint64 number = 0;
};

struct Node
{
    QString name;
    std::vector<Value> values;
    std::vector<Node> children;

    Node *child(const QString &n) { return const_cast<Node *>(std::as_const(*this).child(n)); }
    const Node *child(const QString &n) const
    {
        for (const Node &c : children)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
    Value *value(const QString &n) { return const_cast<Value *>(std::as_const(*this).value(n)); }
    const Value *value(const QString &n) const
    {
        for (const Value &v : values)
            if (v.name.compare(n, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
};

// The names of a key path, split at "\" and "/"; empty names are dropped.
QStringList splitKey(const QString &key)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        if (i < key.size() && key.at(i) != QLatin1Char('\\') && key.at(i) != QLatin1Char('/'))
            continue;
        if (i > start)
            parts << key.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

QString normalName(const QString &name)
{
    return name.compare(QLatin1String("(default)"), Qt::CaseInsensitive) == 0 ? QString() : name;
}

QJsonObject toJson(const Node &node)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), node.name);
    QJsonArray values;
    for (const Value &v : node.values) {
        QJsonObject jv;
        jv.insert(QStringLiteral("name"), v.name);
        if (v.kind == ValueKind::String) {
            jv.insert(QStringLiteral("type"), QStringLiteral("string"));
            jv.insert(QStringLiteral("data"), v.text);
        } else {
            jv.insert(QStringLiteral("type"), QStringLiteral("integer"));
            jv.insert(QStringLiteral("data"), QString::number(v.number));
        }
        values.append(jv);
    }
    o.insert(QStringLiteral("values"), values);
    QJsonArray children;
    for (const Node &c : node.children)
        children.append(toJson(c));
    o.insert(QStringLiteral("keys"), children);
    return o;
}

// Reads a key and everything below it. FALSE when anything in it is not as the writer writes
// it: such a file is damaged, and reading what can be read of it would lose the rest at the
// next write.
bool fromJson(const QJsonObject &o, Node *node)
{
    const QJsonValue name = o.value(QStringLiteral("name"));
    const QJsonValue values = o.value(QStringLiteral("values"));
    const QJsonValue keys = o.value(QStringLiteral("keys"));
    if (!(name.isString() || name.isUndefined()) || !(values.isArray() || values.isUndefined()) ||
        !(keys.isArray() || keys.isUndefined()))
        return false;
    node->name = name.toString();
    for (const QJsonValue &jv : values.toArray()) {
        if (!jv.isObject())
            return false;
        const QJsonObject vo = jv.toObject();
        const QJsonValue vname = vo.value(QStringLiteral("name"));
        const QJsonValue type = vo.value(QStringLiteral("type"));
        const QJsonValue data = vo.value(QStringLiteral("data"));
        if (!vname.isString() || !data.isString())
            return false;
        Value v;
        v.name = vname.toString();
        if (type.toString() == QLatin1String("string")) {
            v.kind = ValueKind::String;
            v.text = data.toString();
        } else if (type.toString() == QLatin1String("integer")) {
            bool ok = false;
            v.kind = ValueKind::Integer;
            v.number = data.toString().toLongLong(&ok);
            if (!ok)
                return false;
        } else {
            return false;
        }
        node->values.push_back(v);
    }
    for (const QJsonValue &jc : keys.toArray()) {
        Node child;
        if (!jc.isObject() || !fromJson(jc.toObject(), &child))
            return false;
        node->children.push_back(std::move(child));
    }
    return true;
}

// The hive held by a file's bytes; an empty file is an empty hive. Nothing when the bytes are
// not a whole hive as the writer writes it.
std::optional<Node> parseHive(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return Node {};
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    Node root;
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !fromJson(doc.object(), &root))
        return std::nullopt;
    return root;
}

QByteArray hiveText(const Node &root)
{
    return QJsonDocument(toJson(root)).toJson(QJsonDocument::Indented);
}

struct Loaded
{
    Node root;
    bool readable = true; // FALSE: the file is there but could not be read whole
    bool damaged = false; // read whole, but not a hive
};

Loaded load(Hive hive)
{
    bool ok = true;
    const QByteArray bytes = readWholeFile(hiveFile(hive), nullptr, &ok);
    if (!ok)
        return { {}, false, false };
    std::optional<Node> root = parseHive(bytes);
    if (!root)
        return { {}, true, true };
    return { std::move(*root), true, false };
}

// A damaged hive file is renamed aside ("<name>.damaged-<date>-<time>") where a person can
// recover its values; the next change then starts a new file instead of overwriting it.
void setAside(Hive hive)
{
    const QString file = hiveFile(hive);
    const QString stem =
        file + QLatin1String(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(file, aside))
        qWarning("Registry: %s is damaged and was not changed; it was renamed %s", qPrintable(file), qPrintable(aside));
    else
        qWarning("Registry: %s is damaged and was not changed; it could not be renamed aside", qPrintable(file));
}

bool save(Hive hive, const Node &root)
{
    return writeFileAtomically(hiveFile(hive), hiveText(root));
}

// Finds a key without making any.
const Node *find(const Node &root, const QString &key)
{
    const Node *node = &root;
    for (const QString &part : splitKey(key)) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// Walks to a key; with `create` the missing keys on the way are made.
Node *walk(Node &root, const QString &key, bool create)
{
    if (!create)
        return const_cast<Node *>(find(root, key));
    Node *node = &root;
    for (const QString &part : splitKey(key)) {
        Node *next = node->child(part);
        if (!next) {
            node->children.push_back(Node { part, {}, {} });
            next = &node->children.back();
        }
        node = next;
    }
    return node;
}

// What tells one version of a hive file from another: every writer replaces the file (a new
// inode), and an edit in place changes its times or size.
struct FileVersion
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const FileVersion &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
            modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
            changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileVersion> versionOf(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT ? std::optional<FileVersion>(FileVersion {}) : std::nullopt;
    return FileVersion { true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
}

// The last hive each file held as read: reads of an unchanged file (a start reads the user's
// hive a few times over) take it instead of parsing the file again. Changes always work on the
// file itself.
struct HiveCache
{
    std::mutex mutex;
    struct Entry
    {
        QString file;
        FileVersion version;
        std::shared_ptr<const Node> root;
    };
    std::vector<Entry> entries;

    std::shared_ptr<const Node> get(const QString &file, const FileVersion &version)
    {
        const std::lock_guard lock(mutex);
        for (const Entry &e : entries)
            if (e.file == file)
                return e.version == version ? e.root : nullptr;
        return nullptr;
    }
    void put(const QString &file, const FileVersion &version, std::shared_ptr<const Node> root)
    {
        const std::lock_guard lock(mutex);
        for (Entry &e : entries) {
            if (e.file == file) {
                e = Entry { file, version, std::move(root) };
                return;
            }
        }
        entries.push_back(Entry { file, version, std::move(root) });
    }
};

HiveCache &hiveCache()
{
    static HiveCache cache;
    return cache;
}

// Runs a change under the hive's exclusive lock on a fresh copy of the file and saves it when
// the change says so. Returns the change's own answer, or false when the save fails. A file
// that cannot be read whole is never written over: the change fails, and a damaged one is set
// aside.
bool change(Hive hive, const std::function<bool(Node &root, bool &dirty)> &fn)
{
    FileLock lock(hiveFile(hive), FileLock::Exclusive);
    if (!lock.isLocked())
        return false;
    Loaded loaded = load(hive);
    if (!loaded.readable) {
        qWarning("Registry: %s cannot be read and was not changed", qPrintable(hiveFile(hive)));
        return false;
    }
    if (loaded.damaged) {
        setAside(hive);
        return false;
    }
    bool dirty = false;
    const bool result = fn(loaded.root, dirty);
    if (dirty) {
        if (!save(hive, loaded.root))
            return false;
        if (const std::optional<FileVersion> version = versionOf(hiveFile(hive)))
            hiveCache().put(hiveFile(hive), *version, std::make_shared<const Node>(std::move(loaded.root)));
    }
    return result;
}

// Readers see a file that cannot be read as an empty hive.
template<typename T>
T inspect(Hive hive, const std::function<T(const Node &root)> &fn)
{
    const QString file = hiveFile(hive);
    FileLock lock(file, FileLock::Shared);
    const std::optional<FileVersion> version = versionOf(file);
    if (version) {
        if (const std::shared_ptr<const Node> root = hiveCache().get(file, *version))
            return fn(*root);
    }
    Loaded loaded = load(hive);
    if (!version || !loaded.readable)
        return fn(loaded.root);
    auto root = std::make_shared<const Node>(std::move(loaded.root));
    hiveCache().put(file, *version, root);
    return fn(*root);
}

std::optional<Value> findValue(Hive hive, const QString &key, const QString &name)
{
    return inspect<std::optional<Value>>(hive, [&](const Node &root) -> std::optional<Value> {
        const Node *node = find(root, key);
        if (!node)
            return std::nullopt;
        const Value *v = node->value(normalName(name));
        return v ? std::optional<Value>(*v) : std::nullopt;
    });
}

// The key holds `value` (by the value's name) as it stands.
bool holds(const Node &node, const Value &value)
{
    const Value *v = node.value(normalName(value.name));
    return v && v->kind == value.kind && v->text == value.text && v->number == value.number;
}

// Sets one value of a key (by the value's name); false when it held that value already.
bool setValue(Node &node, const Value &value)
{
    if (holds(node, value))
        return false;
    Value *v = node.value(normalName(value.name));
    if (!v) {
        node.values.push_back(Value { normalName(value.name), ValueKind::None, {}, 0 });
        v = &node.values.back();
    }
    v->kind = value.kind;
    v->text = value.text;
    v->number = value.number;
    return true;
}

bool writeValues(Hive hive, const QString &key, const std::vector<Value> &values)
{
    if (splitKey(key).isEmpty())
        return false;
    // Values the hive holds already are looked up first, in the parse kept for the file as it is:
    // the change below reads the whole file anew under the exclusive lock.
    const bool held = inspect<bool>(hive, [&](const Node &root) {
        const Node *node = find(root, key);
        return node &&
            std::all_of(values.begin(), values.end(), [&](const Value &value) { return holds(*node, value); });
    });
    if (held)
        return true;
    return change(hive, [&](Node &root, bool &dirty) {
        Node *node = walk(root, key, true);
        // Values written again unchanged leave the file as it is (no rewrite, no flush).
        for (const Value &value : values)
            dirty = setValue(*node, value) || dirty;
        return true;
    });
}

} // namespace

std::optional<QByteArray> rewrittenHiveFile(const QByteArray &fileBytes)
{
    const std::optional<Node> root = parseHive(fileBytes);
    return root ? std::optional<QByteArray>(hiveText(*root)) : std::nullopt;
}

bool splitRootedPath(const QString &rootedPath, Hive *hive, QString *keyPath)
{
    static const struct
    {
        const char *name;
        Hive hive;
    } roots[] = { { "HKEY_CURRENT_USER", Hive::CurrentUser },
                  { "HKEY_LOCAL_MACHINE", Hive::LocalMachine },
                  { "HKEY_CLASSES_ROOT", Hive::ClassesRoot } };
    const int sep = rootedPath.indexOf(QLatin1Char('\\'));
    const QString root = sep < 0 ? rootedPath : rootedPath.left(sep);
    for (const auto &r : roots) {
        if (root.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) {
            if (hive)
                *hive = r.hive;
            if (keyPath)
                *keyPath = sep < 0 ? QString() : rootedPath.mid(sep + 1);
            return true;
        }
    }
    return false;
}

QString hiveFile(Hive hive)
{
    const char *name = hive == Hive::CurrentUser ? "hkcu.json" : hive == Hive::LocalMachine ? "hklm.json" : "hkcr.json";
    return ShellFolders::config() + QLatin1String("corvalon/registry/") + QLatin1String(name);
}

bool keyExists(Hive hive, const QString &key)
{
    return inspect<bool>(hive, [&](const Node &root) { return find(root, key) != nullptr; });
}

bool createKey(Hive hive, const QString &key)
{
    if (splitKey(key).isEmpty())
        return false;
    return change(hive, [&](Node &root, bool &dirty) {
        if (!walk(root, key, false)) {
            walk(root, key, true);
            dirty = true;
        }
        return true;
    });
}

bool deleteKey(Hive hive, const QString &key)
{
    const QStringList parts = splitKey(key);
    if (parts.isEmpty())
        return false;
    return change(hive, [&](Node &root, bool &dirty) {
        Node *parent = walk(root, parts.mid(0, parts.size() - 1).join(QLatin1Char('\\')), false);
        if (!parent)
            return false;
        auto &c = parent->children;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it->name.compare(parts.last(), Qt::CaseInsensitive) == 0) {
                c.erase(it);
                dirty = true;
                return true;
            }
        }
        return false;
    });
}

QStringList keyNames(Hive hive, const QString &key)
{
    return inspect<QStringList>(hive, [&](const Node &root) {
        QStringList names;
        if (const Node *node = find(root, key))
            for (const Node &c : node->children)
                names << c.name;
        return names;
    });
}

QStringList valueNames(Hive hive, const QString &key)
{
    return inspect<QStringList>(hive, [&](const Node &root) {
        QStringList names;
        if (const Node *node = find(root, key))
            for (const Value &v : node->values)
                names << v.name;
        return names;
    });
}

bool writeString(Hive hive, const QString &key, const QString &name, const QString &value)
{
    return writeValues(hive, key, { Value { name, ValueKind::String, value, 0 } });
}

bool writeInteger(Hive hive, const QString &key, const QString &name, qint64 value)
{
    return writeValues(hive, key, { Value { name, ValueKind::Integer, {}, value } });
}

bool writeIntegers(Hive hive, const QString &key, const QList<QPair<QString, qint64>> &values)
{
    std::vector<Value> all;
    all.reserve(values.size());
    for (const auto &[name, number] : values)
        all.push_back(Value { name, ValueKind::Integer, {}, number });
    return writeValues(hive, key, all);
}

bool writeBool(Hive hive, const QString &key, const QString &name, bool value)
{
    return writeInteger(hive, key, name, value ? 1 : 0);
}

ValueKind valueKind(Hive hive, const QString &key, const QString &name)
{
    const auto v = findValue(hive, key, name);
    return v ? v->kind : ValueKind::None;
}

bool valueExists(Hive hive, const QString &key, const QString &name)
{
    return findValue(hive, key, name).has_value();
}

std::optional<QString> readString(Hive hive, const QString &key, const QString &name)
{
    const auto v = findValue(hive, key, name);
    if (!v)
        return std::nullopt;
    return v->kind == ValueKind::String ? v->text : QString::number(v->number);
}

std::optional<qint64> readInteger(Hive hive, const QString &key, const QString &name)
{
    const auto v = findValue(hive, key, name);
    if (!v)
        return std::nullopt;
    if (v->kind == ValueKind::Integer)
        return v->number;
    bool ok = false;
    const qint64 n = v->text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<bool> readBool(Hive hive, const QString &key, const QString &name)
{
    const auto n = readInteger(hive, key, name);
    return n ? std::optional<bool>(*n != 0) : std::nullopt;
}

bool deleteValue(Hive hive, const QString &key, const QString &name)
{
    return change(hive, [&](Node &root, bool &dirty) {
        Node *node = walk(root, key, false);
        if (!node)
            return false;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (it->name.compare(normalName(name), Qt::CaseInsensitive) == 0) {
                node->values.erase(it);
                dirty = true;
                return true;
            }
        }
        return false;
    });
}

} // namespace Registry
