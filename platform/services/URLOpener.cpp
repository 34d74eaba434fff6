/*
 * Routes a URL by its scheme: registering, unregistering and lookup all key the handler map by
 * what schemeOf answers, so they agree on spelling. A URL with a scheme is recorded first, then
 * goes to its registered handler later, or to the system handler or the log at once.
 */
#include "platform/services/URLOpener.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/net/NSURL.h"

#include <cctype>
#include <cstdio>

URLOpener& URLOpener::shared()
{
    static URLOpener opener;
    return opener;
}

void URLOpener::resetForTesting()
{
    shared().m_handlers.clear();
    shared().m_opened.clear();
    shared().m_systemHandler = nullptr;
}

std::string URLOpener::schemeOf(const std::string& url)
{
    return NSURL::schemeOf(url);
}

bool URLOpener::canOpenURL(const std::string& url) const { return !schemeOf(url).empty(); }

bool URLOpener::openURL(const std::string& url)
{
    std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    m_opened.push_back(url);
    auto it = m_handlers.find(scheme);
    if (it != m_handlers.end()) {
        // The posted call has its own copy, so unregistering the scheme before the next turn does
        // not cancel it.
        Handler handler = it->second;
        NSRunLoop::main().post([handler, url] { handler(url); });
    } else if (m_systemHandler) {
        m_systemHandler(url);
    } else {
        std::fprintf(stderr, "system: opens %s\n", url.c_str());
    }
    return true;
}

void URLOpener::registerScheme(const std::string& scheme, Handler handler)
{
    // The colon lets a bare name parse as a URL: "Tel" becomes "Tel:" and is stored as "tel".
    std::string key = schemeOf(scheme + ":");
    if (!key.empty())
        m_handlers[key] = std::move(handler);
}

void URLOpener::unregisterScheme(const std::string& scheme) { m_handlers.erase(schemeOf(scheme + ":")); }
