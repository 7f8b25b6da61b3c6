/*
 * Answers a URL action through the first bound handler, newest event first, or from the UrlPolicy
 * options when none is bound; a handler's result is final, even a failure.
 */
#include "websecurity.h"

#include <QtEndian>

HRESULT TSecurityManager::QueryUrlAction(const QString &url, quint32 action, quint32 &policy)
{
    quint32 outFlags = 0;
    quint32 *outFlagsArg = &outFlags;
    const TProcessUrlActionEvent *handler = nullptr;
    if (OnProcessUrlActionEx2)
        handler = &OnProcessUrlActionEx2;
    else if (OnProcessUrlActionEx)
        handler = &OnProcessUrlActionEx;
    else if (OnProcessUrlAction) {
        handler = &OnProcessUrlAction;
        outFlagsArg = nullptr; // the plain event has no out flags
    }
    if (handler) {
        quint8 buffer[4] = { 0, 0, 0, 0 };
        const HRESULT hr = (*handler)(this, url, action, buffer, sizeof buffer, nullptr, 0, 0, 0, outFlagsArg);
        // Any other result leaves the caller's policy untouched. Bytes 03 00 00 00 give 3,
        // URLPOLICY_DISALLOW, whatever the machine's byte order.
        if (hr == WebResult::Ok)
            policy = qFromLittleEndian<quint32>(buffer);
        return hr;
    }
    switch (action) {
    case URLACTION_SCRIPT_RUN:
        policy = UrlPolicy.Scripts;
        return WebResult::Ok;
    case URLACTION_ACTIVEX_RUN:
        policy = UrlPolicy.ActiveX;
        return WebResult::Ok;
    case URLACTION_JAVA_PERMISSIONS:
        policy = UrlPolicy.JavaPermissions;
        return WebResult::Ok;
    default:
        // Here policy is not set, so callers must check the result before reading it.
        return WebResult::DefaultAction;
    }
}
