#pragma once
// What a screen hands to the screen it opens (through its viewMessage): who sent it, a payload (typically
// the stock or record the user chose) and a kind chosen by the sender. Holds both sender and payload.
#include <any>
#include <cstdint>
#include <memory>

class KAVMessage {
public:
    KAVMessage(std::shared_ptr<void> sender, std::any data, int32_t type);
    // The payload may be empty.
    static std::shared_ptr<KAVMessage> messageWithSender(std::shared_ptr<void> sender, std::any data, int32_t type);

    const std::shared_ptr<void>& sender() const { return m_sender; }
    const std::any& data() const { return m_data; }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }

private:
    std::shared_ptr<void> m_sender;
    std::any m_data;
    int32_t m_type { 0 };
};
