#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The media link window: the media addresses found in a page, one row each, handed to the
// download manager on request; a listed XML file can be fetched and mined for more. A window of
// its own with its own task-bar button; closing it hides it.
class TfrmMediaURLs : public QWidget
{
public:
    TfrmMediaURLs();
    ~TfrmMediaURLs() override;

    // Hands an address to the download manager.
    std::function<void(const QString &url)> Download;
    // The address of the page the active tab shows (the referer of mined rows).
    std::function<QString()> ActivePageURL;
    // The folder of the temporary files ("tmpdtprs1.tmp" ... "tmpdtprs5.tmp").
    QString TempDir;

    QLabel *lblNumberOfResults = nullptr;
    QTreeWidget *ListViewMediaItems = nullptr;
    QPushButton *btnDownloadSelected = nullptr;
    QPushButton *btnProcessSelectedXMLFile = nullptr;
    QPushButton *btnCloseResults = nullptr;

    // Columns of a row.
    enum Column { ColName, ColKind, ColDomain, ColURL, ColAsFound, ColReferer };

    void Clear();
    void AddGoodMediaURLToListView(const QString &ext, const QString &url, const QString &asFound,
                                   const QString &referer);
    // Shows the window (count line, buttons, width) or, when it shows already, brings it up.
    void ShowResults();
    void UpdateButtonStates();
    void btnDownloadSelectedClick();
    // Fetches the selected row's XML file (over http or https only, at most kMaxXmlFileBytes) and
    // mines it for more media addresses.
    void btnProcessSelectedXMLFileClick();
    static constexpr qint64 kMaxXmlFileBytes = 16 * 1024 * 1024;
    // TRUE while an XML file is being fetched and mined.
    bool Mining() const { return m_mining; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MineFile(const QString &file);
    QNetworkAccessManager *m_net = nullptr;
    bool m_mining = false;
};
