#include "downloadform.h"

#include "foundation/standin.h"

// The window's engine exists from its creation; the window's list, controls and commands come
// with the download window itself.
TDownloadForm::TDownloadForm(TfrmBrowser &browser, TDownloadShared &shared)
    : QWidget(nullptr)
    , Browser(browser)
    , Shared(shared)
    , m_engine(new TIEDownload(shared, this))
{
    CVN_STANDIN("downloads", "TDownloadForm");
}

TDownloadForm::~TDownloadForm() = default;
