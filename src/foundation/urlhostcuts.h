#pragma once

#include <QString>

// A host cut shared by the address helpers and the site rules (urlhelpers.cpp, sitedomains.cpp).

// The last two labels of a host (a dotted numeric address stays whole); empty without a dot.
QString LastTwoLabelsOfHost(QString host);
