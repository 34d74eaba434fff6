#include "network/Envelope.h"

#include "network/Blowfish.h"
#include "network/Crc32.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kMinimumKeyLength = 6;

bool keyUsable(const char* keyText) { return keyText && std::strlen(keyText) >= kMinimumKeyLength; }

void storeLE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t loadLE(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Deriving a key schedule costs over five hundred block encryptions, more than most messages take, and every
// message of a run uses the same key. So each thread keeps the schedule of the last key it used (the key text
// itself stays in memory anyway) and starts each message from the zero chain value. Held on the heap: it is
// 4 KiB; wiped with the key when the thread ends or the key changes.
class LastKeySchedule {
public:
    ~LastKeySchedule() { forget(); }

    BlowfishContext& forKey(const char* keyText)
    {
        std::string_view key(keyText);
        if (!m_context || key != m_key) {
            forget();
            m_context = std::make_unique<BlowfishContext>();
            m_key.assign(key);
            static const uint32_t zero[2] = { 0, 0 };
            blowfishSetKey(*m_context, reinterpret_cast<const uint8_t*>(keyText), key.size(), zero);
        }
        m_context->chain[0] = m_context->initialChain[0];
        m_context->chain[1] = m_context->initialChain[1];
        return *m_context;
    }

private:
    void forget()
    {
        if (m_context)
            explicit_bzero(m_context.get(), sizeof(BlowfishContext));
        if (!m_key.empty())
            explicit_bzero(m_key.data(), m_key.size());
        m_context.reset();
        m_key.clear();
    }

    std::unique_ptr<BlowfishContext> m_context;
    std::string m_key;
};

BlowfishContext& scheduleFor(const char* keyText)
{
    thread_local LastKeySchedule schedule;
    return schedule.forKey(keyText);
}

} // namespace

int encryptEnvelope(const char* keyText, const uint8_t* data, size_t length, Bytes* output)
{
    if (!keyUsable(keyText))
        return EnvelopeBadKey;
    // The length field is a signed 32-bit integer.
    if (!data || !output || length > size_t(std::numeric_limits<int32_t>::max()) - 15)
        return EnvelopeBadBuffer;
    size_t total = (length + 15) / 8 * 8;
    output->assign(total, 0);
    uint8_t* out = output->data();
    storeLE(out, uint32_t(length));
    storeLE(out + 4, length ? crc32Ieee(data, length) : 0);
    if (length) {
        std::memcpy(out + kHeaderSize, data, length);
        blowfishEncryptBuffer(scheduleFor(keyText), out + kHeaderSize, out + kHeaderSize, total - kHeaderSize, BlowfishCBC);
    }
    return int(total);
}

int decryptEnvelope(const char* keyText, const uint8_t* envelope, size_t size, Bytes* output)
{
    if (!keyUsable(keyText))
        return EnvelopeBadKey;
    if (!envelope || !output || size < 16)
        return EnvelopeBadBuffer;
    output->clear();
    int32_t length = int32_t(loadLE(envelope));
    uint32_t crc = loadLE(envelope + 4);
    size_t body = size - kHeaderSize;
    if (length < 0 || size_t(length) > body || body % 8 != 0 || body > size_t(std::numeric_limits<int32_t>::max()))
        return EnvelopeBadLength;
    output->resize(body);
    blowfishDecryptBuffer(scheduleFor(keyText), envelope + kHeaderSize, output->data(), body, BlowfishCBC);
    if (crc32Ieee(output->data(), size_t(length)) != crc) {
        explicit_bzero(output->data(), output->size());
        output->clear();
        return EnvelopeBadChecksum;
    }
    output->resize(size_t(length));
    return length;
}
