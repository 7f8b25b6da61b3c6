/*
 * Turns a QObject tree into a name table in one recursive walk, and offers a separate walk that
 * collects the first widget for each name of a set. The table keeps its entries in one vector,
 * chained by index rather than by pointer, so the links stay good when the vector grows. The
 * second walk makes no table and stops as soon as each name has its widget.
 */
#include "controlindex.h"

#include <QWidget>

TControlIndex::TControlIndex(const QObject &root)
{
    m_entries.reserve(1024);
    m_byName.reserve(1024);
    add(root);
}

void TControlIndex::add(const QObject &parent)
{
    // findChild tests an object's direct children first and then goes into each child's tree.
    const QObjectList &children = parent.children();
    for (QObject *child : children) {
        const QString name = child->objectName();
        // An unnamed child gets no entry, but the second loop still goes into its tree.
        if (name.isEmpty())
            continue;
        const auto at = qsizetype(m_entries.size());
        m_entries.push_back({ child, -1 });
        // One look-up of the name: a new name gets its ends made here.
        TNameEnds &ends = m_byName[name];
        if (ends.first < 0)
            ends.first = at;
        else
            m_entries[size_t(ends.last)].next = at;
        ends.last = at;
    }
    // A loop of its own: if A holds a nested B and has a later sibling B, the sibling must be
    // chained first.
    for (QObject *child : children)
        add(*child);
}

namespace {

void collectFirstWidgets(const QObject &parent, const QSet<QString> &names, const QWidget *passBy,
                         QHash<QString, QWidget *> &found)
{
    for (QObject *child : parent.children()) {
        if (found.size() == names.size())
            return;
        if (child->isWidgetType() && names.contains(child->objectName()) && !found.contains(child->objectName())) {
            auto *widget = static_cast<QWidget *>(child);
            // A widget passed by is not recorded, so a later one of the same name can still be
            // found.
            if (!passBy || !passBy->isAncestorOf(widget))
                found.insert(widget->objectName(), widget);
        }
        collectFirstWidgets(*child, names, passBy, found);
    }
}

} // namespace

QHash<QString, QWidget *> FirstWidgetsNamed(const QObject &root, const QSet<QString> &names, const QWidget *passBy)
{
    QHash<QString, QWidget *> found;
    if (!names.isEmpty())
        collectFirstWidgets(root, names, passBy, found);
    return found;
}
