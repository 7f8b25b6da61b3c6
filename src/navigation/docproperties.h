#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;

// What the properties of a page (or of the frame the page menu was raised over) or of a link
// show. Texts that come from the page are shown as text.
struct TDocPropertiesFacts
{
    bool link = false; // a link's properties: its target and its text
    QString address; // the page's address, or the link's target
    QString title; // the page's title, or the link's text
    QString contentType; // the page's type as it gives it ("text/html"); empty when unknown
    qint64 bytes = 0; // the page's size; 0 when unknown
    QDateTime created; // invalid when unknown
    QDateTime modified;
};

namespace DocProperties {
// The dialog's rows, caption and value, in order: for a page its title, type, protocol,
// connection, address, size and dates; for a link its text, type, protocol, connection and
// target.
QList<QPair<QString, QString>> Rows(const TDocPropertiesFacts &facts);
// The type in words and as the page names it ("HTML document (text/html)"); without a type of
// the page's, the kind the address's file name tells; "(unknown)" when neither tells.
QString TypeText(const QString &contentType, const QString &address);
// A date as the rows show it; "(unknown)" for an invalid one.
QString DateText(const QDateTime &when);
} // namespace DocProperties

// The properties dialog (modal): the rows of DocProperties::Rows and " OK ".
class TfrmDocProps : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDocProps(const TDocPropertiesFacts &facts, QWidget *parent = nullptr);
    // The value shown beside `caption` ("Address:"); null when there is no such row.
    QLabel *Field(const QString &caption) const;
    QPushButton *btnOK = nullptr;

private:
    QList<QPair<QString, QLabel *>> m_fields;
};
