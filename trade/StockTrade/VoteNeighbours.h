#pragma once
// What the voting screens ask of the vote-code and vote-query screens, which another part of trading
// builds: the screens are made by class name and reached through these interfaces (placeholders implement
// them until the screens land). Main thread only.
#include <string>

// The vote codes of a meeting (500/273); choosing one opens the voting on its bills.
class RMQTVoteCodeViewControllerServices {
public:
    virtual ~RMQTVoteCodeViewControllerServices() = default;
    // The meeting's stock code.
    virtual void init(const std::string& stockCode) { }
    // The meeting's "market" value.
    virtual void setExchange_type(const std::string& exchangeType) { }
    virtual void setMeeting_seq(const std::string& meetingSeq) { }
};

// The votes already cast (500/275).
class RMQTVoteQueryViewControllerServices {
public:
    virtual ~RMQTVoteQueryViewControllerServices() = default;
};
