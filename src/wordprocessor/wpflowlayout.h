#pragma once

#include "foundation/flowlayout.h"

// The word processor's tool bars: their buttons wrap to a further row where a bar is too narrow.
class TWPFlowLayout : public TFlowLayout
{
public:
    using TFlowLayout::TFlowLayout;
};
