#pragma once
// The scanner module (corvalon-scanner.so): the calls into SANE, loaded the first time the user
// looks for a capture source (platform/loadablemodule.h).
#include <QImage>
#include <QList>
#include <QString>

#include <cstddef>

namespace SaneSource {

struct TDevice
{
    QString name; // what sane_open takes
    QString label; // vendor, model and type for the user
};

} // namespace SaneSource

struct ScannerTable
{
    std::size_t size;
    // The sources SANE finds (empty when it finds none or cannot start; `error` then says why).
    QList<SaneSource::TDevice> (*devices)(QString *error);
    // One page from the source `name`; a null picture when nothing came (`error` says why).
    QImage (*acquire)(const QString &name, QString *error);
};
