/*
 * Builds a message from a sender, a payload and a kind, moving the first two instead of copying
 * them.
 */
#include "network/KAVMessage.h"

KAVMessage::KAVMessage(std::shared_ptr<void> sender, std::any data, int32_t type)
    : m_sender(std::move(sender))
    , m_data(std::move(data))
    , m_type(type)
{
}

std::shared_ptr<KAVMessage> KAVMessage::messageWithSender(std::shared_ptr<void> sender, std::any data, int32_t type)
{
    return std::make_shared<KAVMessage>(std::move(sender), std::move(data), type);
}
