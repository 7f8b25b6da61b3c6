#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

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
        for (QObject *object : m_byName.value(name))
            if (T *match = qobject_cast<T *>(object))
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
    // Each name's objects in the order findChild tests them.
    QHash<QString, QList<QObject *>> m_byName;
};

// The first widget of each of `names` in the order QObject::findChildren<QWidget *> lists the
// root's tree (each child, then the child's own tree), passing by `passBy` and every widget of its
// tree (the hidden picture templates share names with the controls they dress). One walk answers
// all the names; a name with no such widget is left out.
QHash<QString, QWidget *> FirstWidgetsNamed(const QObject &root, const QSet<QString> &names, const QWidget *passBy);
