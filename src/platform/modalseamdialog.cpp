// The seam's step for the programs' own dialog forms, apart from the rest of the seam so that a
// program without widgets can use the seam without linking Qt Widgets.
#include "modalseam.h"

#include <QDialog>

ModalAnswer ModalSeam::runDialog(QDialog &dialog, const ModalRequest &request, int cancelledResult,
                                 const std::function<void(ModalAnswer &)> &collect)
{
    ModalAnswer cancelled;
    cancelled.result = cancelledResult;
    return run(
        request,
        [&] {
            ModalAnswer a;
            a.result = dialog.exec();
            if (collect)
                collect(a);
            return a;
        },
        cancelled);
}
