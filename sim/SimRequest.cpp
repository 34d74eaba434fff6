/*
 * Turns a raw body into a SimRequest in a fixed order: clear parameters, encryption flag and
 * session, function numbers, then for an encrypted body the key, the envelope, the length check
 * and the hidden parameters. The first step that fails records its problem and returns, leaving
 * what was filled in so far. A plain body is finished once its function numbers are read.
 */
#include "sim/SimRequest.h"

#include "network/Envelope.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/StringUtilities.h"

#include <charconv>

namespace {

std::optional<int> decimal(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "12a" stops early and yields nothing, while a negative
    // number is accepted.
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

bool isRequestData(std::string_view pair)
{
    // Without "=" the search returns npos, and substr then takes the whole piece as the name.
    std::string_view name = pair.substr(0, pair.find('='));
    return lowercaseString(name) == "tc_reqdata";
}

std::string withoutRequestData(std::string_view body)
{
    std::vector<std::string> kept;
    for (auto& pair : componentsSeparatedByString(body, "&")) {
        if (!isRequestData(pair))
            kept.push_back(std::move(pair));
    }
    return componentsJoinedByString(kept, "&");
}

}

int SimRequest::index() const { return decimal(parameters.value("index")).value_or(0); }

SimRequest SimRequest::decode(std::string_view body, const KeyLookup& keyForSession)
{
    SimRequest request;
    request.rawBody = std::string(body);
    request.clearParameters = SimParameters::parse(body);
    request.parameters = request.clearParameters;
    const SimParameters& clear = request.clearParameters;

    request.encrypted = clear.valueOr("TC_ENCRYPT") == "36";
    if (auto session = clear.value("TC_SESSION")) {
        std::string text = *session;
        // The size test keeps a single brace from being cut; "{abc}" becomes "abc".
        if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
            text = text.substr(1, text.size() - 2);
        request.session = text;
    }
    request.clearPart = request.encrypted ? withoutRequestData(body) : request.rawBody;

    auto mainFunction = decimal(clear.value("tc_mfuncno"));
    auto subFunction = decimal(clear.value("tc_sfuncno"));
    if (!mainFunction || !subFunction) {
        request.problem = Problem::NoFunction;
        return request;
    }
    request.function = { *mainFunction, *subFunction };
    if (!request.encrypted) {
        request.acceptsCompression = clear.valueOr("supportCompress") == "18";
        return request;
    }

    // An empty std::function throws when called, so a missing lookup is treated like an unknown
    // session.
    std::optional<std::string> key = request.session && keyForSession ? keyForSession(*request.session) : std::nullopt;
    if (!key) {
        request.problem = Problem::UnknownSession;
        return request;
    }
    auto envelope = base64Decode(clear.valueOr("TC_REQDATA"));
    Bytes plain;
    if (!envelope || decryptEnvelope(key->c_str(), envelope->data(), envelope->size(), &plain) < 0) {
        request.problem = Problem::Undecryptable;
        return request;
    }
    std::string data(plain.begin(), plain.end());
    auto length = decimal(clear.value("TC_REQLENGTH"));
    // A missing or malformed length counts as a mismatch. This return comes before the append, so
    // parameters then holds only the clear ones and decryptedData stays unset.
    if (!length || size_t(*length) != data.size()) {
        request.problem = Problem::LengthMismatch;
        return request;
    }
    request.parameters.append(SimParameters::parse(data));
    // Only "tc_" parameters travel in clear, so the compression wish is usually in the data.
    request.acceptsCompression = request.parameters.valueOr("supportCompress") == "18";
    request.decryptedData = std::move(data);
    return request;
}
