#include "sim/SimSessionKey.h"

#include "platform/foundation/Hex.h"
#include "sim/RsaKeyGenerator.h"

#include <charconv>
#include <fstream>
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

std::optional<RsaKeyHolder> parsePrivateKeyText(std::string_view text)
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
    RsaKeyHolder holder;
    holder.privateKey = RsaPrivateKey { *n, *e, *p, *q };
    holder.keySize = *keySize;
    return holder;
}

std::string simPrivateKeyPath() { return TALVEX_SIM_KEY_FILE; }

std::optional<RsaKeyHolder> loadSimPrivateKey(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return parsePrivateKeyText(text.str());
}

std::optional<std::string> unwrapSessionKey(const RsaKeyHolder& holder, std::string_view hex)
{
    if (!holder.privateKey)
        return std::nullopt;
    auto bytes = hexDecode(hex);
    size_t width = holder.privateKey->n.wordCount() * 4;
    int64_t blockWords = int64_t(holder.keySize) / 4 - 1;
    if (!bytes || bytes->empty() || width == 0 || bytes->size() % width != 0 || blockWords < 1)
        return std::nullopt;

    std::vector<uint32_t> plain;
    size_t expected = 0; // words in all: the length word and the data words, known after the first block
    for (size_t at = 0; at < bytes->size(); at += width) {
        std::vector<uint32_t> words(width / 4);
        for (size_t i = 0; i < width; ++i)
            words[i / 4] |= uint32_t((*bytes)[at + i]) << (8 * (i % 4));
        BigInt block = BigInt::fromWords(words.data(), words.size());
        if (block >= holder.privateKey->n)
            return std::nullopt;
        auto m = rsaPrivateTransform(*holder.privateKey, block);
        if (!m)
            return std::nullopt;
        if (at == 0)
            expected = 1 + (size_t(m->word(0)) + 3) / 4;
        size_t take = std::min<size_t>(size_t(blockWords), expected - plain.size());
        if (take == 0 || m->wordCount() > take)
            return std::nullopt;
        for (size_t i = 0; i < take; ++i)
            plain.push_back(m->word(i));
    }
    if (plain.size() != expected)
        return std::nullopt;
    size_t length = plain[0];
    std::string key;
    for (size_t i = 0; i < length; ++i)
        key.push_back(char(plain[1 + i / 4] >> (8 * (i % 4))));
    return key;
}
