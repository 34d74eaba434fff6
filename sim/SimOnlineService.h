#pragma once
// The broker's on-line leave-word service on the simulator's port: three POST operations with form
// bodies ("operation/smsleave!saveLeaveword", "!queryLeaveword", "!queryHoliday"), each checked by its
// check code (MD5 of userid, the request's time text and the shared check text), answered with a small
// XML document. Tests queue answers, declare holidays, make the save refuse or the server fail.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

struct SimLeaveWord {
    std::string userid;
    std::string content;
    std::string leavetime;
};

class SimOnlineService {
public:
    // Shared with the app's configuration ("OnlineServiceCheckText").
    static constexpr const char* kCheckText = "Ql9x4Tv2K";
    static constexpr int kBadCheckCode = -2;

    void install(httplib::Server& server);

    std::vector<SimLeaveWord> leaveWords() const;
    // An answer given on the `afterPolls`-th answer query from now (1 = the next).
    void queueAnswer(std::string processTime, std::string respond, int afterPolls = 1);
    void setHoliday(bool holiday);
    // The "result" of saving (0 taken).
    void setSaveResult(int result);
    // Every operation answers HTTP 500.
    void setFailing(bool failing);
    int pollCount() const;

    static std::string checkCode(const std::string& userid, const std::string& time);

private:
    struct Answer {
        std::string processTime, respond;
        int pollsLeft;
    };

    mutable std::mutex m_mutex;
    std::vector<SimLeaveWord> m_words;
    std::deque<Answer> m_answers;
    bool m_holiday { false };
    int m_saveResult { 0 };
    bool m_failing { false };
    int m_polls { 0 };
};
