// The index answers every name as findChild of the root answers it: the window's controls share
// names at several depths (a template button and the button it dresses) and between kinds.
#include "mainwindow/controlindex.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

template<class T>
T *named(QObject *parent, const char *name)
{
    T *object;
    if constexpr (std::is_base_of_v<QWidget, T>)
        object = new T(qobject_cast<QWidget *>(parent));
    else
        object = new T(parent);
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

TEST(ControlIndex, FindsWhatFindChildFinds)
{
    // root
    //   panelA: [btnGo (label), deep: [btnGo (button)]], btnOk
    //   panelB: [btnGo (button), menuGo (action)], btnOk (label)
    //   btnTop (button)
    QWidget root;
    auto *panelA = named<QWidget>(&root, "panelA");
    auto *panelB = named<QWidget>(&root, "panelB");
    auto *top = named<QPushButton>(&root, "btnTop");
    auto *labelGoA = named<QLabel>(panelA, "btnGo");
    auto *deep = named<QWidget>(panelA, "deep");
    auto *buttonGoDeep = named<QPushButton>(deep, "btnGo");
    auto *okA = named<QPushButton>(panelA, "btnOk");
    auto *buttonGoB = named<QPushButton>(panelB, "btnGo");
    named<QAction>(panelB, "menuGo");
    auto *okB = named<QLabel>(panelB, "btnOk");
    named<QWidget>(&root, ""); // unnamed objects are never found by a name

    const TControlIndex index(root);
    const char *names[] = { "panelA", "panelB", "btnTop", "btnGo", "deep", "btnOk", "menuGo", "none", "" };
    for (const char *name : names) {
        const QString n = QLatin1String(name);
        if (!n.isEmpty()) {
            EXPECT_EQ(index.find<QWidget>(name), root.findChild<QWidget *>(n)) << name;
            EXPECT_EQ(index.find<QPushButton>(name), root.findChild<QPushButton *>(n)) << name;
            EXPECT_EQ(index.find<QLabel>(name), root.findChild<QLabel *>(n)) << name;
            EXPECT_EQ(index.find<QAction>(name), root.findChild<QAction *>(n)) << name;
        } else {
            EXPECT_EQ(index.find<QWidget>(name), nullptr) << "an empty name names nothing";
        }
    }
    // The answers that tell the order apart: the first of panelA's tree before panelB's, by kind.
    EXPECT_EQ(index.find<QWidget>("btnGo"), labelGoA);
    EXPECT_EQ(index.find<QPushButton>("btnGo"), buttonGoDeep);
    EXPECT_EQ(index.find<QPushButton>("btnOk"), okA);
    EXPECT_EQ(index.find<QLabel>("btnOk"), okB);
    EXPECT_EQ(index.find<QPushButton>("btnTop"), top);
    EXPECT_EQ(TControlIndex(*panelB).find<QPushButton>("btnGo"), buttonGoB) << "an index of a panel holds its tree";
}

// The layout's controls: for each name, the first widget findChildren lists that is not a hidden
// picture template, found for all names in one walk.
TEST(ControlIndex, FirstWidgetsNamedMatchesFindChildrenPassingByTheTemplates)
{
    // root
    //   pnlImageTemplates: [btnGo (button), btnBack (button), lblOnlyTemplate (label)]
    //   panelA: [deep: [btnGo (label)], btnStop (button)]
    //   btnGo (button), btnBack (button), actGo (action)
    QWidget root;
    auto *templates = named<QWidget>(&root, "pnlImageTemplates");
    auto *templateGo = named<QPushButton>(templates, "btnGo");
    named<QPushButton>(templates, "btnBack");
    named<QLabel>(templates, "lblOnlyTemplate");
    auto *panelA = named<QWidget>(&root, "panelA");
    auto *deep = named<QWidget>(panelA, "deep");
    auto *labelGoDeep = named<QLabel>(deep, "btnGo");
    auto *stop = named<QPushButton>(panelA, "btnStop");
    named<QPushButton>(&root, "btnGo");
    auto *backTop = named<QPushButton>(&root, "btnBack");
    named<QAction>(&root, "actGo"); // not a widget

    const QSet<QString> names { "btnGo", "btnBack", "btnStop", "lblOnlyTemplate", "actGo", "none", "panelA",
                                "pnlImageTemplates" };
    const QHash<QString, QWidget *> found = FirstWidgetsNamed(root, names, templates);
    for (const QString &name : names) {
        // The rule as the layout applied it name by name.
        QWidget *expected = nullptr;
        for (QWidget *w : root.findChildren<QWidget *>(name))
            if (!templates->isAncestorOf(w)) {
                expected = w;
                break;
            }
        EXPECT_EQ(found.value(name), expected) << qPrintable(name);
    }
    // The answers that tell the order and the passing-by apart.
    EXPECT_EQ(found.value("btnGo"), labelGoDeep) << "panelA's tree comes before the root's later child";
    EXPECT_EQ(found.value("btnBack"), backTop);
    EXPECT_EQ(found.value("btnStop"), stop);
    EXPECT_FALSE(found.contains("lblOnlyTemplate"));
    EXPECT_FALSE(found.contains("pnlImageTemplates"));
    EXPECT_FALSE(found.contains("actGo"));
    EXPECT_FALSE(found.contains("none"));
    EXPECT_EQ(FirstWidgetsNamed(root, { "btnGo" }, nullptr).value("btnGo"), templateGo)
        << "with nothing to pass by, the template comes first";
}
