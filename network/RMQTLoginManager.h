#pragma once
// Reads the record set answered to the session login: keeps the session text in the session store, sends
// the broker's server address to the request channel, and tells the splash screen whether to load the
// menu, whether to announce a new version, and whether the login was accepted. Main thread only.
#include "network/KAVTCRS.h"

#include <memory>
#include <optional>
#include <string>

class RMQTLoginManager {
public:
    // Seconds between two announcements of the same newer version.
    static constexpr int64_t kVersionNoticeInterval = 259200;

    RMQTLoginManager() = default;
    explicit RMQTLoginManager(std::shared_ptr<KAVTCRS> loginRs) { initWithLoginRs(std::move(loginRs)); }
    // Reads the reply's current record (see the header comment).
    void initWithLoginRs(std::shared_ptr<KAVTCRS> loginRs);

    const std::shared_ptr<KAVTCRS>& tcrsLoginData() const { return m_tcrsLoginData; }
    void setTcrsLoginData(std::shared_ptr<KAVTCRS> set) { m_tcrsLoginData = std::move(set); }
    const std::optional<std::string>& strUpdateNotify() const { return m_strUpdateNotify; }
    void setStrUpdateNotify(std::optional<std::string> text) { m_strUpdateNotify = std::move(text); }
    const std::optional<std::string>& strNewVersion() const { return m_strNewVersion; }
    void setStrNewVersion(std::optional<std::string> text) { m_strNewVersion = std::move(text); }
    bool bLoadNewMenu() const { return m_bLoadNewMenu; }
    void setBLoadNewMenu(bool value) { m_bLoadNewMenu = value; }
    bool bGetNewVersion() const { return m_bGetNewVersion; }
    void setBGetNewVersion(bool value) { m_bGetNewVersion = value; }
    bool isLogon() const { return m_isLogon; }
    void setIsLogon(bool value) { m_isLogon = value; }

    // The address a "servurl" text stands for: ":" and the preference "SEVER_PORT" (when it has exactly
    // 4 characters, else "8002") appended when it names no port; nothing unless it is then a plain
    // host:port, or when it is 5 characters or fewer.
    static std::optional<std::string> serverAddressFromServurl(const std::string& servurl);

private:
    std::shared_ptr<KAVTCRS> m_tcrsLoginData;
    std::optional<std::string> m_strUpdateNotify;
    std::optional<std::string> m_strNewVersion;
    bool m_bLoadNewMenu { false };
    bool m_bGetNewVersion { false };
    bool m_isLogon { false };
};
