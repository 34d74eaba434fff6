#include "network/Envelope.h"

#include "network/Blowfish.h"
#include "network/Crc32.h"

#include <cstring>
#include <limits>
#include <memory>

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

// A fresh schedule per message, zero chain value. Held on the heap: it is 4 KiB and wiped after use.
struct KeySchedule {
    explicit KeySchedule(const char* keyText)
        : context(std::make_unique<BlowfishContext>())
    {
        static const uint32_t zero[2] = { 0, 0 };
        blowfishSetKey(*context, reinterpret_cast<const uint8_t*>(keyText), std::strlen(keyText), zero);
    }
    ~KeySchedule() { explicit_bzero(context.get(), sizeof(BlowfishContext)); }
    std::unique_ptr<BlowfishContext> context;
};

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
        KeySchedule schedule(keyText);
        blowfishEncryptBuffer(*schedule.context, out + kHeaderSize, out + kHeaderSize, total - kHeaderSize, BlowfishCBC);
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
    KeySchedule schedule(keyText);
    blowfishDecryptBuffer(*schedule.context, envelope + kHeaderSize, output->data(), body, BlowfishCBC);
    if (crc32Ieee(output->data(), size_t(length)) != crc) {
        explicit_bzero(output->data(), output->size());
        output->clear();
        return EnvelopeBadChecksum;
    }
    output->resize(size_t(length));
    return length;
}
