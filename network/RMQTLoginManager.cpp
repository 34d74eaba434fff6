#include "network/RMQTLoginManager.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTree.h"
#include "network/KAVUserDefoult.h"
#include "network/ServerAddress.h"
#include "network/VersionStrings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"

#include <cmath>

namespace {
// The text of a column of the current record; nothing when the set has no such column or no record.
std::optional<std::string> field(const KAVTCRS& set, std::string_view name)
{
    if (set.fieldsIndexWithName(name) < 0)
        return std::nullopt;
    return set.toStringWithFieldName(name);
}
}

std::optional<std::string> RMQTLoginManager::serverAddressFromServurl(const std::string& servurl)
{
    if (servurl.size() <= 5)
        return std::nullopt;
    std::string address = servurl;
    if (address.find(':') == std::string::npos) {
        auto port = NSUserDefaults::standardUserDefaults().stringForKey("SEVER_PORT");
        address += ":" + (port && port->size() == 4 ? *port : std::string("8002"));
    }
    // The reply may redirect every later request, trade requests included, so only a bare server
    // address is taken: no scheme, path, user part or anything else that would change the URL.
    return plainServerAddress(address);
}

void RMQTLoginManager::initWithLoginRs(std::shared_ptr<KAVTCRS> loginRs)
{
    m_tcrsLoginData = std::move(loginRs);
    if (!m_tcrsLoginData)
        return;
    const KAVTCRS& set = *m_tcrsLoginData;

    if (auto session = field(set, "session"))
        KAVParamter::shareParamter().setString(*session, "loginSession");

    m_strUpdateNotify = field(set, "prd_updateinfo");

    if (auto servurl = field(set, "servurl"))
        if (auto address = serverAddressFromServurl(*servurl))
            KAVNetwork::shareNetwork().setETCAddress(*address); // every later request, trade ones too

    m_bLoadNewMenu = !KAVTree::menuTree();

    m_strNewVersion = field(set, "prd_soft_versn");
    if (m_strNewVersion && compareVersionStrings(m_strNewVersion, KAVUserDefoult::getConstantVersion()) != 5) {
        auto& settings = KAVUserDefoult::standerDefoult();
        int64_t now = static_cast<int64_t>(std::floor(Clock::current().now()));
        if (now - settings.getIntForKey("Version_Second") >= kVersionNoticeInterval) {
            m_bGetNewVersion = true;
            settings.setInt(now, "Version_Second");
            settings.saveToFile();
        }
    }

    m_isLogon = set.toIntWithFieldName("isok") > 0;
}
