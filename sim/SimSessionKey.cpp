#include "sim/SimSessionKey.h"

#include "network/KAVCoder.h"
#include "platform/foundation/Hex.h"
#include "sim/RsaKeyGenerator.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

std::string encodePrivateKeyText(const RsaPrivateKey& key, int32_t keySize)
{
    std::string text = "# RSA private key of the loopback simulator: test material, protects nothing real.\n";
    text += "keySize " + std::to_string(keySize) + "\n";
    text += "n " + bigIntToHex(key.n) + "\n";
    text += "e " + bigIntToHex(key.e) + "\n";
    text += "p " + bigIntToHex(key.p) + "\n";
    text += "q " + bigIntToHex(key.q) + "\n";
    return text;
}

std::optional<SimPrivateKey> makeSimPrivateKey(const RsaPrivateKey& key, int32_t keySize)
{
    auto transform = rsaPrivateTransformKey(key);
    if (!transform)
        return std::nullopt;
    return SimPrivateKey { key, *transform, keySize };
}

std::optional<SimPrivateKey> parsePrivateKeyText(std::string_view text)
{
    std::optional<int32_t> keySize;
    std::optional<BigInt> n, e, p, q;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line[0] == '#')
            continue;
        size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        std::string_view name = line.substr(0, space), value = line.substr(space + 1);
        if (name == "keySize") {
            int32_t size = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            if (ec != std::errc() || ptr != value.data() + value.size())
                return std::nullopt;
            keySize = size;
        } else if (name == "n") {
            n = bigIntFromHex(value);
        } else if (name == "e") {
            e = bigIntFromHex(value);
        } else if (name == "p") {
            p = bigIntFromHex(value);
        } else if (name == "q") {
            q = bigIntFromHex(value);
        }
    }
    if (!keySize || !n || !e || !p || !q || BigInt::multiply(*p, *q) != *n)
        return std::nullopt;
    return makeSimPrivateKey(RsaPrivateKey { *n, *e, *p, *q }, *keySize);
}

std::string simPrivateKeyPath() { return TALVEX_SIM_KEY_FILE; }

std::optional<SimPrivateKey> loadSimPrivateKey(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return parsePrivateKeyText(text.str());
}

namespace {

// What the client wraps: [16][the key's characters as little-endian words].
constexpr size_t kWrappedWords = 1 + (kSessionKeyLength + 3) / 4;

// Reads the blocks of a wrapped session key back into the words they carried. The client cuts those
// words into blocks of `blockWords` and writes each result at the modulus's full width or, as the key-file
// rule has it, with only the words the result uses. The short form's split is found block by block: the
// widest width whose decryption fits the words that block carries is taken, and never gone back on (a
// wrong width fits only by chance). Every place and width is decrypted at most once for both forms
// together.
class WrappedKeyReader {
public:
    WrappedKeyReader(const SimPrivateKey& key, const Bytes& bytes, size_t blockWords)
        : m_key(key)
        , m_width(key.key.n.wordCount())
        , m_blockWords(blockWords)
        , m_blocks((kWrappedWords + blockWords - 1) / blockWords)
    {
        m_words.resize(bytes.size() / 4);
        for (size_t i = 0; i < bytes.size(); ++i)
            m_words[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    }

    std::optional<std::vector<uint32_t>> readFullWidth()
    {
        if (m_words.size() != m_blocks * m_width)
            return std::nullopt;
        std::vector<uint32_t> plain;
        for (size_t block = 0; block < m_blocks; ++block) {
            if (!take(block, block * m_width, m_width, plain))
                return std::nullopt;
        }
        return plain;
    }

    std::optional<std::vector<uint32_t>> readShort()
    {
        std::vector<uint32_t> plain;
        size_t at = 0;
        for (size_t block = 0; block < m_blocks; ++block) {
            // Every later block needs at least one word and can hold at most the modulus's width.
            size_t remaining = m_words.size() - at, later = m_blocks - 1 - block;
            if (remaining < later + 1)
                return std::nullopt;
            size_t widest = std::min(m_width, remaining - later);
            size_t narrowest = remaining > later * m_width ? remaining - later * m_width : 1;
            std::optional<size_t> taken;
            // A result written short ends in a word it uses.
            for (size_t width = widest; width >= narrowest && !taken; --width) {
                if (m_words[at + width - 1] != 0 && take(block, at, width, plain))
                    taken = width;
            }
            if (!taken)
                return std::nullopt;
            at += *taken;
        }
        return plain;
    }

    size_t transforms() const { return m_transforms; }

private:
    // Decrypts the words [at, at + width) as block `block` and appends the words it carries; false when
    // they cannot be that block.
    bool take(size_t block, size_t at, size_t width, std::vector<uint32_t>& plain)
    {
        const std::optional<BigInt>& m = decrypted(at, width);
        size_t count = std::min(m_blockWords, kWrappedWords - block * m_blockWords);
        if (!m || m->wordCount() > count || (block == 0 && m->word(0) != kSessionKeyLength))
            return false;
        for (size_t i = 0; i < count; ++i)
            plain.push_back(m->word(i));
        return true;
    }

    const std::optional<BigInt>& decrypted(size_t at, size_t width)
    {
        auto [found, fresh] = m_decrypted.try_emplace({ at, width });
        if (fresh) {
            BigInt c = BigInt::fromWords(m_words.data() + at, width);
            if (c < m_key.key.n) {
                ++m_transforms;
                found->second = rsaPrivateTransform(m_key.transform, c);
            }
        }
        return found->second;
    }

    const SimPrivateKey& m_key;
    size_t m_width;
    size_t m_blockWords;
    size_t m_blocks;
    std::vector<uint32_t> m_words;
    // By place and width, so that the two forms never decrypt the same words twice.
    std::map<std::pair<size_t, size_t>, std::optional<BigInt>> m_decrypted;
    size_t m_transforms { 0 };
};

}

std::optional<std::string> unwrapSessionKey(const SimPrivateKey& key, std::string_view hex, size_t* transforms)
{
    auto bytes = hexDecode(hex);
    int64_t blockWords = int64_t(key.keySize) / 4 - 1;
    // Whole words, within the client's output room.
    if (!bytes || bytes->empty() || bytes->size() % 4 != 0 || bytes->size() > kRsaOutputCapacity
        || key.key.n.wordCount() == 0 || blockWords < 1)
        return std::nullopt;
    WrappedKeyReader reader(key, *bytes, size_t(blockWords));
    auto plain = reader.readFullWidth();
    if (!plain)
        plain = reader.readShort();
    if (transforms)
        *transforms = reader.transforms();
    if (!plain)
        return std::nullopt;
    std::string sessionKey;
    for (size_t i = 0; i < kSessionKeyLength; ++i)
        sessionKey.push_back(char((*plain)[1 + i / 4] >> (8 * (i % 4))));
    return sessionKey;
}
