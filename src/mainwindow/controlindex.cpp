#include "controlindex.h"

TControlIndex::TControlIndex(const QObject &root)
{
    add(root);
}

void TControlIndex::add(const QObject &parent)
{
    // findChild tests an object's direct children first and then goes into each child's tree.
    const QObjectList &children = parent.children();
    for (QObject *child : children)
        if (!child->objectName().isEmpty())
            m_byName[child->objectName()].append(child);
    for (QObject *child : children)
        add(*child);
}
