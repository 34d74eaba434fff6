/*
 * Opens the URL at once, within the call, and posts only the answer, so a completion handler does
 * not run inside the caller's own openURL.
 */
#include "platform/services/NSExtensionContext.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/services/URLOpener.h"

NSExtensionContext::NSExtensionContext(Opener opener)
    : m_opener(std::move(opener))
{
}

void NSExtensionContext::openURL(const std::string& url, std::function<void(bool)> completionHandler)
{
    bool taken = m_opener ? m_opener(url) : URLOpener::shared().openURL(url);
    if (completionHandler)
        NSRunLoop::main().post([completionHandler, taken] { completionHandler(taken); });
}
