#include "sim/SimOnlineService.h"

#include "network/SharedFunctions.h"
#include "platform/net/FormEncoding.h"

#include <algorithm>
#include <cctype>
#include <httplib.h>
#include <optional>

namespace {

std::string leaveWordXml(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n" + inner + "</response>\n";
}

std::string leaveWordElement(const char* name, const std::string& value)
{
    std::string escaped;
    for (char c : value) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '&')
            escaped += "&amp;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return std::string("  <") + name + ">" + escaped + "</" + name + ">\n";
}

std::string leaveWordValue(const FormPairs& pairs, std::string_view name)
{
    for (auto& [key, value] : pairs)
        if (key == name)
            return value;
    return {};
}

} // namespace

std::string SimOnlineService::checkCode(const std::string& userid, const std::string& time)
{
    const std::string text = userid + time + kCheckText;
    std::string digest = makeMD5HexString(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return digest;
}

void SimOnlineService::install(httplib::Server& server)
{
    // The operation, its time field; answers the XML body or nothing for a refused check.
    auto route = [this, &server](const std::string& path, const char* timeField, auto answer) {
        server.Post("/operation/smsleave!" + path, [this, timeField, answer](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            if (m_failing) {
                response.status = 500;
                return;
            }
            auto pairs = formURLDecodedBody(request.body);
            std::string body;
            if (!pairs || leaveWordValue(*pairs, "checkcode") != checkCode(leaveWordValue(*pairs, "userid"), leaveWordValue(*pairs, timeField)))
                body = leaveWordXml(leaveWordElement("result", std::to_string(kBadCheckCode)));
            else
                body = answer(*pairs);
            response.set_content(body, "text/xml; charset=UTF-8");
        });
    };
    route("saveLeaveword", "leavetime", [this](const FormPairs& pairs) {
        if (m_saveResult == 0)
            m_words.push_back({ leaveWordValue(pairs, "userid"), leaveWordValue(pairs, "content"), leaveWordValue(pairs, "leavetime") });
        return leaveWordXml(leaveWordElement("result", std::to_string(m_saveResult)));
    });
    route("queryHoliday", "querytime", [this](const FormPairs&) {
        return leaveWordXml(leaveWordElement("result", "0") + leaveWordElement("holiday", m_holiday ? "1" : "0"));
    });
    route("queryLeaveword", "querytime", [this](const FormPairs&) {
        ++m_polls;
        std::string inner = leaveWordElement("result", "0");
        if (!m_answers.empty() && --m_answers.front().pollsLeft <= 0) {
            inner += leaveWordElement("processtime", m_answers.front().processTime) + leaveWordElement("respond", m_answers.front().respond);
            m_answers.pop_front();
        }
        return leaveWordXml(inner);
    });
}

std::vector<SimLeaveWord> SimOnlineService::leaveWords() const
{
    std::lock_guard lock(m_mutex);
    return m_words;
}

void SimOnlineService::queueAnswer(std::string processTime, std::string respond, int afterPolls)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({ std::move(processTime), std::move(respond), afterPolls });
}

void SimOnlineService::setHoliday(bool holiday)
{
    std::lock_guard lock(m_mutex);
    m_holiday = holiday;
}

void SimOnlineService::setSaveResult(int result)
{
    std::lock_guard lock(m_mutex);
    m_saveResult = result;
}

void SimOnlineService::setFailing(bool failing)
{
    std::lock_guard lock(m_mutex);
    m_failing = failing;
}

int SimOnlineService::pollCount() const
{
    std::lock_guard lock(m_mutex);
    return m_polls;
}
