#pragma once

// An HTTPS server on 127.0.0.1 with the certificate made for the tests (self-signed, trusted by
// nobody): it answers every request with the same bytes. The test target defines
// CORVALON_TEST_CERT_DIR as the folder of loopback-cert.pem and loopback-key.pem.

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

class LoopbackTlsServer : public QTcpServer
{
public:
    // `response`: the whole answer, status line and headers included.
    explicit LoopbackTlsServer(QByteArray response)
        : m_response(std::move(response))
    {
    }

    bool start()
    {
        QFile cert(QStringLiteral(CORVALON_TEST_CERT_DIR "/loopback-cert.pem"));
        QFile key(QStringLiteral(CORVALON_TEST_CERT_DIR "/loopback-key.pem"));
        if (!QSslSocket::supportsSsl() || !cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return false;
        m_cert = QSslCertificate(cert.readAll());
        m_key = QSslKey(key.readAll(), QSsl::Rsa);
        return !m_cert.isNull() && !m_key.isNull() && listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString &path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_cert);
        socket->setPrivateKey(m_key);
        const QByteArray response = m_response;
        connect(socket, &QSslSocket::readyRead, socket, [socket, response] {
            const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (!request.contains("\r\n\r\n"))
                return;
            socket->write(response);
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QByteArray m_response;
    QSslCertificate m_cert;
    QSslKey m_key;
};
