#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

// The objects of a window's tree by name, for a long list of names looked up in one go: each
// QObject::findChild walks the whole tree of the window's 700-odd controls, this walks it once.
// A lookup gives what findChild of the root would give: the first object of that name and type
// among the root's direct children, else the first in each child's tree in turn. The index holds
// the tree as it was when made: it serves one batch of lookups in which no control is made or
// deleted, and goes with it.
class TControlIndex
{
public:
    explicit TControlIndex(const QObject &root);

    template<class T>
    T *find(const QString &name) const
    {
        const auto it = m_byName.constFind(name);
        for (qsizetype i = it == m_byName.cend() ? -1 : it->first; i >= 0; i = m_entries[size_t(i)].next)
            if (T *match = qobject_cast<T *>(m_entries[size_t(i)].object))
                return match;
        return nullptr;
    }
    template<class T>
    T *find(const char *name) const
    {
        return find<T>(QString::fromLatin1(name));
    }

private:
    void add(const QObject &parent);
    // Every named object once, each linked to the next object of its name in the order findChild
    // tests them; the names lead to their first and last entries. Most names are unique, so a
    // list per name would cost an allocation for nearly every control.
    struct TEntry
    {
        QObject *object;
        qsizetype next;
    };
    struct TNameEnds
    {
        qsizetype first = -1;
        qsizetype last = -1;
    };
    std::vector<TEntry> m_entries;
    QHash<QString, TNameEnds> m_byName;
};

// The first widget of each of `names` in the order QObject::findChildren<QWidget *> lists the
// root's tree (each child, then the child's own tree), passing by `passBy` and every widget of its
// tree (the hidden picture templates share names with the controls they dress). One walk answers
// all the names; a name with no such widget is left out.
QHash<QString, QWidget *> FirstWidgetsNamed(const QObject &root, const QSet<QString> &names, const QWidget *passBy);
