/*
 * Creates one random session key per process and uses it to encrypt request text and decrypt
 * replies in the envelope format. The same key, encrypted with RSA and written as hex, can be
 * passed to the other side. The remaining functions are independent of the key: zlib compression
 * behind a four-byte length, and Base64 of text converted to GB18030.
 */
#include "network/KAVCoder.h"

#include "network/Envelope.h"
#include "network/RsaKeyFile.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <sys/random.h>
#include <zlib.h>

namespace {

constexpr char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Deflate never expands data by more than about 1032 to 1.
constexpr uint64_t kMaximumInflateRatio = 1032;

void fillRandom(uint8_t* bytes, size_t size)
{
    size_t filled = 0;
    while (filled < size) {
        // The call may deliver fewer bytes than asked for or be interrupted by a signal; the loop
        // then continues from the bytes already filled.
        ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got > 0) {
            filled += size_t(got);
        } else if (got < 0 && errno != EINTR) {
            // No getrandom (very old kernel): the library's device-backed source.
            std::random_device device;
            for (; filled < size; ++filled)
                bytes[filled] = uint8_t(device());
        }
    }
}

std::array<char, kSessionKeyLength + 1> makeSessionKey()
{
    // The extra element stays zero, so the key can also be passed as a C string to the envelope
    // functions, which measure it with strlen.
    std::array<char, kSessionKeyLength + 1> key {};
    uint8_t random[kSessionKeyLength];
    fillRandom(random, sizeof random);
    // 256 is a multiple of 64, so the low six bits pick every character equally often.
    for (size_t i = 0; i < kSessionKeyLength; ++i)
        key[i] = kKeyAlphabet[random[i] % 64];
    explicit_bzero(random, sizeof random);
    return key;
}

} // namespace

std::string_view KAVCoder::privateKey()
{
    // Initialised once on the first call, even with several threads, and constant afterwards, so
    // replies are decrypted with the key the requests used.
    static const std::array<char, kSessionKeyLength + 1> key = makeSessionKey();
    return std::string_view(key.data(), kSessionKeyLength);
}

std::string KAVCoder::encryptString(std::string_view text)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return "";
    // An empty view may hold a null pointer, which encryptEnvelope rejects. Pointing at a dummy
    // byte lets empty text produce an envelope of just the 8-byte header.
    static const uint8_t none = 0;
    const uint8_t* data = text.empty() ? &none : reinterpret_cast<const uint8_t*>(text.data());
    Bytes envelope;
    if (encryptEnvelope(privateKey().data(), data, text.size(), &envelope) < 1)
        return "";
    return base64Encode(envelope);
}

std::optional<Bytes> KAVCoder::decryptData(const Bytes& data)
{
    Bytes plain;
    // Besides the negative errors this covers a plain length of 0, so an empty message also gives
    // nothing.
    if (decryptEnvelope(privateKey().data(), data.data(), data.size(), &plain) < 1)
        return std::nullopt;
    return plain;
}

std::string KAVCoder::encodePrivateKeyWithRSA() { return encodePrivateKeyWithRSA(NSBundle::mainBundle().resourcePath() + "/pubkey.bin"); }

std::string KAVCoder::encodePrivateKeyWithRSA(const std::string& keyFilePath)
{
    RsaKeyHolder holder;
    if (!loadRsaKeyFile(holder, keyFilePath))
        return "";
    std::string_view key = privateKey();
    uint8_t output[kRsaOutputCapacity];
    size_t length = 0;
    if (!rsaTransformBuffer(holder, reinterpret_cast<const uint8_t*>(key.data()), key.size(), output, sizeof output, &length))
        return "";
    return hexEncode(output, length, true);
}

std::optional<Bytes> KAVCoder::compressData(const Bytes& data)
{
    if (data.empty() || data.size() > UINT32_MAX)
        return std::nullopt;
    // The room for the stream equals the input size, so nothing is returned when the stream would
    // be longer than the data.
    Bytes out(4 + data.size());
    uLongf compressedSize = data.size();
    if (compress(out.data() + 4, &compressedSize, data.data(), data.size()) != Z_OK)
        return std::nullopt;
    // The original size goes in front, low byte first: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(data.size() >> (8 * i));
    out.resize(4 + compressedSize);
    return out;
}

std::optional<Bytes> KAVCoder::uncompressData(const Bytes& data)
{
    if (data.size() < 4)
        return std::nullopt;
    // The top byte is widened before its shift; as an int, a value from 0x80 up would turn
    // negative and spoil the sum.
    uint64_t claimed = data[0] | (data[1] << 8) | (data[2] << 16) | (uint64_t(data[3]) << 24);
    // The length field only sizes the buffer; no stream of this size can inflate past the ratio bound,
    // so a larger claim is cut to it rather than allocated.
    uint64_t possible = (data.size() - 4) * kMaximumInflateRatio + 64;
    // Ten bytes of data leave a six-byte stream, so at most 6 x 1032 + 64 = 6256 bytes are
    // allocated, whatever the field claims.
    Bytes out(size_t(std::min(claimed, possible)));
    uLongf produced = out.size();
    if (uncompress(out.data(), &produced, data.data() + 4, data.size() - 4) != Z_OK)
        return std::nullopt;
    // The stream may yield less than the claimed length; the bytes actually produced decide the
    // size.
    out.resize(produced);
    return out;
}

std::optional<std::string> base64EncodedStringGBK(std::string_view text)
{
    Bytes encoded = utf8ToGb18030Lossy(text);
    if (encoded.empty())
        return std::nullopt;
    return base64Encode(encoded);
}

std::string requestTextGBK(std::string_view text)
{
    std::string encoded = base64EncodedStringGBK(text).value_or("");
    // '|' is not in the Base64 alphabet, so the swap stays reversible.
    std::replace(encoded.begin(), encoded.end(), '+', '|');
    return encoded;
}

bool writeRsaKeyPlist(const std::string& path, const std::string& wrappedKey)
{
    return writePropertyListInBackground(Value(ValueArray { Value(wrappedKey) }), path);
}
